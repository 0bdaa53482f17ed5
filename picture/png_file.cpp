/*
 * Passes an image's unpadded RGB rows to stb's PNG writer, refusing empty sizes first.
 */
#include "picture/png_file.hpp"

#include <stb/stb_image_write.h>

bool writePngFile(const std::string& path, const Image& image)
{
    if (image.width <= 0 || image.height <= 0)
        return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), 3 * image.width) != 0;
}
