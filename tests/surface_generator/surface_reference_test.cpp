// Generated surfaces of real proteins against the reference surface program
// (EDTSurf, Debian package edtsurf, run here on the same atoms and grid) and
// against the bundled pocket surfaces it made.
//
// What holds, measured on hiv_A at 0.5 A: every point of either mesh lies within
// two grid steps (1 A) of the other mesh, with a Hausdorff distance of 1.0 A; the
// reference's mesh lies about 0.3 A inside ours throughout (its points lie a median
// 0.2 A inside the atoms' own spheres, where a molecular surface touches them), so
// our area and volume exceed its own by 10-20 %. Ours lies on the spheres, which
// is what the test of the contact points checks.

#include "surface_generator/surface_crop.hpp"
#include "surface_generator/surface_generator.hpp"

#include "alignment/alignment_file.hpp"
#include "alignment/pocket_residue.hpp"
#include "molecule/pdb_parser.hpp"
#include "surface/surface_file_reader.hpp"
#include "tests/support/temp_file.hpp"
#include "tests/surface_generator/mesh_comparison.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The ATOM lines of a PDB file, of one chain and without hydrogens when asked.
std::string atomLines(const std::string& path, char chain = 0)
{
    std::istringstream in(fileText(path));
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("ATOM", 0) != 0)
            continue;
        if (chain && (line.size() < 78 || line[21] != chain || line.substr(76, 2) == " H"))
            continue;
        kept += line + "\n";
    }
    return kept;
}

// The median over the points of (distance to the nearest atom's sphere): near 0
// when the surface touches the atoms where it should.
double medianContactGap(const Mesh& mesh, const std::vector<SurfaceAtom>& atoms)
{
    std::vector<double> gaps;
    for (const auto& p : mesh.points) {
        double gap = INFINITY;
        for (const SurfaceAtom& a : atoms)
            gap = std::min(gap, std::hypot(p[0] - a.centre[0], p[1] - a.centre[1], p[2] - a.centre[2]) - a.radius);
        gaps.push_back(gap);
    }
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2];
}

// closed: compare enclosed volumes too (a cropped pocket encloses none).
void expectCloseMeshes(const Mesh& ours, const Mesh& reference, double spacing, bool closed)
{
    const DirectedDistance there = directedDistance(ours, reference, 2 * spacing);
    const DirectedDistance back = directedDistance(reference, ours, 2 * spacing);
    EXPECT_GE(there.fractionWithin, 0.99);
    EXPECT_GE(back.fractionWithin, 0.99);
    const double area = meshArea(ours) / meshArea(reference);
    EXPECT_GT(area, 1.0);
    EXPECT_LT(area, 1.2);
    if (closed) {
        const double volume = meshVolume(ours) / meshVolume(reference);
        EXPECT_GT(volume, 1.0);
        EXPECT_LT(volume, 1.2);
    }
}

std::unique_ptr<SurfaceObject> pocketOf(const std::string& pdbText, const std::string& residues)
{
    std::unique_ptr<AtomList> structure = parsePdbText(pdbText);
    std::vector<std::array<double, 3>> site;
    const PocketResidueList list = parsePocketResidues(residues);
    for (const PdbAtom& atom : structure->atoms)
        for (const PocketResidue& residue : list.residues)
            if (atom.resNum == residue.resNum)
                site.push_back(atom.coord);
    const auto whole = generateSurface(surfaceAtoms(*structure), SurfaceSettings{});
    return cropSurface(*whole, site, 8.0);
}

TEST(SurfaceReference, WholeSurfaceOfHivAMatchesTheReferenceProgram)
{
    if (std::system("command -v EDTSurf > /dev/null") != 0)
        GTEST_SKIP() << "EDTSurf is not installed (scripts/setup installs it)";
    const ScratchDir dir;
    const std::string atoms = atomLines(PV_TEST_DATA "/hiv_A.pdb");
    dir.write("hiv_A_atoms.pdb", atoms);
    const std::string command = "cd " + dir.path() +
                                " && EDTSurf -i hiv_A_atoms.pdb -o reference -s 3 -t 2 -p 1.4 -h 2 -f 2 > log.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::optional<Mesh> reference = readPlyMesh(dir.path() + "/reference.ply");
    ASSERT_TRUE(reference);

    const std::vector<SurfaceAtom> surfaceAtomList = surfaceAtoms(*parsePdbText(atoms));
    const auto surface = generateSurface(surfaceAtomList, SurfaceSettings{1.4, 0.5});
    const Mesh ours = meshOf(*surface);
    EXPECT_TRUE(everyEdgeHasReverse(ours));
    EXPECT_EQ(degenerateTriangles(ours, 1e-8), 0u);
    expectCloseMeshes(ours, *reference, 0.5, true);
    EXPECT_LT(std::max(directedDistance(ours, *reference, 1).maximum, directedDistance(*reference, ours, 1).maximum),
              1.5);
    const double gap = medianContactGap(ours, surfaceAtomList);
    EXPECT_GE(gap, 0.0);
    EXPECT_LT(gap, 0.1);
}

TEST(SurfaceReference, RebuiltBundledPocketsMatchTheBundledFiles)
{
    struct Case {
        const char* pdb;
        char chain;  // the bundled surfaces of 1LCD are of chain A's heavy atoms
        const char* residues;
        const char* bundled;
    };
    const Case cases[] = {
        {"hiv_A.pdb", 0, "{8,23,25,27,28,29,30,32,47,48,49,50,80,81,82,84}", "hiv_A_pocket.QELM"},
        {"lacHP_1lcd_model2.pdb", 'A', "{50,47,29,26,25,21,19,18,17,16,6,5}", "lacHP_1lcd_model2_site.QELM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdb);
        const auto pocket = pocketOf(atomLines(std::string(PV_TEST_DATA "/") + c.pdb, c.chain), c.residues);
        const SurfaceParse bundled = parseSurfaceText(fileText(std::string(PV_TEST_DATA "/") + c.bundled));
        ASSERT_TRUE(bundled.surface);
        expectCloseMeshes(meshOf(*pocket), meshOf(*bundled.surface), 0.5, false);
    }
}

} // namespace
