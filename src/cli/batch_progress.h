#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace velmora::cli {

// Tells the user how a batch goes, one finished file at a time, from any thread.
//
// On a terminal, a bar redraws itself in place with the count and the estimated time left, and
// a failure's message is printed above it. Elsewhere (a log file, a pipe) each file gives one
// line: "[3/100] a.jpg -> out/a.bmp" when made, "a.jpg: <message>" when it failed. Either way
// the last line sums up. Names and messages are printed with their control characters escaped
// (printableText), so that each stays one line and nothing reaches the terminal as a command.
class BatchProgress {
public:
    enum class Style { Bar, Lines };
    using Clock = std::chrono::steady_clock;

    BatchProgress(std::ostream& out, std::size_t total, Style style);

    void made(const std::string& name, const std::string& output);
    void failed(const std::string& name, const std::string& message);
    // Prints the summary in place of the bar; returns how many files failed. A batch stopped
    // before its end gives the reason ("the disk is full"), and the summary counts the files
    // not tried: "made 3 of 100 splash screens, 1 failed, 96 not made: stopped because ...".
    std::size_t finish(std::string_view stoppedBecause = {});

private:
    void printAboveBar(const std::string& line);
    void wipeBar();
    void drawBar();

    std::mutex mutex_;
    std::ostream& out_;
    std::size_t total_;
    Style style_;
    Clock::time_point start_ = Clock::now();
    std::size_t done_ = 0;
    std::size_t failures_ = 0;
    std::size_t barWidth_ = 0; // characters of the bar now on screen
};

} // namespace velmora::cli
