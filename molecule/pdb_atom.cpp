/*
 * Copies an atom record whole through its implicit copy constructor.
 */
#include "molecule/pdb_atom.hpp"

PdbAtom PdbAtom::clone() const
{
    return *this;
}
