#include "support/process_runner.h"

#include "platform/system/wide_text_windows.h"

#include <windows.h>

#include <thread>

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
    return ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Everything written into the pipe until its last writer closes it.
void collect(HANDLE pipe, std::string& output) {
    char chunk[65536];
    DWORD got = 0;
    while (::ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) output.append(chunk, got);
}

} // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& errorFile, int timeoutSeconds) {
    ProgramRun run;
    const auto wideProgram = windows::toWide(program);
    const auto wideError = windows::toWide(errorFile);
    if (!wideProgram || !wideError) return run;
    std::wstring commandLine = quoted(*wideProgram);
    for (const std::string& argument : arguments) {
        const auto wide = windows::toWide(argument);
        if (!wide) return run;
        commandLine += L' ' + quoted(*wide);
    }

    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outputRead = nullptr;
    HANDLE outputWrite = nullptr;
    if (!::CreatePipe(&outputRead, &outputWrite, &inheritable, 0)) return run;
    ::SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
    const HANDLE error = createInheritable(*wideError);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outputWrite;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    const bool started = error != INVALID_HANDLE_VALUE &&
                         ::CreateProcessW(wideProgram->c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &process) != 0;
    ::CloseHandle(outputWrite);
    if (error != INVALID_HANDLE_VALUE) ::CloseHandle(error);
    if (!started) {
        ::CloseHandle(outputRead);
        return run;
    }

    // The pipe is read beside the wait, so a program that fills it is never stuck writing.
    std::thread reader(collect, outputRead, std::ref(run.output));
    const DWORD waited = ::WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutSeconds) * 1000);
    run.timedOut = waited != WAIT_OBJECT_0;
    if (run.timedOut) ::TerminateProcess(process.hProcess, 1);
    reader.join();
    DWORD exitCode = 0;
    if (!run.timedOut && ::GetExitCodeProcess(process.hProcess, &exitCode))
        run.exitCode = static_cast<int>(exitCode);
    ::CloseHandle(outputRead);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return run;
}

} // namespace velmora::testing
