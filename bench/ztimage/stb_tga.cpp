// SPDX-License-Identifier: Zlib
// stb_image with only its TGA decoder, as a user of that library would build it for TGA files.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#include <stb/stb_image.h>
