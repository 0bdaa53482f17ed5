/*
 * Handles a grid's bit rows a 64-bit word at a time, both to set or test boxes and to flood a
 * region from the grid's faces. Ranges along x are cut into a word index and a mask, and the
 * setters, the box tests and the walk's seeding all build on that cut. The flood keeps a stack of
 * start points: each one popped is widened to its full run along x, marked as reached, and used to
 * seed the four neighbouring rows. The faces must be marked before the walk starts, because its
 * runs and row steps rely on them as a border.
 */
#include "surface_generator/grid_bits.hpp"

#include <bit>

namespace {

using Word = std::uint64_t;

// The bits [begin, end) of a word, 0 <= begin < end <= 64.
Word bitsBetween(std::size_t begin, std::size_t end)
{
    // Shifting a 64-bit word by 64 is undefined, so a range up to the top bit takes all ones
    // instead. For [3, 6) this gives 0b111111, and clearing the low three bits leaves 0b111000.
    const Word below = end == 64 ? ~Word{0} : (Word{1} << end) - 1;
    return below & ~((Word{1} << begin) - 1);
}

// Calls visit(word, mask) for each word of a row that holds part of [begin, end),
// with the mask of that part.
template <class Visit>
void forEachWord(std::size_t begin, std::size_t end, Visit visit)
{
    // The range [60, 130) visits word 0 with bits 60 to 63, word 1 whole and word 2 with bits 0
    // and 1.
    for (std::size_t w = begin / 64; w * 64 < end; ++w)
        visit(w, bitsBetween(std::max(begin, w * 64) - w * 64, std::min(end, w * 64 + 64) - w * 64));
}

// Whether test(word, mask) holds for every word of the box's rows, with the mask
// of the box's part of it.
template <class Test>
bool everyWord(const GridBits& bits, const GridBox& box, Test test)
{
    // An empty box passes, so allSet gives true for it and anySet false.
    for (std::size_t z = box.first[2]; z < box.first[2] + box.dims[2]; ++z)
        for (std::size_t y = box.first[1]; y < box.first[1] + box.dims[1]; ++y) {
            bool holds = true;
            const std::uint64_t* words = bits.row(y, z);
            forEachWord(box.first[0], box.first[0] + box.dims[0],
                        [&](std::size_t w, Word mask) { holds = holds && test(words[w], mask); });
            if (!holds)
                return false;
        }
    return true;
}

class Walk {
public:
    Walk(const GridBits& region, GridBits& reached) : region_(region), reached_(reached) {}

    // Pushes the first point of each open run of the row within [begin, end).
    void seedRuns(std::size_t y, std::size_t z, std::size_t begin, std::size_t end)
    {
        // The carry holds the previous word's top open bit, so a run crossing a word boundary is
        // pushed once. Within a word, open bits 0, 1, 2, 4 and 5 give starts 0 and 4.
        Word carry = 0;
        forEachWord(begin, end, [&](std::size_t w, Word mask) {
            const Word open = this->open(y, z, w) & mask;
            for (Word starts = open & ~((open << 1) | carry); starts != 0; starts &= starts - 1)
                pending_.push_back({w * 64 + static_cast<std::size_t>(std::countr_zero(starts)), y, z});
            carry = open >> 63;
        });
    }

    void run()
    {
        // A popped point may have been covered by another run since it was pushed, or never have
        // been in the region, so it is tested again before use.
        const auto [nx, ny, nz] = region_.dims();
        while (!pending_.empty()) {
            const auto [x, y, z] = pending_.back();
            pending_.pop_back();
            if (!((open(y, z, x / 64) >> (x % 64)) & 1))
                continue;
            const std::size_t low = runStart(y, z, x);
            const std::size_t high = runEnd(y, z, x);
            // Marking the run before seeding its neighbours closes it, so they cannot open it
            // again and the walk ends.
            reached_.setRun(y, z, low, high);
            // Rows on the grid's faces are reached whole.
            if (y > 1)
                seedRuns(y - 1, z, low, high);
            if (y + 2 < ny)
                seedRuns(y + 1, z, low, high);
            if (z > 1)
                seedRuns(y, z - 1, low, high);
            if (z + 2 < nz)
                seedRuns(y, z + 1, low, high);
        }
    }

