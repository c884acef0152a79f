#include "support/pseudo_terminal_posix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace velmora::testing {

PseudoTerminal::PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        ADD_FAILURE() << "no pseudo-terminal";
}

PseudoTerminal::~PseudoTerminal() {
    if (master_ >= 0) ::close(master_);
}

std::string PseudoTerminal::childEnd() const { return master_ >= 0 ? ::ptsname(master_) : "/dev/null"; }

std::string PseudoTerminal::written() const {
    std::string text;
    char buffer[4096];
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    for (;;) {
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return text; // EIO: the child's end is closed and everything has been read
        }
    }
}

} // namespace velmora::testing
