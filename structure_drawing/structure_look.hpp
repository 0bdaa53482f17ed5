#pragma once
// The looks a whole structure can be drawn in.

#include <array>
#include <optional>
#include <string_view>

enum class StructureLook { spheres, sticks, ballAndStick, cartoon };

// The names the panel shows and the command line takes, in the order of the looks.
inline constexpr std::array<std::string_view, 4> kStructureLookNames = {"spheres", "sticks", "ball and stick",
                                                                        "cartoon"};

inline std::optional<StructureLook> structureLookNamed(std::string_view name)
{
    for (std::size_t k = 0; k < kStructureLookNames.size(); ++k)
        if (kStructureLookNames[k] == name)
            return static_cast<StructureLook>(k);
    return std::nullopt;
}
