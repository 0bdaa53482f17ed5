#pragma once
// The residues of a POCKETAA list: residue numbers with an optional insertion code, each
// optionally with the chain that carries it ("{A:25,A:27,B:25,A:60A}"). The chain only
// says which residue of the file is meant; residues are paired by number and code.

#include "molecule/ca_list.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PocketResidue {
    std::string chain;  // empty: the number alone, any chain
    int resNum = 0;
    char insertionCode = ' ';  // ' ' for none

    bool operator==(const PocketResidue&) const = default;
    std::string text() const;  // "A:25", "A:60A", or "25" without a chain
    // The same residue number and insertion code: what pairs two residues.
    bool sameNumber(const PocketResidue& other) const
    {
        return resNum == other.resNum && insertionCode == other.insertionCode;
    }
};

struct MalformedResidue {
    std::string token;  // the piece as written
    int position = 0;   // its place in the list, from 1

    bool operator==(const MalformedResidue&) const = default;
};

struct PocketResidueList {
    std::vector<PocketResidue> residues;       // in list order, each once
    std::optional<MalformedResidue> malformed; // the first piece that is no residue
};

// Splits the text at blanks and any of "{},\r\t\n\v\f". Each piece must be a residue: an
// optional chain name of 1 to 4 letters or digits with a colon, a decimal number, and an
// optional one-letter insertion code (25, -3, 60A, A:60A), and nothing else.
PocketResidueList parsePocketResidues(std::string_view word);

// Where a listed residue is found in a structure's residues: by number, insertion code
// and, when it names one, chain.
struct ResidueMatch {
    int index = -1;                   // the last residue in file order that matches; -1 when none
    std::vector<std::string> chains;  // for a number without chain: every chain that carries it, in file order
};
ResidueMatch findPocketResidue(const caList& residues, const PocketResidue& wanted);
