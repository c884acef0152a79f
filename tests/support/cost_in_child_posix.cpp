#include "support/cost_in_child_posix.h"

#include "support/child_process_posix.h"

#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>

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

// The processor time this process has used. The figure a cost test compares is the work's own,
// not the wall clock's, so that other programs busy on the same machine cannot fail the test.
double processorSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The peak resident size a child starts with is its parent's; writing 5 to clear_refs brings it
// down to the present size, so the peak after the work is the work's own.
void resetPeakResidentSize() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Leads the child's report, so a report tells itself apart from the text of a child that was
// stopped or crashed.
const std::string kReportMark = "cost ";

// In the child: runs the work and describes its cost as "cost SECONDS BYTES OUTCOME".
std::string measure(const std::function<void()>& work) {
    resetPeakResidentSize();
    const std::uint64_t residentBefore = statusBytes("VmRSS");
    std::string outcome = "done";
    const double start = processorSeconds();
    try {
        work();
    } catch (const std::exception& error) {
        outcome = error.what();
    }
    const double seconds = processorSeconds() - start;
    const std::uint64_t peak = statusBytes("VmHWM");
    std::ostringstream report;
    report << kReportMark << seconds << ' ' << (peak > residentBefore ? peak - residentBefore : 0) << ' '
           << outcome;
    return report.str();
}

} // namespace

WorkCost costInChild(const std::function<void()>& work, unsigned timeLimitSeconds) {
    const std::string report =
        inChildProcess([&work] { return measure(work); }, timeLimitSeconds > 0 ? timeLimitSeconds : 1);
    WorkCost cost;
    if (!report.starts_with(kReportMark)) {
        cost.outcome = report;
        return cost;
    }
    std::istringstream fields(report.substr(kReportMark.size()));
    fields >> cost.seconds >> cost.residentGrowthBytes;
    fields.get();
    std::getline(fields, cost.outcome);
    cost.finished = true;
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
