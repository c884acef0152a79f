#pragma once

#include <string>
#include <vector>

namespace velmora {

// The program's arguments after its own name, as UTF-8. On Windows they are taken from the wide
// command line, so a file name outside the ANSI code page arrives intact; elsewhere they are
// argv as given.
[[nodiscard]] std::vector<std::string> programArguments(int argc, char** argv);

} // namespace velmora
