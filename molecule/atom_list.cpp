#include "molecule/atom_list.hpp"

namespace {

PdbAtom unfilledAtom()
{
    PdbAtom atom;
    atom.significance = -1;
    return atom;
}

}  // namespace

AtomList::AtomList(int numAtoms)
    : numAtoms(numAtoms),
      atoms(static_cast<std::size_t>(numAtoms), unfilledAtom()),
      selected(static_cast<std::size_t>(numAtoms), 0)
{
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
