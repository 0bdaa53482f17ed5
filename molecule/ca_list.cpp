#include "molecule/ca_list.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// A residue is a run: a selected atom starts a new one whenever its residue number
// differs from that of the atom just before it in the list, selected or not. Calls
// startResidue() at each start and addSelected(i) / addOther(i) for every atom i.
template <class StartResidue, class AddSelected, class AddOther>
void walkResidues(const AtomList& list, StartResidue startResidue, AddSelected addSelected, AddOther addOther)
{
    bool haveCurrent = false;
    int previousResNum = -1;
    for (int i = 0; i < list.numAtoms; ++i) {
        const int resNum = list.atoms[static_cast<std::size_t>(i)].resNum;
        if (list.selected[static_cast<std::size_t>(i)] != 0) {
            if (!haveCurrent || resNum != previousResNum) {
                startResidue();
                haveCurrent = true;
            }
            addSelected(i);
        } else {
            addOther(i);
        }
        previousResNum = resNum;
    }
}

}  // namespace

caList::caList(const AtomList& list)
{
    // First the size of every residue, so that each takes exactly its share of one block.
    std::vector<std::size_t> sizes;
    std::size_t selected = 0;
    std::size_t others = 0;
    walkResidues(
        list, [&] { sizes.push_back(0); }, [&](int) { ++sizes.back(), ++selected; }, [&](int) { ++others; });
    residueAtoms_ = std::make_unique<std::pmr::monotonic_buffer_resource>(
        std::max<std::size_t>(selected, 1) * sizeof(PdbAtom));
    residues.reserve(sizes.size());
    otherAtoms.atoms.reserve(others);

    std::size_t next = 0;
    walkResidues(
        list,
        [&] {
            aminoAcid residue(residueAtoms_.get());
            residue.atoms.reserve(sizes[next++]);
            addResidue(std::move(residue));
        },
        [&](int i) { residues.back().addAtom(list.atoms[static_cast<std::size_t>(i)].clone()); },
        [&](int i) { otherAtoms.addAtom(list.atoms[static_cast<std::size_t>(i)].clone()); });
    fileName = list.fileName;
}

void caList::addResidue(aminoAcid residue)
{
    residues.push_back(std::move(residue));
    ++numResidues;
}
