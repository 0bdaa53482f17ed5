#pragma once
// The alignment file: entries of three keyword lines naming a pocket's
// structure, its surface and its residue numbers.
//
//   # comment                    (between entries; so are empty lines)
//   PAIRING sequence             optional, before the first entry: how residues are paired
//   POCKETPDB  <pdb path>        further words are ignored
//   POCKETQELM <surface path>
//   POCKETAA   {12, 15, 18, 22}     up to the closing brace (or the line's end without
//                                braces); blanks may stand between entries

#include "alignment/pairing.hpp"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AlignmentEntry {
    int line = 0;  // of its POCKETPDB keyword, from 1
    std::string pdbPath;
    // Missing only in the last entry when the file breaks off inside it; the
    // lines before the break are still loaded, then the error is reported.
    std::optional<std::string> qelmPath;
    std::optional<std::string> residueList;
};

struct AlignmentFileError {
    std::string message;  // the complete message, newline included
    int line = 0;         // where reading stopped, from 1 (one past the last line at the end of the file)
};

struct AlignmentFileContents {
    std::optional<Pairing> pairing;  // from a PAIRING line
    std::vector<AlignmentEntry> entries;
    std::optional<AlignmentFileError> error;
};

// Splits the text of an alignment file into entries. Lines are read as by a
// 10000-byte line buffer: a longer line comes in pieces, each a line of its own.
AlignmentFileContents parseAlignmentFile(std::string_view text);
// The same, reading the lines from an open file and stopping at the first error.
AlignmentFileContents readAlignmentFile(std::FILE* file);
