/*
 * Turns atoms and pairs of atom indices into flat arrays of positions and colours, as half-bond
 * segments or as points for the atoms left over; the indices are used unchecked, so each must lie
 * within the atoms.
 */
#include "structure_drawing/bond_lines.hpp"

#include "molecule/atom_style.hpp"

namespace {

void append(LineSet& set, const std::array<double, 3>& at, const std::array<float, 3>& colour)
{
    for (int d = 0; d < 3; ++d) {
        set.positions.push_back(static_cast<float>(at[d]));
        set.colours.push_back(colour[d]);
    }
}

}  // namespace

LineSet bondLines(std::span<const PdbAtom> atoms, std::span<const std::pair<int, int>> bonds)
{
    LineSet lines;
    // A bond takes two segments of two ends with three floats each: 2 * 2 * 3 = 12 in either
    // array.
    lines.positions.reserve(12 * bonds.size());
    lines.colours.reserve(12 * bonds.size());
    for (const auto& [a, b] : bonds) {
        const std::array<double, 3>& p = atoms[a].coord;
        const std::array<double, 3>& q = atoms[b].coord;
        const std::array<double, 3> middle = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
        for (const int end : {a, b}) {
            const std::array<float, 3>& colour = styleOf(atoms[end]).color;
            append(lines, atoms[end].coord, colour);
            // The middle goes in once per half, because each end carries its own colour and the
            // change must be sharp there.
            append(lines, middle, colour);
        }
    }
    return lines;
}

LineSet lonePoints(std::span<const PdbAtom> atoms, std::span<const std::pair<int, int>> bonds)
{
    std::vector<bool> bonded(atoms.size(), false);
    for (const auto& [a, b] : bonds)
        bonded[a] = bonded[b] = true;
    LineSet points;
    for (std::size_t k = 0; k < atoms.size(); ++k)
        if (!bonded[k])
            append(points, atoms[k].coord, styleOf(atoms[k]).color);
    return points;
}
