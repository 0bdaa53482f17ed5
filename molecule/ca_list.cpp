#include "molecule/ca_list.hpp"

#include <utility>

caList::caList(const AtomList& list)
{
    // A residue is a run: a selected atom starts a new one whenever its residue number
    // differs from that of the atom just before it in the list, selected or not.
    bool haveCurrent = false;
    int previousResNum = -1;
    for (int i = 0; i < list.numAtoms; ++i) {
        PdbAtom atom = list.atoms[i].clone();
        const int resNum = atom.resNum;
        if (list.selected[i] != 0) {
            if (!haveCurrent || resNum != previousResNum) {
                addResidue(aminoAcid{});
                haveCurrent = true;
            }
            residues.back().addAtom(std::move(atom));
        } else {
            otherAtoms.addAtom(std::move(atom));
        }
        previousResNum = resNum;
    }
    fileName = list.fileName;
}

void caList::addResidue(aminoAcid residue)
{
    residues.push_back(std::move(residue));
    ++numResidues;
}
