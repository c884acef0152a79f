#pragma once

namespace velmora {

// True when standard error is shown to a person (a terminal or console), so progress may be
// drawn in place; false when it goes to a file or a pipe.
[[nodiscard]] bool standardErrorIsTerminal();

} // namespace velmora
