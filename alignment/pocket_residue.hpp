#pragma once
// The residues of a POCKETAA list: residue numbers, each optionally with the chain that
// carries it ("{A:25,A:27,B:25}"). The chain only says which residue of the file is
// meant; residues are paired by number.

#include "molecule/ca_list.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PocketResidue {
    std::string chain;  // empty: the number alone, any chain
    int resNum = 0;

    bool operator==(const PocketResidue&) const = default;
    std::string text() const;  // "A:25", or "25" without a chain
};

struct PocketResidueList {
    std::vector<PocketResidue> residues;  // in list order, each once
    std::optional<std::string> malformed; // the first piece that is neither a number nor chain:number
};

// Splits the word at any of "{},\r\t\n". A piece without a colon is read as before: its
// leading decimal number (0 when it has none). A piece with a colon must be a chain name
// of 1 to 4 letters or digits, the colon and a decimal number, and nothing else.
PocketResidueList parsePocketResidues(std::string_view word);

// Where a listed residue is found in a structure's residues.
struct ResidueMatch {
    int index = -1;                   // the last residue in file order that matches; -1 when none
    std::vector<std::string> chains;  // for a number without chain: every chain that carries it, in file order
};
ResidueMatch findPocketResidue(const caList& residues, const PocketResidue& wanted);
