/*
 * Reduces the depth buffer to a grid of tiles, each holding the greatest depth among its pixels.
 * read() needs a current GL context and must run before farthest(), which answers from the stored
 * viewport and tiles alone. The answer covers whole tiles, so it can exceed the depth found under
 * the rectangle itself.
 */
#include "molecule/depth_tiles.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

void DepthTiles::read(const std::array<int, 4>& viewport)
{
    viewport_ = viewport;
    // Rounds up so that a partial tile at the edge is counted: with a side of 16, a width of 100
    // gives 115 / 16 = 7 columns.
    columns_ = (std::max(viewport[2], 0) + kSide - 1) / kSide;
    rows_ = (std::max(viewport[3], 0) + kSide - 1) / kSide;
    tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0.0f);
    const int width = columns_ == 0 ? 0 : viewport[2], height = rows_ == 0 ? 0 : viewport[3];
    depth_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Plain float values, packed row after row, straight into memory.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelTransferf(GL_DEPTH_SCALE, 1);
    glPixelTransferf(GL_DEPTH_BIAS, 0);
    GLint packBuffer = 0;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    // With a pack buffer bound, glReadPixels would take the pointer as an offset into that buffer.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!depth_.empty())
        glReadPixels(viewport[0], viewport[1], width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth_.data());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    glPopAttrib();
    glPopClientAttrib();

    // GL returns the bottom row first, so tile row 0 lies at the viewport's lower edge, as
    // farthest() expects.
    for (int y = 0; y < height; ++y) {
        float* tileRow = &tiles_[static_cast<std::size_t>(y / kSide) * static_cast<std::size_t>(columns_)];
        const float* row = &depth_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        for (int x = 0; x < width; ++x)
            tileRow[x / kSide] = std::max(tileRow[x / kSide], row[x]);
    }
}

float DepthTiles::farthest(double left, double bottom, double right, double top) const
{
    // Whole pixels whose centres the rectangle could hold, one more on each side for
    // the rasteriser's rounding.
    const auto tile = [](double window, int origin, int count) {
        return std::clamp(static_cast<int>(std::floor(window - origin)) / kSide, -1, count);
    };
    // A rectangle far outside the grid clamps to -1 or the count, which leaves the range empty.
    const int x0 = std::max(tile(left - 1, viewport_[0], columns_), 0);
    const int x1 = std::min(tile(right + 1, viewport_[0], columns_), columns_ - 1);
    const int y0 = std::max(tile(bottom - 1, viewport_[1], rows_), 0);
    const int y1 = std::min(tile(top + 1, viewport_[1], rows_), rows_ - 1);
    // Below every depth, so -1 comes back when no tile is touched.
    float farthest = -1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            farthest = std::max(farthest, tiles_[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) +
                                                 static_cast<std::size_t>(x)]);
    return farthest;
}
