// Fuzzes the command line of -makeSurface and the pocket cut it leads to. The input
// is the words after the mode, one per line. A command line either parses, with
// settings in range and two files, or gives a message; a residue list that parses
// is looked up in a small fixed structure and, when every residue is found, cuts
// that structure's surface: the pocket's corners are its points, and each point
// lies within the crop distance of a site atom.

#include "app/make_surface_command.hpp"
#include "input_words.hpp"
#include "molecule/pdb_parser.hpp"
#include "surface_generator/surface_crop.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Residues 1 (N, CA, C, O), 2 (N, CA) and 7 (SG), then 1 again (OD1): the last 1 counts.
const char* const kStructure =
    "ATOM      1  N   GLY A   1      -1.200   0.000   0.000\n"
    "ATOM      2  CA  GLY A   1       0.000   0.000   0.000\n"
    "ATOM      3  C   GLY A   1       1.300   0.500   0.000\n"
    "ATOM      4  O   GLY A   1       1.600   1.700   0.000\n"
    "ATOM      5  N   CYS A   2       2.300  -0.400   0.000\n"
    "ATOM      6  CA  CYS A   2       3.700  -0.100   0.000\n"
    "ATOM      7  SG  CYS A   7       6.100  -0.900   1.200\n"
    "ATOM      8  OD1 ASP B   1       9.000   0.000   0.000\n";

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::unique_ptr<AtomList> structure = parsePdbText(kStructure);
    static const std::unique_ptr<SurfaceObject> surface =
        generateSurface(surfaceAtoms(*structure), SurfaceSettings{1.4, 1.0});

    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> words = inputWords(text);
    for (const bool withResidues : {false, true}) {
        const auto parsed = parseSurfaceWords(words, withResidues);
        if (const std::string* message = std::get_if<std::string>(&parsed)) {
            check(!message->empty() && message->back() == '.');
            continue;
        }
        const SurfaceRequest& request = std::get<SurfaceRequest>(parsed);
        check(request.settings.probeRadius >= 0 && std::isfinite(request.settings.probeRadius));
        check(request.settings.gridSpacing > 0 && request.cropDistance > 0 && std::isfinite(request.cropDistance));
        if (!withResidues || request.residues.empty())
            continue;
        check(request.files.size() == 2);
        const auto site = pocketSiteAtoms(*structure, request.residues);
        if (std::holds_alternative<std::string>(site))
            continue;
        const auto& atoms = std::get<0>(site).atoms;
        const std::string& warnings = std::get<0>(site).warnings;
        check(warnings.empty() || (warnings.starts_with("WARNING: Residue ") && warnings.back() == '\n'));
        check(!atoms.empty());
        const auto pocket = cropSurface(*surface, atoms, request.cropDistance);
        for (const std::int32_t corner : pocket->triangles)
            check(corner >= 0 && corner < pocket->numPoints);
        for (int i = 0; i < pocket->numPoints; ++i) {
            const double* p = &pocket->points[3 * static_cast<std::size_t>(i)];
            bool near = false;
            for (const auto& a : atoms)
                near = near || std::hypot(p[0] - a[0], p[1] - a[1], p[2] - a[2]) <= request.cropDistance;
            check(near);
        }
    }
    return 0;
}
