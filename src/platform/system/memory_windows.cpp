#include "platform/system/memory.h"

namespace velmora {

// The Windows heap has no setting for when it hands large blocks back to the system, and large
// pages need a privilege ordinary users lack, so there is nothing to ask for here.
void preparePictureMemory() {}

} // namespace velmora
