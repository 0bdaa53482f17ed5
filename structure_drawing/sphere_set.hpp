#pragma once
// The atoms of a structure as the spheres that drawSphereImpostors draws, worked out once
// rather than every frame: each atom's place (shifted, as a float) and style, and the
// atoms grouped into small blocks of neighbours in file order, each with a sphere that
// holds its atoms' spheres. A frame tests a block as a whole (out of view, or hidden
// behind what is drawn already) and looks at single atoms only in the blocks that pass,
// so that a large structure costs what is seen of it rather than what is loaded.

#include <array>
#include <cstdint>
#include <vector>

class AtomList;
struct AtomStyle;

class SphereSet {
public:
    // The atoms shifted by -centre (formed in double, so that far-off coordinates keep
    // their detail), with their style's radius times radiusScale.
    SphereSet(const AtomList& atoms, const std::array<double, 3>& centre, float radiusScale = 1.0f);

    struct Block {
        std::array<float, 3> centre;
        float radius;      // holds every sphere of the block
        float meanRadius;  // of its spheres
        std::uint32_t begin, end;
    };

    std::size_t size() const { return places_.size(); }
    const std::array<float, 3>& place(std::size_t atom) const { return places_[atom]; }
    const AtomStyle& style(std::size_t atom) const;
    float radius(std::size_t atom) const;
    const std::vector<Block>& blocks() const { return blocks_; }

    // The atoms that the last frame drew in rounds: what the next frame, seen from
    // nearly the same place, should draw first.
    std::vector<std::uint32_t>& lastShown() { return lastShown_; }

private:
    std::vector<std::array<float, 3>> places_;
    std::vector<std::uint8_t> styles_;  // index into table_
    std::vector<const AtomStyle*> table_;
    std::vector<Block> blocks_;
    float radiusScale_;
    std::vector<std::uint32_t> lastShown_;
};
