#include "platform/system/interruption.h"

#include "platform/system/temporary_file_registry.h"

#include <atomic>
#include <csignal>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace velmora {
namespace {

using system_seam::temporaryFiles;

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<const InterruptionNote*> currentNote{nullptr};

// Only what is safe in a signal handler: unlink, poll, write, sigaction, raise. (A millisecond's
// wait is poll on no descriptors: nanosleep is not among the calls a handler may make.)
void onInterruption(int signalNumber) {
    temporaryFiles<char>.removeAll([](const char* name) { ::unlink(name); }, [] { ::poll(nullptr, 0, 1); });
    // A second interruption arriving in another thread meanwhile removes the files again, which
    // is harmless, but the note is written once.
    static std::atomic<bool> noted{false};
    if (const InterruptionNote* note = currentNote.load(); note != nullptr && !noted.exchange(true)) {
        char line[512];
        const std::size_t length = note->lineInto(line, sizeof line);
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, length);
    }
    // The signal is blocked while its handler runs: raised again with its default action it
    // ends the program as soon as the handler returns.
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signalNumber, &defaultAction, nullptr);
    ::raise(signalNumber);
}

} // namespace

void installInterruptionHandlers() {
    // A reader that went away (a pager closed, "| head -1") is no interruption: a write to it
    // fails as any failed write does, and the program goes on making what the user asked for.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);

    struct sigaction action {};
    action.sa_handler = onInterruption;
    sigemptyset(&action.sa_mask);
    // One handler at a time per thread, whichever of the signals comes.
    for (const int signalNumber : kInterruptions) sigaddset(&action.sa_mask, signalNumber);
    for (const int signalNumber : kInterruptions) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

InterruptionNote::InterruptionNote(std::string before, std::string after)
    : before_(std::move(before)), after_(std::move(after)) {
    currentNote.store(this);
}

InterruptionNote::~InterruptionNote() {
    currentNote.store(nullptr);
    if (temporaryFiles<char>.interrupted()) system_seam::waitForTheEnd();
}

} // namespace velmora
