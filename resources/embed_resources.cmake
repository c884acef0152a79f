# Writes a C++ source that holds every listed file as a byte array, for the program to find by
# resource name. Run at build time as
#   cmake -DOUTPUT=<file.cpp> -DNAMES=<name;...> -DFILES=<path;...> -P embed_resources.cmake
# NAMES and FILES are parallel lists.

list(LENGTH NAMES name_count)
list(LENGTH FILES file_count)
if(NOT name_count EQUAL file_count)
  message(FATAL_ERROR "embed_resources: ${name_count} names for ${file_count} files")
endif()

# CMake's regular expressions have no counted repetition.
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 sixteen_bytes)

set(arrays "")
set(table "")
math(EXPR last "${name_count} - 1")
foreach(index RANGE 0 ${last})
  if(index GREATER last)
    break()
  endif()
  list(GET NAMES ${index} name)
  list(GET FILES ${index} path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes to a line keeps the generated file readable in a debugger.
  string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n    " bytes "${bytes}")
  # The trailing zero is not part of the resource: it keeps an empty file a valid array.
  string(APPEND arrays "// ${name}: ${path}\nconstexpr std::uint8_t kResource${index}[] = {\n    ${bytes}0x00};\n\n")
  string(APPEND table "    Resource{\"${name}\", std::span<const std::uint8_t>(kResource${index}, ${size})},\n")
endforeach()

set(source "// Generated at build time by resources/embed_resources.cmake; do not edit.

#include \"embedded_resource_table.h\"

#include <array>

namespace velmora::embedded {
namespace {

${arrays}constexpr std::array<Resource, ${name_count}> kTable{
${table}};

} // namespace

const std::span<const Resource> resources{kTable};

} // namespace velmora::embedded
")

# Rewriting identical text would only make everything that depends on it build again.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL source)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${source}")
