#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

// Data compiled into the program (the library velmora_resources, built from resources/):
//   "TFORM1", "TFORM2", "TFORM3"  the three windows' layouts (resources/layouts/*.layout)
//   "KTLWSTRIP"                   the copyright-note strip, a 347 x 22 24-bit BMP
//   "KESTELWYNLOGO"               the maker's logo of the information box, a 103 x 84 BMP
//   "MAINICON"                    the program icon, a 32 x 32 256-colour BMP
//   "MAINICON_PNG"                the same icon as a PNG at twice the size, for the desktop

// The bytes of the resource of that name; they live as long as the program. A name that was
// not compiled in is a programming error: std::logic_error naming it.
[[nodiscard]] std::span<const std::uint8_t> resource(std::string_view name);

// The same bytes read as text (the layouts).
[[nodiscard]] std::string_view resourceText(std::string_view name);

} // namespace velmora
