#include "probe_editor/primitive_file_writer.hpp"

#include "common/input_error.hpp"
#include "probe_editor/editor_state.hpp"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kBanner = "######################################################################\n";

// "KEYWORD x y z size", each stored float widened to double before the centre is added.
void writeRecords(std::FILE* file, const char* keyword, IdTable positions, IdTable sizes,
                  const std::array<double, 3>& centre)
{
    for (int k = 0; k < idTableSize(positions); ++k) {
        const float* position = idTableGetAs<float>(positions, k);
        const float size = *idTableGetAs<float>(sizes, k);
        std::fprintf(file, "%s %lf %lf %lf %lf\n", keyword, static_cast<double>(position[0]) + centre[0],
                     static_cast<double>(position[1]) + centre[1], static_cast<double>(position[2]) + centre[2],
                     static_cast<double>(size));
    }
}

} // namespace

bool writePrimitiveFile(const std::array<double, 3>& centre)
{
    if (idTableSize(spherePositions) != idTableSize(sphereRadii))
        throw InputError("Number of spheres not equal to number of radii! exit!\n");

    const std::string fileName = std::string(editorOutputHeader.data()) + ".PRIMS";
    std::FILE* file = std::fopen(fileName.c_str(), "w");
    if (file == nullptr) {
        std::printf("ERROR: Unable to create primitives file [%s]; nothing written.\n", fileName.c_str());
        std::fflush(stdout);
        return false;
    }

    std::fputs(kBanner, file);
    std::fputs("\n", file);
    std::fputs(kBanner, file);
    std::fprintf(file, "NUM_PRIMATIVES %i\n", idTableSize(spherePositions) + idTableSize(cubePositions));
    writeRecords(file, "SPHERE", spherePositions, sphereRadii, centre);
    writeRecords(file, "CUBE", cubePositions, cubeSizes, centre);

    // A full disk shows only when the buffered text is written out.
    const bool written = !std::ferror(file);
    if (std::fclose(file) != 0 || !written) {
        std::printf("ERROR: Unable to write primitives file [%s]; the file is incomplete.\n", fileName.c_str());
        std::fflush(stdout);
        return false;
    }
    std::printf("Output VOL file [%s] generated successfully!\n", fileName.c_str());
    std::fflush(stdout);
    return true;
}
