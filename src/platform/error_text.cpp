#include "platform/error_text.h"

namespace velmora {

std::string withFullStop(std::string_view message) {
    std::string shown(message);
    // Compared as unsigned bytes, so the last byte of a multi-byte character counts as after ".".
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > static_cast<unsigned char>('.'))
        shown += '.';
    return shown;
}

} // namespace velmora
