/*
 * Turns the pixels of the current viewport into an Image, either as they stand or after running a
 * draw function twice.
 */
#include "picture/frame_capture.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

Image captureFrame()
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Image image;
    image.width = viewport[2];
    image.height = viewport[3];
    const std::size_t row = 3 * static_cast<std::size_t>(image.width);
    std::vector<unsigned char> bottomUp(row * static_cast<std::size_t>(image.height));
    glFinish();
    // The default alignment of 4 would pad a row of 5 pixels from 15 bytes to 16, and the read
    // would run past the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0], viewport[1], image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgb.resize(bottomUp.size());
    // At height 3, picture row 0 comes from OpenGL row 2.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&bottomUp[row * static_cast<std::size_t>(image.height - 1 - y)], row,
                    &image.rgb[row * static_cast<std::size_t>(y)]);
    return image;
}

Image captureSettledFrame(void (*drawFrame)())
{
    drawFrame();
    drawFrame();
    return captureFrame();
}
