/*
 * Replaces a grid of values, in place, by its squared distance transform, and moves each point's
 * label along with the minimum it came from. The work is split by axis: whole rows along x first,
 * then columns along y and z, each pass reading what the one before left in the grid. One line
 * solver serves all passes; it writes to its own buffers, which the passes copy back. Each range
 * of work given to parallelFor builds its own solver and scratch, so threads share only the grid,
 * where their lines do not overlap.
 */
#include "surface_generator/distance_transform.hpp"

#include "common/parallel_for.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Columns along y and z are gathered this many x-neighbours at a time, so that
// each cache line read from the grid serves a whole block.
constexpr std::size_t kBlock = 16;

// Squared distance transform of one line: out[q] = min over p of (f[p] + (q - p)^2),
// outLabel[q] = label[p] of that p.
class LineTransform {
public:
    explicit LineTransform(std::size_t n) : out(n), outLabel(n), apex_(n), bound_(n + 1) {}

    // Needs at least one value, and as many as the constructor was given, since the buffers are
    // never resized.
    void run(std::span<const float> f, std::span<const unsigned char> label)
    {
        const std::size_t n = f.size();
        // A line of equal values stays as it is.
        const auto [low, high] = std::minmax_element(f.begin(), f.end());
        // With all values equal, every other p adds a positive square, so each point is its own
        // minimum and keeps its label.
        if (*low == *high) {
            std::copy(f.begin(), f.end(), out.begin());
            std::copy(label.begin(), label.end(), outLabel.begin());
            return;
        }
        // Where the parabolas rooted at p and q are equal; for p < q, the one at q is lower beyond
        // it.
        const auto crossing = [&f](std::size_t p, std::size_t q) {
            const double dp = static_cast<double>(p);
            const double dq = static_cast<double>(q);
            return ((f[q] + dq * dq) - (f[p] + dp * dp)) / (2 * dq - 2 * dp);
        };
        std::size_t k = 0;
        apex_[0] = 0;
        // With finite values no crossing is at or below minus infinity, so the loop that drops
        // parabolas stops before k goes below 0.
        bound_[0] = -std::numeric_limits<double>::infinity();
        bound_[1] = std::numeric_limits<double>::infinity();
        for (std::size_t q = 1; q < n; ++q) {
            double s = crossing(apex_[k], q);
            // The newest parabola is hidden if q overtakes it before its own stretch begins. For f
            // = 0, 9, 9, parabola 1 starts at 5, but q = 2 crosses it at 1.5, so it goes, and q =
            // 2 then meets parabola 0 at 3.25.
            while (s <= bound_[k]) {
                --k;
                s = crossing(apex_[k], q);
            }
            ++k;
            apex_[k] = q;
            bound_[k] = s;
            bound_[k + 1] = std::numeric_limits<double>::infinity();
        }
        k = 0;
        for (std::size_t q = 0; q < n; ++q) {
            // k only moves forward as q grows, and the infinite last bound stops it. On a tie the
            // earlier parabola gives the label.
            while (bound_[k + 1] < static_cast<double>(q))
                ++k;
            const double d = static_cast<double>(q) - static_cast<double>(apex_[k]);
            out[q] = static_cast<float>(d * d + f[apex_[k]]);
            outLabel[q] = label[apex_[k]];
        }
    }

    std::vector<float> out;
    std::vector<unsigned char> outLabel;

private:
    std::vector<std::size_t> apex_;
    std::vector<double> bound_;
};

void transformRows(std::span<float> values, std::span<unsigned char> labels, std::array<std::size_t, 3> dims)
{
    const std::size_t nx = dims[0];
    parallelFor(dims[1] * dims[2], [&](std::size_t begin, std::size_t end) {
        LineTransform line(nx);
        for (std::size_t row = begin; row < end; ++row) {
            const std::span<float> data = values.subspan(row * nx, nx);
            const std::span<unsigned char> rowLabels = labels.subspan(row * nx, nx);
            line.run(data, rowLabels);
            std::copy(line.out.begin(), line.out.end(), data.begin());
            std::copy(line.outLabel.begin(), line.outLabel.end(), rowLabels.begin());
        }
    });
}

// Lines along y (stride nx) or z (stride nx * ny), in blocks of kBlock x-neighbours.
void transformColumns(std::span<float> values, std::span<unsigned char> labels, std::array<std::size_t, 3> dims,
                      std::size_t axis)
{
    const std::size_t nx = dims[0];
    const std::size_t n = dims[axis];
    const std::size_t stride = axis == 1 ? nx : nx * dims[1];
    const std::size_t otherCount = axis == 1 ? dims[2] : dims[1];
    const std::size_t otherStride = axis == 1 ? nx * dims[1] : nx;
    // Rounded up, so the last block may be narrower: nx = 40 gives 3 blocks, of widths 16, 16 and
    // 8. Job 4 is then the block at x0 = 16 of the second slice.
    const std::size_t blocksPerLine = (nx + kBlock - 1) / kBlock;
    parallelFor(otherCount * blocksPerLine, [&](std::size_t begin, std::size_t end) {
        LineTransform line(n);
        std::vector<float> block(n * kBlock), column(n);
        std::vector<unsigned char> labelBlock(n * kBlock), labelColumn(n);
        for (std::size_t job = begin; job < end; ++job) {
            const std::size_t x0 = (job % blocksPerLine) * kBlock;
            const std::size_t width = std::min(kBlock, nx - x0);
            const std::size_t first = (job / blocksPerLine) * otherStride + x0;
            float* const base = values.data() + first;
            unsigned char* const labelBase = labels.data() + first;
            for (std::size_t i = 0; i < n; ++i) {
                std::copy_n(base + i * stride, width, block.data() + i * kBlock);
                std::copy_n(labelBase + i * stride, width, labelBlock.data() + i * kBlock);
            }
            for (std::size_t b = 0; b < width; ++b) {
                for (std::size_t i = 0; i < n; ++i) {
                    column[i] = block[i * kBlock + b];
                    labelColumn[i] = labelBlock[i * kBlock + b];
                }
                line.run(column, labelColumn);
                for (std::size_t i = 0; i < n; ++i) {
                    block[i * kBlock + b] = line.out[i];
                    labelBlock[i * kBlock + b] = line.outLabel[i];
                }
            }
            for (std::size_t i = 0; i < n; ++i) {
                std::copy_n(block.data() + i * kBlock, width, base + i * stride);
                std::copy_n(labelBlock.data() + i * kBlock, width, labelBase + i * stride);
            }
        }
    });
}

} // namespace

void squaredDistanceTransform(std::span<float> values, std::span<unsigned char> labels,
                              std::array<std::size_t, 3> dims)
{
    // The squared distance is a sum over the axes, so the minimum can be taken one axis at a time,
    // provided each pass finishes before the next starts.
    transformRows(values, labels, dims);
    transformColumns(values, labels, dims, 1);
    transformColumns(values, labels, dims, 2);
}
