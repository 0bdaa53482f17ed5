#include "viewer/scene_export.hpp"

#include "molecule/atom_list.hpp"
#include "surface/surface_file_writer.hpp"
#include "surface/surface_object.hpp"
#include "viewer/viewer_state.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The header is a banner, an empty line and the banner again, as in the other files the program writes.
constexpr const char* remarkBanner = "REMARK  ######################################################################\n";

// Every point of a flat x y z array placed by the object's R and T.
std::vector<double> placeAll(const std::vector<double>& points, const float* rotation, const float* translation,
                             bool withTranslation)
{
    std::vector<double> placed(points.size());
    for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
        const std::array<double, 3> p = placePoint(rotation, translation, &points[i], withTranslation);
        std::copy(p.begin(), p.end(), placed.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return placed;
}

} // namespace

std::array<double, 3> placePoint(const float* rotation, const float* translation, const double* p,
                                 bool withTranslation)
{
    std::array<double, 3> placed{};
    for (int r = 0; r < 3; ++r) {
        placed[r] = double{rotation[r]} * p[0] + double{rotation[4 + r]} * p[1] + double{rotation[8 + r]} * p[2] +
                    double{rotation[12 + r]};
        if (withTranslation)
            placed[r] += double{translation[r]};
    }
    return placed;
}

void exportStructures()
{
    const std::string path = std::string(outputHeader) + ".pdb";
    std::FILE* file = std::fopen(path.c_str(), "w");
    bool written = file != nullptr;
    if (written) {
        std::fputs(remarkBanner, file);
        std::fputs("\n", file);
        std::fputs(remarkBanner, file);
        for (int i = 0; i < sceneStructures.size(); ++i) {
            const AtomList& structure = *sceneStructures.get(i);
            const float* rotation = structureRotations.get(i);
            const float* translation = structureTranslations.get(i);
            // The record is made from a copy at the placed position: the scene keeps its coordinates.
            for (const PdbAtom& atom : structure.atoms) {
                PdbAtom placed = atom;
                placed.coord = placePoint(rotation, translation, atom.coord.data());
                const std::string record = placed.toPdbLine();
                std::fwrite(record.data(), 1, record.size(), file);
            }
        }
        written = std::ferror(file) == 0;
        written = std::fclose(file) == 0 && written;
    }
    if (!written) {
        std::printf("ERROR: Could not write output PDB file [%s].\n", path.c_str());
        return;
    }
    std::printf("Output PDB file [%s] generated successfully!\n", path.c_str());
}

void exportSurfaces()
{
    for (int i = 0; i < sceneSurfaces.size(); ++i) {
        std::printf("Making new Qelm\n");
        const SurfaceObject& surface = *sceneSurfaces.get(i);
        const float* rotation = surfaceRotations.get(i);
        const float* translation = surfaceTranslations.get(i);
        // Normals are directions: rotated, never moved.
        const SurfaceObject placed(surface.numPoints, placeAll(surface.points, rotation, translation, true),
                                   placeAll(surface.normals, rotation, translation, false), surface.numTriangles,
                                   surface.triangles);

        const std::string path = std::string(outputHeader) + "-" + std::to_string(i) + ".QELM";
        // The writer reports a file that cannot be created.
        if (writeSurfaceFile(placed, path))
            std::printf("Outputted file: [%s]\n", path.c_str());
    }
}
