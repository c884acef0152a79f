#pragma once

#include "platform/platform_error.h"
#include "platform/system/file_system.h"
#include "support/child_process_posix.h"
#include "support/test_pictures.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora::testing {

// What writing the text to target ends in: "written", or the message of the error.
inline std::string writeOutcome(const std::string& target, const std::string& text) {
    try {
        writeFileSafely(target, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        return "written";
    } catch (const PlatformError& error) {
        return error.what();
    }
}

// The same, as the unprivileged user in a child process.
inline std::string writeOutcomeAsNobody(const std::string& target, const std::string& text) {
    return inChildProcess([&] {
        const std::string failure = becomeNobody();
        return failure.empty() ? writeOutcome(target, text) : failure;
    });
}

inline struct stat statusOf(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) status.st_mode = 0;
    return status;
}

inline struct stat linkStatusOf(const std::string& name) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0) status.st_mode = 0;
    return status;
}

// Writes the file and gives it the owner, group and permission bits (chmod after chown, which
// clears some bits).
inline void makeFile(const std::string& name, const std::string& content, mode_t mode, uid_t owner = 0,
                     gid_t group = 0) {
    writeFileBytes(name, content);
    if (::chown(name.c_str(), owner, group) != 0 || ::chmod(name.c_str(), mode) != 0)
        throw std::runtime_error("cannot set up " + name);
}

inline void makeFolder(const std::string& name, mode_t mode, uid_t owner = 0, gid_t group = 0) {
    if (::mkdir(name.c_str(), 0700) != 0 || ::chown(name.c_str(), owner, group) != 0 ||
        ::chmod(name.c_str(), mode) != 0)
        throw std::runtime_error("cannot set up " + name);
}

} // namespace velmora::testing
