#pragma once

// What an interruption does: Ctrl+C, SIGINT, SIGTERM or SIGHUP on Linux; Ctrl+C, Ctrl+Break or
// closing the console window on Windows.

#include <atomic>
#include <cstddef>
#include <string>

namespace velmora {

// Makes an interruption remove the temporary files of the saves in progress, write the note
// below if one is set, and then end the program as the interruption asks (on Linux by the same
// signal with its default action, so a shell sees status 128 + its number; on Windows through
// the console's default handler). A signal the program was started with ignored (nohup, a
// background job) stays ignored. A closed pipe is not an interruption: on Linux SIGPIPE is
// ignored for the whole program, so a write to a reader that went away fails like any other
// write. Each program's main() calls it once, before any save.
void installInterruptionHandlers();

// A line for standard error should the program be interrupted while this object lives:
// before + the count + after + a line end, with the count as it stands at that moment.
class InterruptionNote {
public:
    InterruptionNote(std::string before, std::string after);
    ~InterruptionNote();
    InterruptionNote(const InterruptionNote&) = delete;
    InterruptionNote& operator=(const InterruptionNote&) = delete;

    void countOne() noexcept { count_.fetch_add(1); }

    // The line, written into buffer without allocating memory (the interruption's handler calls
    // it); returns its length, cut to size.
    std::size_t lineInto(char* buffer, std::size_t size) const noexcept {
        char digits[24];
        std::size_t digitCount = 0;
        for (std::size_t count = count_.load(); digitCount == 0 || count > 0; count /= 10)
            digits[digitCount++] = static_cast<char>('0' + count % 10);
        std::size_t length = 0;
        const auto put = [&](char c) {
            if (length < size) buffer[length++] = c;
        };
        for (const char c : before_) put(c);
        while (digitCount > 0) put(digits[--digitCount]);
        for (const char c : after_) put(c);
        put('\n');
        return length;
    }

private:
    const std::string before_;
    const std::string after_;
    std::atomic<std::size_t> count_{0};
};

} // namespace velmora
