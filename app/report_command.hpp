#pragma once
// The fits of alignment files as rows, without a window:
//   pocketview -report FILE.aln [FILE.aln ...] [-csv] [-pairBy ...] [-fitAtoms ...]
// One row per entry: alignment file, entry, structure, surface, pairing, atoms fitted,
// residue pairs, atom pairs, RMSD, the largest distance after the fit and its residue,
// and the warnings of the entry. Tab-separated, or CSV with a header row.

#include <span>
#include <string_view>

// words: the command line after -report. Returns the exit status; a fatal error of
// an alignment throws InputError after the rows of the files before it.
int runReport(std::span<const std::string_view> words);
