#pragma once
// The atoms that show a pocket: its listed residues, as the fit finds them in the
// structure, and the ligands beside them.

#include "molecule/ca_list.hpp"
#include "molecule/pdb_atom.hpp"

#include <string_view>
#include <vector>

// A ligand is shown when one of its atoms lies this close (Angstrom) to an atom of a
// listed residue.
inline constexpr double kLigandReach = 5.0;

struct PocketAtoms {
    std::vector<PdbAtom> atoms;    // the residues' atoms in residue order, then the ligands' in file order
    std::size_t ligandStart = 0;   // atoms from here on come from HETATM records
};

// `listed`: indices into residues.residues, in list order; -1 (not found) is passed over.
// A ligand is a run of HETATM records with one chain, residue number and name, water
// excepted.
PocketAtoms pocketAtoms(const caList& residues, const std::vector<int>& listed, const std::vector<PdbAtom>& hetAtoms);
