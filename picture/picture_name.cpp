/*
 * Tries .png names in order and returns the first one that does not exist.
 */
#include "picture/picture_name.hpp"

#include <filesystem>

std::string nextPictureName(std::string_view baseName)
{
    const std::string base = baseName.empty() ? "pocketview" : std::string(baseName);
    std::error_code error;
    if (!baseName.empty() && !std::filesystem::exists(base + ".png", error))
        return base + ".png";
    // With map.png and map-1.png taken, "map" gives map-2.png.
    for (int n = 1;; ++n) {
        std::string name = base + "-" + std::to_string(n) + ".png";
        if (!std::filesystem::exists(name, error))
            return name;
    }
}
