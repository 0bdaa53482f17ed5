#pragma once
// A pocket defined by its ligand: the residues with an atom within a distance of any
// atom of one ligand copy.

#include "alignment/pocket_residue.hpp"
#include "molecule/pdb_atom.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The usual reach of a pocket around its ligand (Angstrom).
inline constexpr double kPocketReach = 5.0;

// One copy of a ligand: a run of HETATM records with one chain, number, insertion
// code and residue name.
struct LigandCopy {
    std::span<const PdbAtom> atoms;
    std::string name() const { return atoms.front().resName.str(); }
    std::string text() const;  // "A:NAG:390", ":478:200" without a chain, "A:NAG:60A" with an insertion code
};

// What a LIGAND word names: every copy of a residue name ("NAG"), or one copy
// ("A:NAG:390", the chain may be empty: ":478:200").
struct LigandChoice {
    std::string name;
    struct Copy {
        std::string chain;
        int resNum = 0;
        char insertionCode = ' ';
    };
    std::optional<Copy> copy;
    std::string text() const;  // as written: "NAG", "A:NAG:390"
};
std::optional<LigandChoice> parseLigandChoice(std::string_view word);

// Every ligand copy of the HETATM records, in file order; they must outlive the copies.
std::vector<LigandCopy> ligandCopies(std::span<const PdbAtom> hetAtoms);

bool isChosen(const LigandCopy& ligand, const LigandChoice& choice);

// The residues of atoms with an atom within reach of an atom of the ligand
// (distance <= reach), each once, in the order of their first atom in the file.
std::vector<PocketResidue> residuesAround(std::span<const PdbAtom> atoms, const LigandCopy& ligand, double reach);

// "{A:25,A:27,B:60A}"
std::string pocketList(const std::vector<PocketResidue>& residues);
