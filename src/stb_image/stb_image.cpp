// The one compiled copy of stb_image, with only the PNG and JPEG decoders. Without failure
// strings stb keeps no state between calls, so pictures can be decoded on several threads.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_FAILURE_STRINGS
#include <stb_image.h>
