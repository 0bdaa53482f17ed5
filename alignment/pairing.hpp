#pragma once
// How the residues of two pockets are paired: by residue number (the listed numbers
// that both pockets share), or by a sequence alignment of their chains.

#include <array>
#include <optional>
#include <string_view>

enum class Pairing { number, sequence };

inline constexpr std::array<std::string_view, 2> kPairingNames = {"number", "sequence"};

// "number" or "sequence", exactly so; nothing for any other word.
inline std::optional<Pairing> parsePairing(std::string_view word)
{
    for (std::size_t i = 0; i < kPairingNames.size(); ++i)
        if (kPairingNames[i] == word)
            return static_cast<Pairing>(i);
    return std::nullopt;
}
