#pragma once
// PNG files of pictures.

#include "picture/image.hpp"

#include <string>

// Writes image as an RGB PNG file; false when the file cannot be written.
bool writePngFile(const std::string& path, const Image& image);
