#pragma once

namespace velmora {

// True when standard error is shown to a person (a terminal or console), so progress may be
// drawn in place; false when it goes to a file or a pipe.
[[nodiscard]] bool standardErrorIsTerminal();

// Makes standard output and standard error pass every byte unchanged. Windows' C runtime
// otherwise writes "\r\n" for each "\n", so the command-line tool's output would differ from
// system to system; elsewhere the streams already pass bytes unchanged.
void writeStandardStreamsAsBytes();

} // namespace velmora
