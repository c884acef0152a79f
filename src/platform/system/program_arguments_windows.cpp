#include "platform/system/program_arguments.h"

#include "platform/system/wide_text_windows.h"

#include <windows.h>
#include <shellapi.h>

namespace velmora {

// argv holds the arguments in the ANSI code page, where a name such as 日本.bmp has already
// become "??.bmp"; the wide command line still holds every character.
std::vector<std::string> programArguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (wide == nullptr) return arguments;
    for (int index = 1; index < count; ++index) arguments.push_back(windows::toUtf8(wide[index]));
    ::LocalFree(wide);
    return arguments;
}

} // namespace velmora
