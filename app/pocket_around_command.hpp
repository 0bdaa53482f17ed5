#pragma once
// The pocket around a ligand, as a residue list:
//   pocketview -pocketAround STRUCTURE LIGAND [-distance D]
// prints one POCKETAA list per ligand copy on standard output, each copy's name on
// standard error before it; -makeSurface ... -around LIGAND makes its surface.

#include "alignment/ligand_pocket.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct LigandPocket {
    std::string ligand;  // the copy, as "A:NAG:390"
    std::vector<PocketResidue> residues;
};

// The pocket of every copy that the LIGAND word names, in file order; the complete
// ERROR message instead (a structure that does not read, a ligand the file lacks, a
// copy without residues within reach).
std::variant<std::vector<LigandPocket>, std::string> ligandPockets(const std::string& structurePath,
                                                                   const LigandChoice& ligand, double reach);

// The value of -distance: a number greater than 0; the message of a bad one instead.
std::variant<double, std::string> reachValue(std::string_view text);

// -makeSurface STRUCTURE OUT.QELM -around LIGAND [-distance D]: replaces the two
// options in the words by the residue list of the ligand's pocket. A ligand word that
// names several copies, a residue list beside -around and every error of the pocket
// are printed; the exit status is returned then.
std::optional<int> replaceAroundOption(std::vector<std::string>& words);

// words: the command line after -pocketAround. Returns the exit status.
int runPocketAround(std::span<const std::string_view> words);
