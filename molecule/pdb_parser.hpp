#pragma once
// Reads the ATOM records of a PDB file into an AtomList.
//
// The text is taken as lines of at most kPdbLineChars characters: a longer line is
// handled as several pieces, each a line of its own. Two passes run over it:
// countAtoms() counts the lines that begin with "ATOM", readAtoms() fills the list from
// the lines whose first space-separated word is exactly "ATOM". The two tests differ
// (ATOMS... is counted but not read; "  ATOM" is read but not counted); the list has
// the counted size, and records beyond it are ignored.

#include "molecule/atom_list.hpp"

#include <memory>
#include <string>
#include <string_view>

// Longest piece of a line that is handled at once (a 10000-byte line buffer).
inline constexpr std::size_t kPdbLineChars = 9999;

// First pass: the number of lines whose first four characters are "ATOM".
int countAtoms(std::string_view text);
// Second pass: fills list.atoms[0 ..] from the ATOM records, at most list.numAtoms of
// them; atoms it does not reach keep their values. Returns the number filled.
int readAtoms(std::string_view text, AtomList& list);
// Both passes over an in-memory text, without messages or fileName.
std::unique_ptr<AtomList> parsePdbText(std::string_view text);

class pdbParser {
public:
    explicit pdbParser(const std::string& path);  // prints the reader's messages
    std::unique_ptr<AtomList> atomList;           // null when the file cannot be opened
    // Hands the list over without copying it (selected all 0); atomList is null after.
    std::unique_ptr<AtomList> takeAtomList();
};
