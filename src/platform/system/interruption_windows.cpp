#include "platform/system/interruption.h"

#include "platform/system/temporary_file_registry.h"

#include <windows.h>
#include <atomic>
#include <utility>

namespace velmora {
namespace {

using system_seam::temporaryFiles;

std::atomic<const InterruptionNote*> currentNote{nullptr};

// Runs in a thread of its own that the system starts for Ctrl+C, Ctrl+Break, closing the console
// window, logging off or shutting down.
BOOL WINAPI onConsoleEvent(DWORD) {
    // A writer's handle allows deleting, so the file goes as soon as the process has ended.
    temporaryFiles<wchar_t>.removeAll([](const wchar_t* name) { ::DeleteFileW(name); }, [] { ::Sleep(1); });
    static std::atomic<bool> noted{false};
    if (const InterruptionNote* note = currentNote.load(); note != nullptr && !noted.exchange(true)) {
        char line[512];
        const DWORD length = static_cast<DWORD>(note->lineInto(line, sizeof line));
        DWORD written = 0;
        ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), line, length, &written, nullptr);
    }
    // Not handled: the next handler, the system's own, ends the process as the event asks.
    return FALSE;
}

} // namespace

// A program without a console (the windowed front end) gets no console events; it ends by its
// windows' own messages instead.
void installInterruptionHandlers() { ::SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

InterruptionNote::InterruptionNote(std::string before, std::string after)
    : before_(std::move(before)), after_(std::move(after)) {
    currentNote.store(this);
}

InterruptionNote::~InterruptionNote() {
    currentNote.store(nullptr);
    if (temporaryFiles<wchar_t>.interrupted()) system_seam::waitForTheEnd();
}

} // namespace velmora
