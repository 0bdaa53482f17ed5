#include "molecule/atom_list.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace {

PdbAtom unfilledAtom()
{
    PdbAtom atom;
    atom.significance = -1;
    return atom;
}

// Room for n atoms. A large structure's atoms take hundreds of megabytes, and faulting
// them in page by page took most of the time to load one; huge pages, asked for before
// the first touch, cut that by an order of magnitude.
void reserveAtoms(std::vector<PdbAtom>& atoms, std::size_t n)
{
    atoms.reserve(n);
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(atoms.data());
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + n * sizeof(PdbAtom)) & ~(kHugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);  // only a hint
#endif
}

}  // namespace

AtomList::AtomList(int numAtoms)
    : numAtoms(numAtoms), selected(static_cast<std::size_t>(numAtoms), 0)
{
    reserveAtoms(atoms, static_cast<std::size_t>(numAtoms));
    atoms.resize(static_cast<std::size_t>(numAtoms), unfilledAtom());
}

AtomList::AtomList(const AtomList& other)
    : fileName(other.fileName), numAtoms(other.numAtoms), selected(other.selected)
{
    reserveAtoms(atoms, other.atoms.size());
    atoms.assign(other.atoms.begin(), other.atoms.end());
}

std::array<double, 3> AtomList::centroid() const
{
    std::array<double, 3> sum{0.0, 0.0, 0.0};
    // An empty list (a PDB file without ATOM records) has no mean; the origin keeps
    // every later sum finite.
    if (numAtoms <= 0)
        return sum;
    for (const PdbAtom& atom : atoms)
        for (int i = 0; i < 3; ++i)
            sum[i] += atom.coord[i];
    for (double& s : sum)
        s /= numAtoms;
    return sum;
}
