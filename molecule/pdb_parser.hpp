#pragma once
// Reads the ATOM records of a PDB file into an AtomList.
//
// The text is taken as lines of at most kPdbLineChars characters: a longer line is
// handled as several pieces, each a line of its own. Records are named by columns 1-6
// ("ATOM  ", "HETATM"). Only the first model is read, and of an atom with alternate
// locations only the first location that occurs for it. Two passes run over the text:
// countAtoms() counts the ATOM records so chosen, readAtoms() fills the list from them.

#include "molecule/atom_list.hpp"
#include "molecule/reading_notes.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Longest piece of a line that is handled at once (a 10000-byte line buffer).
inline constexpr std::size_t kPdbLineChars = 9999;

// First pass: the number of ATOM records read.
int countAtoms(std::string_view text);
// Second pass: fills list.atoms[0 ..] from the ATOM records, at most list.numAtoms of
// them; atoms it does not reach keep their values. Returns the number filled.
int readAtoms(std::string_view text, AtomList& list);
// Both passes over an in-memory text, without messages or fileName.
std::unique_ptr<AtomList> parsePdbText(std::string_view text);

// Whether the reader prints its own notice for a file without ATOM records; a caller
// with its own message for that case keeps it silent.
enum class EmptyFileNotice { printed, silent };

class pdbParser {
public:
    // Prints the reader's messages.
    explicit pdbParser(const std::string& path, EmptyFileNotice notice = EmptyFileNotice::printed);
    // The same over the file's content already in memory (a decompressed file).
    pdbParser(const std::string& path, std::string_view text, EmptyFileNotice notice = EmptyFileNotice::printed);
    std::unique_ptr<AtomList> atomList;           // null when the file cannot be opened
    std::vector<PdbAtom> hetAtoms;                // the HETATM records, read by the same columns
    ReadingNotes notes;                           // the models and locations passed over
    // Hands the list over without copying it (selected all 0); atomList is null after.
    std::unique_ptr<AtomList> takeAtomList();
};