    void push(std::size_t x, std::size_t y, std::size_t z) { pending_.push_back({x, y, z}); }

private:
    Word open(std::size_t y, std::size_t z, std::size_t w) const
    {
        return region_.row(y, z)[w] & ~reached_.row(y, z)[w];
    }
    // The first point of the open run through x.
    std::size_t runStart(std::size_t y, std::size_t z, std::size_t x) const
    {
        std::size_t w = x / 64;
        // The shift brings x to the top bit, so the leading ones count the open points from x
        // downwards. With x = 70 and 64 to 70 open, that is 7 and start is 64, a word boundary, so
        // the word below is read too.
        std::size_t ones = static_cast<std::size_t>(std::countl_one(open(y, z, w) << (63 - x % 64)));
        std::size_t start = x + 1 - ones;
        while (start % 64 == 0 && w > 0) {
            ones = static_cast<std::size_t>(std::countl_one(open(y, z, --w)));
            start -= ones;
            if (ones < 64)
                break;
        }
        return start;
    }
    // One past the last point of the open run through x.
    std::size_t runEnd(std::size_t y, std::size_t z, std::size_t x) const
    {
        std::size_t w = x / 64;
        // The zeros shifted in at the top stop the count at the word's end. The reached point at
        // nx - 1 ends every run before the row does.
        std::size_t end = x + static_cast<std::size_t>(std::countr_one(open(y, z, w) >> (x % 64)));
        while (end % 64 == 0 && w + 1 < region_.wordsPerRow()) {
            const auto ones = static_cast<std::size_t>(std::countr_one(open(y, z, ++w)));
            end += ones;
            if (ones < 64)
                break;
        }
        return end;
    }

    const GridBits& region_;
    GridBits& reached_;
    std::vector<std::array<std::size_t, 3>> pending_;
};

} // namespace

GridBits::GridBits(const std::array<std::size_t, 3>& dims)
    : dims_(dims), wordsPerRow_((dims[0] + 63) / 64), words_(wordsPerRow_ * dims[1] * dims[2], 0)
{
}

void GridBits::setRun(std::size_t y, std::size_t z, std::size_t begin, std::size_t end)
{
    std::uint64_t* words = row(y, z);
    forEachWord(begin, end, [words](std::size_t w, Word mask) { words[w] |= mask; });
}

void GridBits::setBox(const GridBox& box)
{
    for (std::size_t z = box.first[2]; z < box.first[2] + box.dims[2]; ++z)
        for (std::size_t y = box.first[1]; y < box.first[1] + box.dims[1]; ++y)
            setRun(y, z, box.first[0], box.first[0] + box.dims[0]);
}

bool GridBits::allSet(const GridBox& box) const
{
    return everyWord(*this, box, [](Word word, Word mask) { return (word & mask) == mask; });
}

bool GridBits::anySet(const GridBox& box) const
{
    return !everyWord(*this, box, [](Word word, Word mask) { return (word & mask) == 0; });
}

GridBits reachableFromOutside(const GridBits& region)
{
    const auto [nx, ny, nz] = region.dims();
    GridBits reached(region.dims());
    for (std::size_t z = 0; z < nz; ++z)
        for (std::size_t y = 0; y < ny; ++y) {
            if (y == 0 || z == 0 || y + 1 == ny || z + 1 == nz) {
                reached.setRun(y, z, 0, nx);
            } else {
                reached.set({0, y, z});
                reached.set({nx - 1, y, z});
            }
        }
    // With fewer than three points along an axis every point lies on a face, so nothing is left to
    // walk.
    if (nx < 3 || ny < 3 || nz < 3)
        return reached;
    Walk walk(region, reached);
    // The walk starts from the region's points next to the faces.
    for (std::size_t z = 1; z + 1 < nz; ++z)
        for (std::size_t y = 1; y + 1 < ny; ++y) {
            if (y == 1 || z == 1 || y + 2 == ny || z + 2 == nz) {
                walk.seedRuns(y, z, 1, nx - 1);
            } else {
                // Away from the y and z faces, only the row's two end points touch a face. They
                // are pushed unchecked, since run() drops those that are not open.
                walk.push(1, y, z);
                walk.push(nx - 2, y, z);
            }
        }
    walk.run();
    return reached;
}

GridBits bothSet(const GridBits& a, const GridBits& b)
{
    // The result takes its size from a, so b must have the same dims.
    GridBits result(a.dims());
    const auto [nx, ny, nz] = a.dims();
    for (std::size_t z = 0; z < nz; ++z)
        for (std::size_t y = 0; y < ny; ++y)
            for (std::size_t w = 0; w < a.wordsPerRow(); ++w)
                result.row(y, z)[w] = a.row(y, z)[w] & b.row(y, z)[w];
    return result;
}
