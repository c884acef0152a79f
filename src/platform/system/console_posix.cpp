#include "platform/system/console.h"

#include <unistd.h>

namespace velmora {

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void writeStandardStreamsAsBytes() {}

} // namespace velmora
