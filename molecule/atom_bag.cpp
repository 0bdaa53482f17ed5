/*
 * Appends atoms by move, raising numAtoms in step with the vector.
 */
#include "molecule/atom_bag.hpp"

#include <utility>

void atomBag::addAtom(PdbAtom atom)
{
    atoms.push_back(std::move(atom));
    ++numAtoms;
}
