#pragma once

#include <string>

namespace velmora::testing {

// A pseudo-terminal whose far end a child can take as its standard error, so the child sees a
// terminal while the test reads what it drew.
class PseudoTerminal {
public:
    PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal();

    // The device the child opens.
    [[nodiscard]] std::string childEnd() const;

    // Everything written to the child's end, once the child has ended.
    [[nodiscard]] std::string written() const;

private:
    int master_;
};

} // namespace velmora::testing
