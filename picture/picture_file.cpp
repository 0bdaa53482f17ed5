/*
 * Finds a file name that is not taken and writes pictures, reporting the outcome. Choosing a name
 * creates no file, so two calls with nothing written in between give the same name.
 */
#include "picture/picture_file.hpp"

#include "common/program_messages.hpp"
#include "picture/png_file.hpp"

#include <filesystem>

std::string nextPictureName(std::string_view baseName) { return nextFreeName(baseName, ".png"); }

std::string nextFreeName(std::string_view baseName, std::string_view extension)
{
    const std::string base = baseName.empty() ? "pocketview" : std::string(baseName);
    std::error_code error;
    // An empty base name skips the unnumbered form and starts at pocketview-1.
    if (!baseName.empty() && !std::filesystem::exists(base + std::string(extension), error))
        return base + std::string(extension);
    // With shot.png and shot-1.png present, "shot" gives shot-2.png.
    for (int n = 1;; ++n) {
        std::string name = base + "-" + std::to_string(n) + std::string(extension);
        if (!std::filesystem::exists(name, error))
            return name;
    }
}

bool savePicture(const std::string& path, const Image& image)
{
    if (!writePngFile(path, image)) {
        say("ERROR: Could not write picture file [%s].\n", path.c_str());
        return false;
    }
    say("Picture file [%s] written (%i x %i pixels).\n", path.c_str(), image.width, image.height);
    return true;
}
