#include "molecule/ca_list.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// A residue is a run: a selected atom starts a new one whenever its residue number or
// insertion code differs from that of the atom just before it in the list, selected or not.
bool startsResidue(const AtomList& list, std::size_t i)
{
    return list.selected[i] != 0 &&
           (i == 0 || list.atoms[i].resNum != list.atoms[i - 1].resNum ||
            list.atoms[i].insertionCode != list.atoms[i - 1].insertionCode);
}

// The number of selected atoms in the residue that starts at atom `first`.
std::size_t residueSize(const AtomList& list, std::size_t first)
{
    std::size_t size = 1;
    for (std::size_t i = first + 1; i < list.atoms.size() && !startsResidue(list, i); ++i)
        size += list.selected[i] != 0;
    return size;
}

}  // namespace

caList::caList(const AtomList& list)
{
    const std::size_t numAtoms = static_cast<std::size_t>(std::max(list.numAtoms, 0));
    std::size_t numResidues = 0;
    std::size_t selected = 0;
    for (std::size_t i = 0; i < numAtoms; ++i) {
        numResidues += startsResidue(list, i) || (list.selected[i] != 0 && numResidues == 0);
        selected += list.selected[i] != 0;
    }
    // Each residue takes exactly its share of the block.
    residueAtoms_ = std::make_unique<std::pmr::monotonic_buffer_resource>(std::max<std::size_t>(selected, 1) *
                                                                         sizeof(const PdbAtom*));
    residues.reserve(numResidues);
    otherAtoms.atoms.reserve(numAtoms - selected);
    for (std::size_t i = 0; i < numAtoms; ++i) {
        const PdbAtom& atom = list.atoms[i];
        if (list.selected[i] == 0) {
            otherAtoms.addAtom(atom.clone());
            continue;
        }
        if (residues.empty() || startsResidue(list, i)) {
            aminoAcid residue(residueAtoms_.get());
            residue.atoms.reserve(residueSize(list, i));
            addResidue(std::move(residue));
        }
        residues.back().addAtom(atom);
    }
    fileName = list.fileName;
}

void caList::addResidue(aminoAcid residue)
{
    residues.push_back(std::move(residue));
    ++numResidues;
}
