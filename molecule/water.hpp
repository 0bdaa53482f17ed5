#pragma once
// Water among the HETATM records, by residue name.

#include <algorithm>
#include <array>
#include <string_view>

// HOH, WAT, H2O, DOD, D2O: the names water goes by.
inline bool isWater(std::string_view resName)
{
    constexpr std::array<std::string_view, 5> kWater = {"HOH", "WAT", "H2O", "DOD", "D2O"};
    return std::find(kWater.begin(), kWater.end(), resName) != kWater.end();
}
