#include "platform/system/memory.h"
#include "support/child_process_posix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace velmora {
namespace {

using testing::inChildProcess;

// The kernel's transparent huge page mode, the bracketed word of its setting ("always",
// "madvise" or "never"); empty when the kernel has none.
std::string hugePageMode() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string words;
    std::getline(setting, words);
    const std::size_t open = words.find('[');
    const std::size_t close = words.find(']', open);
    return open == std::string::npos || close == std::string::npos ? ""
                                                                   : words.substr(open + 1, close - open - 1);
}

// The THPeligible field of the mapping that holds the address, from /proc/self/smaps.
std::string hugePageEligibility(const void* address) {
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= wanted && wanted < end;
            continue;
        }
        if (inside && line.rfind("THPeligible:", 0) == 0) return line.substr(line.find_last_of(' ') + 1);
    }
    return "no mapping";
}

// The allocator's setting lasts for the process, so the picture is made in a child.
TEST(PictureMemoryTest, ALargePictureComesFromMemoryEligibleForHugePages) {
    const std::string mode = hugePageMode();
    if (mode != "madvise" && mode != "always")
        GTEST_SKIP() << "this kernel gives no huge pages for the asking";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its blocks outside the heap";
#endif
    const std::string outcome = inChildProcess([] {
        preparePictureMemory();
        // A 1920 x 1080 picture. Its first 2 MiB may lie before the heap's first huge page.
        constexpr std::size_t kPictureBytes = 1920 * 1080 * 3;
        constexpr std::size_t kPastTheFirstHugePage = 4 * 1024 * 1024;
        auto* picture = static_cast<unsigned char*>(std::malloc(kPictureBytes));
        const std::string eligible = hugePageEligibility(picture + kPastTheFirstHugePage);
        std::free(picture);
        return eligible == "1" ? std::string() : "THPeligible " + eligible;
    });
    EXPECT_EQ(outcome, "");
}

} // namespace
} // namespace velmora
