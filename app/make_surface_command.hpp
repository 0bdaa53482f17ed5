#pragma once
// The surface-making run modes:
//   pocketview -makeSurface STRUCTURE OUT.QELM [RESIDUES] [OPTIONS]
//   pocketview -makeSurfaces FILE.aln [OPTIONS]
// They print their progress and errors on standard output and return the exit
// status: 0 when every file was written, 1 otherwise.

#include <span>
#include <string_view>

// words: the command line after the mode word.
int runMakeSurface(std::span<const std::string_view> words);
int runMakeSurfaces(std::span<const std::string_view> words);
