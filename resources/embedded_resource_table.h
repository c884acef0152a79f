#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The table that the build generates from the files listed in resources/CMakeLists.txt.
namespace velmora::embedded {

struct Resource {
    std::string_view name;
    std::span<const std::uint8_t> bytes;
};

extern const std::span<const Resource> resources;

} // namespace velmora::embedded
