#include "platform/system/elevated_save.h"

#include "platform/platform_error.h"
#include "platform/system/file_system_windows_testing.h"
#include "platform/system/wide_text_windows.h"

#include <windows.h>
#include <shellapi.h>

namespace velmora {
namespace {

std::wstring elevatedProgramStandIn;

// velmora-cli.exe in this program's own folder.
std::wstring commandLineTool() {
    if (!elevatedProgramStandIn.empty()) return elevatedProgramStandIn;
    const std::wstring self = windows::wideTextOf([](wchar_t* buffer, unsigned long size) {
                                  const DWORD length = ::GetModuleFileNameW(nullptr, buffer, size);
                                  // A full buffer means the name was cut: ask for more room.
                                  return length == size ? size * 2 : length;
                              }).value_or(L"");
    const std::size_t folderEnd = self.find_last_of(L"\\/");
    return (folderEnd == std::wstring::npos ? L"" : self.substr(0, folderEnd + 1)) + L"velmora-cli.exe";
}

// The bytes in a new file of the user's temporary folder, which the elevated tool reads; written
// directly, not as a save: nobody else has a use for it, and it goes again at the end.
std::wstring temporaryCopy(std::span<const std::uint8_t> bytes) {
    const std::wstring folder = windows::wideTextOf([](wchar_t* buffer, unsigned long size) {
                                    return ::GetTempPathW(size, buffer);
                                }).value_or(L".\\");
    wchar_t name[MAX_PATH + 1] = {};
    if (::GetTempFileNameW(folder.c_str(), L"vmr", 0, name) == 0) return {};
    const HANDLE file =
        ::CreateFileW(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    bool written = file != INVALID_HANDLE_VALUE;
    for (std::size_t done = 0; written && done < bytes.size();) {
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        written = ::WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) != 0 && wrote > 0;
        done += wrote;
    }
    if (file != INVALID_HANDLE_VALUE) written = ::CloseHandle(file) != 0 && written;
    if (!written) {
        ::DeleteFileW(name);
        return {};
    }
    return name;
}

// A file name as one argument: Windows' names hold no quote, and none ends in a backslash.
std::wstring quoted(const std::wstring& name) { return L"\"" + name + L"\""; }

} // namespace

void windows::elevatedProgramForTesting(const std::wstring& program) { elevatedProgramStandIn = program; }

bool elevatedSaveAvailable() { return true; }

bool saveWithAdministratorRights(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    const std::optional<std::wstring> target = windows::toWide(fileName);
    if (!target) throw PlatformError::cannotCreateFile(fileName);
    const std::wstring source = temporaryCopy(bytes);
    if (source.empty()) throw PlatformError::cannotCreateFile(fileName);

    const std::wstring program = commandLineTool();
    const std::wstring arguments =
        windows::toWide(kPlaceCommand).value_or(L"") + L" " + quoted(source) + L" " + quoted(*target);
    SHELLEXECUTEINFOW run{};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    run.hwnd = ::GetActiveWindow();
    run.lpVerb = L"runas"; // the consent prompt, then the tool with administrator rights
    run.lpFile = program.c_str();
    run.lpParameters = arguments.c_str();
    run.nShow = SW_HIDE;
    const bool started = ::ShellExecuteExW(&run) != 0 && run.hProcess != nullptr;
    const DWORD startError = started ? ERROR_SUCCESS : ::GetLastError();

    DWORD status = 1;
    if (started) {
        ::WaitForSingleObject(run.hProcess, INFINITE);
        if (::GetExitCodeProcess(run.hProcess, &status) == 0) status = 1;
        ::CloseHandle(run.hProcess);
    }
    ::DeleteFileW(source.c_str());
    if (startError == ERROR_CANCELLED) return false; // the user said no at the consent prompt
    if (!started || status != 0) throw PlatformError::cannotCreateFile(fileName);
    return true;
}

} // namespace velmora
