#pragma once
// A picture in memory: 8-bit RGB pixels, rows from the top down, as in an image file.

#include <cstddef>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // 3 * width * height bytes

    const unsigned char* pixel(int x, int y) const
    {
        return &rgb[3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x))];
    }
};
