#include "platform/resources.h"

#include "embedded_resource_table.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace velmora {

std::span<const std::uint8_t> resource(std::string_view name) {
    const auto found = std::ranges::find(embedded::resources, name, &embedded::Resource::name);
    if (found == embedded::resources.end())
        throw std::logic_error("no embedded resource named '" + std::string(name) + "'");
    return found->bytes;
}

std::string_view resourceText(std::string_view name) {
    const auto bytes = resource(name);
    // The generated arrays are of unsigned char, which may be read through a char pointer.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace velmora
