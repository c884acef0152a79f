#include "support/child_process_posix.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::testing {
namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

void writeAllTo(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written <= 0 && errno != EINTR) return;
        if (written > 0) done += static_cast<std::size_t>(written);
    }
}

std::string readAllFrom(int fd) {
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return text;
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

} // namespace

std::string inChildProcess(const std::function<std::string()>& body, unsigned timeoutSeconds) {
    int report[2];
    if (::pipe(report) != 0) return systemError("pipe");
    const pid_t child = ::fork();
    if (child == -1) return systemError("fork");
    if (child == 0) {
        ::close(report[0]);
        std::signal(SIGALRM, SIG_DFL);
        ::alarm(timeoutSeconds);
        std::string outcome;
        try {
            outcome = body();
        } catch (const std::exception& error) {
            outcome = std::string("exception: ") + error.what();
        }
        writeAllTo(report[1], outcome);
        ::_exit(0);
    }
    ::close(report[1]);
    std::string outcome = readAllFrom(report[0]);
    ::close(report[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "child timed out after " + std::to_string(timeoutSeconds) + " s"
                                           : "child ended by signal " + std::to_string(WTERMSIG(status));
    return outcome;
}

std::string becomeNobody() {
    if (::setgroups(0, nullptr) != 0) return systemError("setgroups");
    if (::setgid(kNobody) != 0) return systemError("setgid");
    if (::setuid(kNobody) != 0) return systemError("setuid");
    return {};
}

std::string mountPrivateTmpfs(const std::string& folder, unsigned long sizeBytes) {
    if (::unshare(CLONE_NEWNS) != 0) return systemError("unshare(CLONE_NEWNS)");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return systemError("making mounts private");
    const std::string options = "size=" + std::to_string(sizeBytes) + ",mode=0777";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return systemError("mount -t tmpfs");
    return {};
}

std::string privateMountsUnavailableReason() {
    return inChildProcess([] {
        char folder[] = "/tmp/velmora-mount-probe-XXXXXX";
        if (::mkdtemp(folder) == nullptr) return systemError("mkdtemp");
        std::string reason = mountPrivateTmpfs(folder, 65536);
        if (reason.empty()) ::umount(folder);
        ::rmdir(folder);
        return reason;
    });
}

} // namespace velmora::testing
