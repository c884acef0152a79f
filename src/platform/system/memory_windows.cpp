#include "platform/system/memory.h"

namespace velmora {

// The Windows heap has no setting of this kind: it keeps freed blocks for reuse by itself.
void keepFreedMemoryForReuse() {}

} // namespace velmora
