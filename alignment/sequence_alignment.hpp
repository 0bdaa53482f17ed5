#pragma once
// Global alignment of two protein sequences, scored by BLOSUM62 with a gap of length
// L costing 10 + 0.5 (L - 1), at the ends as inside: the usual defaults of
// Needleman-Wunsch tools.

#include <string>
#include <string_view>
#include <vector>

// The one-letter code of an amino acid residue name (MSE gives M); X for anything else.
char residueLetter(std::string_view resName);

struct SequenceAlignment {
    std::vector<int> partners;  // for each position of the first sequence: the aligned position of the second, or -1
    int identical = 0;          // aligned positions with the same letter
    double identity = 0;        // identical positions in percent of the shorter sequence
};

// a and b: one-letter codes, letters outside the 20 amino acids scored as X.
SequenceAlignment alignSequences(std::string_view a, std::string_view b);
