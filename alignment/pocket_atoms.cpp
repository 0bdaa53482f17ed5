/*
 * Collects the atoms of the listed residues, then appends the HETATM runs that have an atom close
 * enough to one of them. The boundary between the two parts is recorded before the first ligand is
 * added.
 */
#include "alignment/pocket_atoms.hpp"

#include "molecule/water.hpp"

#include <algorithm>
#include <array>

namespace {

bool sameResidue(const PdbAtom& a, const PdbAtom& b)
{
    return a.resNum == b.resNum && a.insertionCode == b.insertionCode && a.chainId.view() == b.chainId.view() &&
           a.resName.view() == b.resName.view();
}

bool within(const PdbAtom& a, const PdbAtom& b, double reach)
{
    double squared = 0;
    for (int k = 0; k < 3; ++k)
        squared += (a.coord[k] - b.coord[k]) * (a.coord[k] - b.coord[k]);
    // Squares are compared, which needs no root: a reach of 5 admits squared distances up to and
    // including 25.
    return squared <= reach * reach;
}

}  // namespace

PocketAtoms pocketAtoms(const caList& residues, const std::vector<int>& listed, const std::vector<PdbAtom>& hetAtoms)
{
    PocketAtoms pocket;
    for (int index : listed)
        if (index >= 0 && index < residues.numResidues) {
            const auto& atoms = residues.residues[static_cast<std::size_t>(index)].atoms;
            pocket.atoms.insert(pocket.atoms.end(), atoms.begin(), atoms.end());
        }
    pocket.ligandStart = pocket.atoms.size();
    // Kept apart until the scan ends, so nearness is measured against residue atoms and a ligand
    // cannot draw in the next one.
    std::vector<PdbAtom> ligands;
    for (auto first = hetAtoms.begin(); first != hetAtoms.end();) {
        const auto last = std::find_if(first, hetAtoms.end(), [&](const PdbAtom& a) { return !sameResidue(a, *first); });
        const bool near = !isWater(first->resName.view()) && std::any_of(first, last, [&](const PdbAtom& h) {
            return std::any_of(pocket.atoms.begin(), pocket.atoms.end(),
                               [&](const PdbAtom& r) { return within(h, r, kLigandReach); });
        });
        if (near)
            ligands.insert(ligands.end(), first, last);
        first = last;
    }
    pocket.atoms.insert(pocket.atoms.end(), ligands.begin(), ligands.end());
    return pocket;
}
