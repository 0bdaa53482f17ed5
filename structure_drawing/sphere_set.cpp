#include "structure_drawing/sphere_set.hpp"

#include "molecule/atom_list.hpp"
#include "structure_drawing/atom_style.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Blocks of up to this many atoms that follow each other in the file and lie within
// kReach of the block's first atom: a few residues, or a stretch of a chain. Small
// enough that a block in view is seldom much more than what shows of it, large enough
// that a frame tests far fewer blocks than atoms.
constexpr std::uint32_t kBlockAtoms = 48;
constexpr float kReach = 7.0f;

float distance(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

} // namespace

SphereSet::SphereSet(const AtomList& atoms, const std::array<double, 3>& centre, float radiusScale)
    : radiusScale_(radiusScale)
{
    places_.reserve(atoms.atoms.size());
    styles_.reserve(atoms.atoms.size());
    for (const PdbAtom& atom : atoms.atoms) {
        places_.push_back({static_cast<float>(atom.coord[0] - centre[0]), static_cast<float>(atom.coord[1] - centre[1]),
                           static_cast<float>(atom.coord[2] - centre[2])});
        const AtomStyle* style = &styleOf(atom);
        auto known = std::ranges::find(table_, style);
        if (known == table_.end())
            known = table_.insert(table_.end(), style);
        styles_.push_back(static_cast<std::uint8_t>(known - table_.begin()));
    }

    for (std::uint32_t begin = 0; begin < places_.size();) {
        std::uint32_t end = begin + 1;
        while (end < places_.size() && end - begin < kBlockAtoms && distance(places_[end], places_[begin]) <= kReach)
            ++end;
        std::array<double, 3> sum{};
        double radii = 0;
        for (std::uint32_t i = begin; i < end; ++i) {
            for (std::size_t k = 0; k < 3; ++k)
                sum[k] += places_[i][k];
            radii += radius(i);
        }
        const double count = end - begin;
        Block block{{static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count),
                     static_cast<float>(sum[2] / count)},
                    0.0f, static_cast<float>(radii / count), begin, end};
        for (std::uint32_t i = begin; i < end; ++i)
            block.radius = std::max(block.radius, distance(places_[i], block.centre) + radius(i));
        // A margin for the rounding of the sums, so that the block surely holds its spheres.
        block.radius = block.radius * 1.0001f + 1e-4f;
        blocks_.push_back(block);
        begin = end;
    }
}

const AtomStyle& SphereSet::style(std::size_t atom) const { return *table_[styles_[atom]]; }

float SphereSet::radius(std::size_t atom) const { return style(atom).radius * radiusScale_; }
