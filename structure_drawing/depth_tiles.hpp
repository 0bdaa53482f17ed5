#pragma once
// The farthest depth in each small square of the depth buffer, read back in the middle of
// a frame: a sphere whose nearest point lies beyond the farthest depth everywhere under
// its outline cannot show a single pixel, whatever the order of drawing.

#include <array>
#include <vector>

class DepthTiles {
public:
    // Reads the depth buffer within the viewport (x, y, width, height) of the current
    // frame. One object can read many times: it keeps its memory.
    void read(const std::array<int, 4>& viewport);

    // The farthest depth over the window pixels from (left, bottom) to (right, top),
    // clipped to the viewport; below 0 when the rectangle misses it.
    float farthest(double left, double bottom, double right, double top) const;

private:
    static constexpr int kSide = 2;  // pixels
    // Level k holds, for each tile, the farthest depth over the square of 2^k by 2^k
    // tiles from it (cut at the far edges): any rectangle is then covered by a few
    // such squares, whatever its size.
    static constexpr int kLevels = 5;
    std::array<int, 4> viewport_{};
    int columns_ = 0, rows_ = 0;
    std::vector<float> depth_;
    std::array<std::vector<float>, kLevels> levels_;
};
