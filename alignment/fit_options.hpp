#pragma once
// How an alignment's fits are made: the pairing of residues and the atoms fitted, as
// the command line gives them:  -pairBy number|sequence  -fitAtoms first|CA|backbone|heavy

#include "alignment/fit_atoms.hpp"
#include "alignment/pairing.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct FitOptions {
    std::optional<Pairing> pairing;  // none: the alignment file's PAIRING line, or by number
    FitAtoms atoms = FitAtoms::first;
};

struct FitWords {
    FitOptions options;
    std::vector<std::string_view> others;  // the words that are neither these options nor their values
};

// Takes the two options out of the words, each at most once; the message of a missing,
// unknown or repeated value instead (without "ERROR: ").
std::variant<FitWords, std::string> parseFitWords(std::span<const std::string_view> words);

// The same for words that hold nothing else: any other word is an error.
std::variant<FitOptions, std::string> fitOptionsOnly(std::span<const std::string_view> words);

// Whether the word is one of the two options.
bool isFitOption(std::string_view word);
