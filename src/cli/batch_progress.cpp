#include "cli/batch_progress.h"

#include "cli/printable_text.h"
#include "platform/error_text.h"

#include <algorithm>

namespace velmora::cli {
namespace {

constexpr std::size_t kBarCells = 30;

std::string minutesAndSeconds(std::chrono::seconds time) {
    const auto seconds = time.count();
    const std::string secondsText = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (secondsText.size() < 2 ? "0" : "") + secondsText;
}

// The bar for done of total after elapsed, e.g. "[###############---------------]  50/100  0:12 left";
// the time is left out before the first file is done and after the last.
std::string barLine(std::size_t done, std::size_t total, BatchProgress::Clock::duration elapsed) {
    const std::size_t filled = total == 0 ? kBarCells : done * kBarCells / total;
    std::string line = "[" + std::string(filled, '#') + std::string(kBarCells - filled, '-') + "]  " +
                       std::to_string(done) + "/" + std::to_string(total);
    if (done > 0 && done < total) {
        const auto left = elapsed * static_cast<BatchProgress::Clock::rep>(total - done) /
                          static_cast<BatchProgress::Clock::rep>(done);
        // Rounded up, so the estimate does not show 0:00 while work remains.
        line += "  " + minutesAndSeconds(std::chrono::ceil<std::chrono::seconds>(left)) + " left";
    }
    return line;
}

} // namespace

BatchProgress::BatchProgress(std::ostream& out, std::size_t total, Style style)
    : out_(out), total_(total), style_(style) {
    if (style_ == Style::Bar) drawBar();
}

void BatchProgress::made(const std::string& name, const std::string& output) {
    const std::lock_guard lock(mutex_);
    ++done_;
    if (style_ == Style::Lines) {
        // One piece, so that an interruption's note never lands inside the line.
        out_ << '[' + std::to_string(done_) + '/' + std::to_string(total_) + "] " + printableText(name) +
                    " -> " + printableText(output) + '\n';
    } else {
        drawBar();
    }
    out_.flush();
}

void BatchProgress::failed(const std::string& name, const std::string& message) {
    const std::lock_guard lock(mutex_);
    ++done_;
    ++failures_;
    printAboveBar(printableText(name) + ": " + printableText(withFullStop(message)));
    out_.flush();
}

std::size_t BatchProgress::finish(std::string_view stoppedBecause) {
    const std::lock_guard lock(mutex_);
    std::string summary =
        "made " + std::to_string(done_ - failures_) + " of " + std::to_string(total_) + " splash screens";
    if (failures_ > 0) summary += ", " + std::to_string(failures_) + " failed";
    if (!stoppedBecause.empty())
        summary += ", " + std::to_string(total_ - done_) + " not made: stopped because " +
                   std::string(stoppedBecause);
    wipeBar();
    out_ << summary << '\n';
    out_.flush();
    return failures_;
}

void BatchProgress::printAboveBar(const std::string& line) {
    wipeBar();
    out_ << line << '\n';
    if (style_ == Style::Bar) drawBar();
}

void BatchProgress::wipeBar() {
    if (barWidth_ == 0) return;
    out_ << '\r' << std::string(barWidth_, ' ') << '\r';
    barWidth_ = 0;
}

void BatchProgress::drawBar() {
    const std::string line = barLine(done_, total_, Clock::now() - start_);
    out_ << '\r' << line;
    if (line.size() < barWidth_) out_ << std::string(barWidth_ - line.size(), ' ');
    barWidth_ = std::max(barWidth_, line.size());
}

} // namespace velmora::cli
