/*
 * Cuts an atom list into runs that share one residue identity, in a single forward pass, and keeps
 * the complete ones. Nothing is sorted or merged, so atoms of one residue that lie apart in the
 * list form separate runs. The bond test compares chain names and distance, not residue numbers.
 */
#include "molecule/backbone.hpp"

#include <cmath>

namespace {

bool sameResidue(const PdbAtom& a, const PdbAtom& b)
{
    return a.chainId == b.chainId && a.resNum == b.resNum && a.insertionCode == b.insertionCode &&
           a.resName == b.resName;
}

}  // namespace

bool peptideBonded(const BackboneResidue& residue, const BackboneResidue& next)
{
    constexpr double kMaxPeptideBond = 2.5;
    return residue.chainId == next.chainId &&
           std::hypot(residue.c[0] - next.n[0], residue.c[1] - next.n[1], residue.c[2] - next.n[2]) <= kMaxPeptideBond;
}

std::vector<BackboneResidue> backboneResidues(std::span<const PdbAtom> atoms)
{
    std::vector<BackboneResidue> residues;
    for (std::size_t begin = 0, end = 0; begin < atoms.size(); begin = end) {
        // Starting one past begin gives each run at least one atom, so the outer loop moves on.
        end = begin + 1;
        while (end < atoms.size() && sameResidue(atoms[begin], atoms[end]))
            ++end;
        BackboneResidue residue{atoms[begin].chainId, atoms[begin].resName, atoms[begin].resNum,
                                atoms[begin].insertionCode};
        std::array<bool, 4> found{};
        // The order here must match the slot numbers chosen by atom name below.
        const std::array<std::array<double, 3>*, 4> slots = {&residue.n, &residue.ca, &residue.c, &residue.o};
        for (std::size_t k = begin; k < end; ++k) {
            const std::string_view name = atoms[k].atomName;
            const int slot = name == "N" ? 0 : name == "CA" ? 1 : name == "C" ? 2 : name == "O" ? 3 : -1;
            if (slot >= 0 && !found[slot]) {
                found[slot] = true;
                *slots[slot] = atoms[k].coord;
            }
        }
        if (found[0] && found[1] && found[2] && found[3])
            residues.push_back(residue);
    }
    return residues;
}
