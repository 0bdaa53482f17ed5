// Compares a surface file with a reference mesh (ASCII PLY):
//   pv_surface_compare SURFACE.QELM REFERENCE.ply SPACING
// prints one line of figures: areas, enclosed volumes, the Hausdorff distance and the
// point where it is reached, and the share of each mesh's points within SPACING of
// the other mesh.

#include "surface/surface_file_reader.hpp"
#include "tests/surface_generator/mesh_comparison.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: pv_surface_compare SURFACE.QELM REFERENCE.ply SPACING\n", stderr);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const SurfaceParse parsed = parseSurfaceText(text.str());
    const std::optional<Mesh> reference = readPlyMesh(argv[2]);
    if (!parsed.surface || parsed.error || !reference) {
        std::fputs("cannot read the meshes\n", stderr);
        return 1;
    }
    const Mesh ours = meshOf(*parsed.surface);
    const double spacing = std::stod(argv[3]);
    const DirectedDistance there = directedDistance(ours, *reference, spacing);
    const DirectedDistance back = directedDistance(*reference, ours, spacing);
    const double areaOurs = meshArea(ours), areaReference = meshArea(*reference);
    const double volumeOurs = meshVolume(ours), volumeReference = meshVolume(*reference);
    const DirectedDistance& farther = there.maximum >= back.maximum ? there : back;
    std::printf("area %.0f / %.0f A^2 (%+.2f %%)  volume %.0f / %.0f A^3 (%+.2f %%)  Hausdorff %.2f A at "
                "(%.1f %.1f %.1f)  within %g A: %.1f %% / %.1f %%\n",
                areaOurs, areaReference, 100 * (areaOurs / areaReference - 1), volumeOurs, volumeReference,
                100 * (volumeOurs / volumeReference - 1), farther.maximum, farther.farthest[0], farther.farthest[1],
                farther.farthest[2], spacing, 100 * there.fractionWithin, 100 * back.fractionWithin);
    return 0;
}
