#pragma once

namespace velmora::cli {

// Whether standard error goes to a terminal, where a progress line can redraw itself.
[[nodiscard]] bool standardErrorIsTerminal();

} // namespace velmora::cli
