#include "support/cost_in_child_posix.h"

#include <ctime>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::testing {
namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), as bytes; 0 when it cannot be read.
std::uint64_t statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) != 0) continue;
        std::istringstream value(line.substr(field.size() + 1));
        std::uint64_t kilobytes = 0;
        value >> kilobytes;
        return kilobytes * 1024;
    }
    return 0;
}

// The peak resident size a child starts with is its parent's; writing 5 to clear_refs brings it
// down to the present size, so the peak after the work is the work's own.
// The processor time this process has used. The figure a cost test compares is the work's own,
// not the wall clock's, so that other programs busy on the same machine cannot fail the test.
double processorSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void resetPeakResidentSize() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void writeAll(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

[[noreturn]] void runAndReport(const std::function<void()>& work, int reportDescriptor, unsigned timeLimitSeconds) {
    resetPeakResidentSize();
    const std::uint64_t residentBefore = statusBytes("VmRSS");
    std::string outcome = "done";
    ::alarm(timeLimitSeconds);
    const double start = processorSeconds();
    try {
        work();
    } catch (const std::exception& error) {
        outcome = error.what();
    }
    const double seconds = processorSeconds() - start;
    const std::uint64_t peak = statusBytes("VmHWM");
    std::ostringstream report;
    report << seconds << ' ' << (peak > residentBefore ? peak - residentBefore : 0) << ' ' << outcome;
    writeAll(reportDescriptor, report.str());
    ::_exit(0);
}

} // namespace

WorkCost costInChild(const std::function<void()>& work, unsigned timeLimitSeconds) {
    WorkCost cost;
    int channel[2];
    if (::pipe(channel) != 0) {
        cost.outcome = "no pipe to the child";
        return cost;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        runAndReport(work, channel[1], timeLimitSeconds > 0 ? timeLimitSeconds : 1);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got = 0; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        cost.outcome = "the child could not be started";
        return cost;
    }
    if (WIFSIGNALED(status)) {
        cost.outcome = WTERMSIG(status) == SIGALRM ? "stopped at the time limit"
                                                   : "ended by signal " + std::to_string(WTERMSIG(status));
        return cost;
    }
    std::istringstream fields(report);
    fields >> cost.seconds >> cost.residentGrowthBytes;
    fields.get();
    std::getline(fields, cost.outcome);
    cost.finished = !report.empty();
    return cost;
}

bool costFiguresAreMeaningful() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

} // namespace velmora::testing
