/*
 * Answers how far away the farthest depth in a window rectangle can be without visiting its
 * pixels. read copies the viewport's depths from OpenGL and keeps the maximum of each square tile,
 * then builds levels whose entries cover squares of twice the side each time. farthest covers the
 * rectangle's tiles with squares from one level and takes their maximum. Whole tiles are counted,
 * so the answer may exceed the exact one. Call read with the OpenGL context current, and again
 * once the depths have changed.
 */
#include "structure_drawing/depth_tiles.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

void DepthTiles::read(const std::array<int, 4>& viewport)
{
    viewport_ = viewport;
    // Rounds up, so a partly filled last tile still counts; a negative size gives no tiles.
    columns_ = (std::max(viewport[2], 0) + kSide - 1) / kSide;
    rows_ = (std::max(viewport[3], 0) + kSide - 1) / kSide;
    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    std::vector<float>& tiles = levels_[0];
    tiles.assign(cells, 0.0f);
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
    // While a pixel pack buffer is bound, glReadPixels takes its last argument as an offset into
    // that buffer, so it is unbound for the read and bound again afterwards.
    GLint packBuffer = 0;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!depth_.empty())
        glReadPixels(viewport[0], viewport[1], width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth_.data());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    glPopAttrib();
    glPopClientAttrib();

    for (int y = 0; y < height; ++y) {
        float* tileRow = &tiles[static_cast<std::size_t>(y / kSide) * static_cast<std::size_t>(columns_)];
        const float* row = &depth_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        for (int x = 0; x < width; ++x)
            tileRow[x / kSide] = std::max(tileRow[x / kSide], row[x]);
    }

    const auto rowOf = [this](std::vector<float>& level, int y) {
        return level.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_);
    };
    for (std::size_t level = 1; level < kLevels; ++level) {
        levels_[level].resize(cells);
        // An entry at level n covers 2^n tiles each way, starting at its own tile, and is made of
        // four squares of half that side. At level 2, columns x and x + 2 each span two tiles,
        // four together.
        const int half = 1 << (level - 1);
        for (int y = 0; y < rows_; ++y) {
            const float* lower = rowOf(levels_[level - 1], y);
            const float* upper = rowOf(levels_[level - 1], std::min(y + half, rows_ - 1));
            float* squares = rowOf(levels_[level], y);
            for (int x = 0; x < columns_; ++x) {
                // Past the edge the last column stands in; this loses nothing, as the square at x
                // already reaches the edge then.
                const int right = std::min(x + half, columns_ - 1);
                squares[x] = std::max(std::max(lower[x], lower[right]), std::max(upper[x], upper[right]));
            }
        }
    }
}

float DepthTiles::farthest(double left, double bottom, double right, double top) const
{
    // Whole pixels whose centres the rectangle could hold, one more on each side for
    // the rasteriser's rounding.
    const auto tile = [](double window, int origin, int count) {
        // The limits -1 and count lie just outside the tiles, so a rectangle well off the viewport
        // ends up with its first tile after its last.
        return std::clamp(static_cast<int>(std::floor(window - origin)) / kSide, -1, count);
    };
    const int x0 = std::max(tile(left - 1, viewport_[0], columns_), 0);
    const int x1 = std::min(tile(right + 1, viewport_[0], columns_), columns_ - 1);
    const int y0 = std::max(tile(bottom - 1, viewport_[1], rows_), 0);
    const int y1 = std::min(tile(top + 1, viewport_[1], rows_), rows_ - 1);
    if (x0 > x1 || y0 > y1)
        return -1;
    // Squares of the largest level that fits in the rectangle, the last in each direction
    // moved back to end at its edge.
    const int width = x1 - x0 + 1, height = y1 - y0 + 1;
    int level = 0;
    // The side must fit the shorter direction, or a square would take in tiles outside the
    // rectangle. For 5 by 3 tiles the side is 2, with squares at columns 0, 2 and 3 and rows 0 and
    // 1: six lookups instead of 15. Their overlap does not alter a maximum.
    while (level + 1 < kLevels && (2 << level) <= std::min(width, height))
        ++level;
    const int side = 1 << level;
    const std::vector<float>& squares = levels_[static_cast<std::size_t>(level)];
    float farthest = -1;
    for (int y = y0;; y += side) {
        const int blockY = std::min(y, y1 + 1 - side);
        for (int x = x0;; x += side) {
            const int blockX = std::min(x, x1 + 1 - side);
            farthest = std::max(farthest, squares[static_cast<std::size_t>(blockY) * static_cast<std::size_t>(columns_) +
                                                  static_cast<std::size_t>(blockX)]);
            if (blockX + side > x1)
                break;
        }
        if (blockY + side > y1)
            break;
    }
    return farthest;
}
