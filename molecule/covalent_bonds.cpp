/*
 * Finds bonded pairs by giving each atom a radius, asking a spatial index for its neighbours, and
 * testing each pair's exact distance. The index is built over the same positions, so its results
 * serve directly as atom indices.
 */
#include "molecule/covalent_bonds.hpp"

#include "molecule/atom_index.hpp"

#include <gemmi/elem.hpp>

#include <algorithm>
#include <cmath>

namespace {

double covalentRadius(const PdbAtom& atom)
{
    const std::string symbol = atom.element.empty() ? atom.atomName.str().substr(0, 1) : atom.element.str();
    return gemmi::covalent_radius(gemmi::find_element(symbol.c_str()));
}

}  // namespace

std::vector<std::pair<int, int>> covalentBonds(std::span<const PdbAtom> atoms)
{
    std::vector<std::pair<int, int>> bonds;
    if (atoms.empty())
        return bonds;
    std::vector<std::array<double, 3>> centres(atoms.size());
    std::vector<double> radii(atoms.size());
    for (std::size_t k = 0; k < atoms.size(); ++k) {
        centres[k] = atoms[k].coord;
        radii[k] = covalentRadius(atoms[k]);
    }
    const double largest = *std::ranges::max_element(radii);
    const AtomIndex index(centres);
    // The partner's radius is not known yet, so the search assumes the largest: radii 0.7 and 1.3
    // at most give 0.7 + 1.3 + 0.4 = 2.4.
    for (std::size_t a = 0; a < atoms.size(); ++a)
        for (const std::size_t b : index.within(centres[a], radii[a] + largest + kBondTolerance)) {
            // Drops the atom itself and the second sighting of each pair.
            if (b <= a)
                continue;
            const double d = std::hypot(centres[a][0] - centres[b][0], centres[a][1] - centres[b][1],
                                        centres[a][2] - centres[b][2]);
            if (d > kClashDistance && d <= radii[a] + radii[b] + kBondTolerance)
                bonds.emplace_back(static_cast<int>(a), static_cast<int>(b));
        }
    std::ranges::sort(bonds);
    return bonds;
}
