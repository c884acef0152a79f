#include "support/process_runner.h"

#include "platform/system/wide_text_windows.h"

#include <windows.h>

namespace velmora::testing {
namespace {

// One argument quoted so that CommandLineToArgvW (and the C runtime) give it back unchanged:
// backslashes count only before a quote, where each must be doubled.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(backslashes * 2, L'\\');
    return result += L'"';
}

HANDLE createInheritable(const std::wstring& name) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

std::optional<int> runProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& outputFile, const std::string& errorFile) {
    const auto wideProgram = windows::toWide(program);
    const auto wideOutput = windows::toWide(outputFile);
    const auto wideError = windows::toWide(errorFile);
    if (!wideProgram || !wideOutput || !wideError) return std::nullopt;
    std::wstring commandLine = quoted(*wideProgram);
    for (const std::string& argument : arguments) {
        const auto wide = windows::toWide(argument);
        if (!wide) return std::nullopt;
        commandLine += L' ' + quoted(*wide);
    }

    const HANDLE output = createInheritable(*wideOutput);
    const HANDLE error = createInheritable(*wideError);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    const bool started = output != INVALID_HANDLE_VALUE && error != INVALID_HANDLE_VALUE &&
                         ::CreateProcessW(wideProgram->c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process) != 0;
    if (output != INVALID_HANDLE_VALUE) ::CloseHandle(output);
    if (error != INVALID_HANDLE_VALUE) ::CloseHandle(error);
    if (!started) return std::nullopt;

    DWORD exitCode = 0;
    const bool exited = ::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                        ::GetExitCodeProcess(process.hProcess, &exitCode) != 0;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    if (!exited) return std::nullopt;
    return static_cast<int>(exitCode);
}

} // namespace velmora::testing
