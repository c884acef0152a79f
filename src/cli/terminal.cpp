#include "cli/terminal.h"

#include <unistd.h>

namespace velmora::cli {

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

} // namespace velmora::cli
