// Pockets made on a box of the grid (pocket_surface.hpp) against the independent
// path that the program took before: the whole surface, cut to the pocket. They
// must be the same points, normals, colours and triangles in the same order, bit
// for bit, including what depends on the whole molecule: which hollows are
// cavities (filled) and which a probe reaches from outside.
//
// cavity_slab.pdb (made by tests/data/make_cavity_slab.py) holds a pocket beside
// a filled cavity that runs out of the pocket's box, and a chamber whose only way
// out, far beyond the box, is a mouth that a probe of 1.4 A just clears and one of
// 1.7 A does not. large_3p3w.pdb.gz is the four-chain PDB entry 3P3W.

#include "surface_generator/pocket_surface.hpp"

#include "molecule/structure_file.hpp"
#include "surface_generator/coarse_solvent.hpp"
#include "surface_generator/excluded_field.hpp"
#include "surface_generator/surface_crop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>

namespace {

using Point = std::array<double, 3>;

std::unique_ptr<AtomList> structureOf(const std::string& name)
{
    StructureReading reading = readStructureFile(std::string(PV_TEST_DATA "/") + name, EmptyFileNotice::silent);
    EXPECT_TRUE(reading.structure) << name;
    return std::move(reading.structure->atoms);
}

// The atoms of the listed residues ("A:132,B:7") or, with an empty list, those
// within `radius` of `centre`.
std::vector<Point> siteOf(const AtomList& structure, const std::string& residues, const Point& centre, double radius)
{
    std::vector<Point> site;
    std::istringstream list(residues);
    std::vector<std::pair<std::string, int>> wanted;
    for (std::string item; std::getline(list, item, ',');)
        wanted.emplace_back(item.substr(0, item.find(':')), std::stoi(item.substr(item.find(':') + 1)));
    for (const PdbAtom& atom : structure.atoms) {
        const bool listed = std::any_of(wanted.begin(), wanted.end(), [&atom](const auto& w) {
            return atom.chainId.view() == w.first && atom.resNum == w.second;
        });
        const double d = std::hypot(atom.coord[0] - centre[0], atom.coord[1] - centre[1], atom.coord[2] - centre[2]);
        if (wanted.empty() ? d <= radius : listed)
            site.push_back(atom.coord);
    }
    return site;
}

void expectSameSurface(const SurfaceObject& pocket, const SurfaceObject& reference)
{
    ASSERT_GT(reference.numTriangles, 0);
    EXPECT_EQ(pocket.numPoints, reference.numPoints);
    EXPECT_EQ(pocket.numTriangles, reference.numTriangles);
    EXPECT_TRUE(pocket.points == reference.points);
    EXPECT_TRUE(pocket.normals == reference.normals);
    EXPECT_TRUE(pocket.colors == reference.colors);
    EXPECT_TRUE(pocket.triangles == reference.triangles);
}

struct Case {
    const char* what;
    const char* structure;
    double probe;
    const char* residues;  // empty: the atoms within siteRadius of centre
    Point centre;
    double siteRadius;
    double cropDistance;
    bool box;  // made on a box, not cut from the whole surface
    bool exact = false;
};

const Case kCases[] = {
    {"dent beside a filled cavity that runs out of the box", "cavity_slab.pdb", 1.4, "", {20, 12, 19.2}, 6, 8, true},
    {"dent, cut close", "cavity_slab.pdb", 1.4, "", {20, 12, 19.2}, 6, 3, true},
    {"chamber behind a mouth the probe just clears", "cavity_slab.pdb", 1.4, "", {40, 29.63, 9.63}, 8, 8, true},
    {"chamber behind a mouth the probe does not clear", "cavity_slab.pdb", 1.7, "", {40, 29.63, 9.63}, 8, 8, true},
    {"corner, box on the grid's faces", "cavity_slab.pdb", 1.4, "", {96, 48, 19.2}, 5, 6, true},
    {"3P3W six residues of chain A", "large_3p3w.pdb.gz", 1.4, "A:132,A:133,A:131,A:159,A:130,A:158", {}, 0, 8, true},
    {"3P3W the same of chain C", "large_3p3w.pdb.gz", 1.4, "C:132,C:133,C:131,C:159,C:130,C:158", {}, 0, 4, true},
    {"3P3W sixteen residues", "large_3p3w.pdb.gz", 1.4,
     "A:278,A:277,A:279,A:281,A:280,A:276,A:99,A:282,A:19,A:100,A:223,A:114,A:275,A:16,A:222,A:283", {}, 0, 10, true},
    {"3P3W ten residues of chain D", "large_3p3w.pdb.gz", 1.4,
     "D:227,D:226,D:228,D:224,D:225,D:195,D:229,D:199,D:223,D:198", {}, 0, 7, true},
    // Meshed with the flood fill that a part of the grid must go without, this one
    // grew a patch of surface in the solvent.
    {"3P3W six residues of chain C, cut close", "large_3p3w.pdb.gz", 1.4, "C:201,C:200,C:202,C:204,C:203,C:199", {}, 0,
     4, true},
    {"3P3W a crop reaching most of the grid", "large_3p3w.pdb.gz", 1.4, "A:132,B:132,C:132,D:132", {}, 0, 30, false},
    // Made exact near the surface, which reads farther around each point.
    {"exact: chamber behind a mouth the probe just clears", "cavity_slab.pdb", 1.4, "", {40, 29.63, 9.63}, 8, 8, true,
     true},
    {"exact: 3P3W six residues of chain A", "large_3p3w.pdb.gz", 1.4, "A:132,A:133,A:131,A:159,A:130,A:158", {}, 0, 8,
     true, true},
};

TEST(PocketSurface, EqualsTheWholeSurfaceCutToThePocket)
{
    // The whole surfaces, one per structure and probe.
    std::map<std::tuple<std::string, double, bool>, std::unique_ptr<SurfaceObject>> wholes;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<AtomList> structure = structureOf(c.structure);
        const SurfaceSettings settings{c.probe, 0.5, c.exact};
        auto& whole = wholes[{c.structure, c.probe, c.exact}];
        if (!whole)
            whole = generateSurface(surfaceAtoms(*structure), settings);
        const std::vector<Point> site = siteOf(*structure, c.residues, c.centre, c.siteRadius);
        ASSERT_FALSE(site.empty());
        PocketSurfaces pockets(surfaceAtoms(*structure), settings);
        const PocketSurface pocket = pockets.surface(site, c.cropDistance);
        EXPECT_EQ(pocket.cutFromWholeSurface, !c.box);
        expectSameSurface(*pocket.surface, *cropSurface(*whole, site, c.cropDistance));
    }
}

TEST(PocketSurface, PocketsExpectedTogetherShareBoxesAndGiveTheSameSurfaces)
{
    // Four pockets of one site and one of each other chain: the site's share a box.
    const std::unique_ptr<AtomList> structure = structureOf("large_3p3w.pdb.gz");
    const SurfaceSettings settings;
    const auto whole = generateSurface(surfaceAtoms(*structure), settings);
    const char* const lists[] = {"A:132,A:133,A:131,A:159,A:130,A:158", "A:130,A:131,A:134,A:156,A:157,A:158",
                                 "A:133,A:135,A:159,A:160,A:161,A:131", "A:128,A:129,A:130,A:132,A:158,A:162",
                                 "B:132,B:133,B:131,B:159,B:130,B:158", "D:132,D:133,D:131,D:159,D:130,D:158"};
    std::vector<std::vector<Point>> sites;
    for (const char* list : lists)
        sites.push_back(siteOf(*structure, list, {}, 0));
    PocketSurfaces pockets(surfaceAtoms(*structure), settings);
    pockets.expect(sites, 8);
    const GridBox shared = pockets.box(sites[0], 8);
    for (std::size_t i = 0; i < sites.size(); ++i) {
        SCOPED_TRACE(lists[i]);
        const bool sameSite = i < 4;
        const GridBox box = pockets.box(sites[i], 8);
        EXPECT_EQ(box.first == shared.first && box.dims == shared.dims, sameSite);
        const PocketSurface pocket = pockets.surface(sites[i], 8);
        EXPECT_FALSE(pocket.cutFromWholeSurface);
        expectSameSurface(*pocket.surface, *cropSurface(*whole, sites[i], 8));
    }
}

TEST(PocketSurface, ProbeCentresFollowedBeyondTheBoxAreThoseOfTheBox)
{
    // The point-by-point test used beyond the box agrees with the box's field at
    // every point, at the cavities' walls and the mouth's ring included.
    const std::unique_ptr<AtomList> structure = structureOf("cavity_slab.pdb");
    const std::vector<SurfaceAtom> atoms = surfaceAtoms(*structure);
    for (const double probe : {1.4, 1.7}) {
        const SurfaceGrid grid = surfaceGridFor(atoms, SurfaceSettings{probe, 0.5});
        const GridBox box{{120, 50, 0}, {60, 40, grid.dims[2]}};  // the chamber and its mouth
        const std::vector<float> field = accessibleField(atoms, grid, box, probe);
        const AtomIndex index = surfaceAtomIndex(atoms);
        const ProbeCentres probeCentres(atoms, index, grid, probe);
        std::size_t mismatches = 0, centres = 0;
        for (std::size_t z = 0; z < box.dims[2]; ++z)
            for (std::size_t y = 0; y < box.dims[1]; ++y)
                for (std::size_t x = 0; x < box.dims[0]; ++x) {
                    const std::array<std::size_t, 3> p{box.first[0] + x, box.first[1] + y, box.first[2] + z};
                    const bool centre = field[box.index(p)] > 0;
                    centres += centre;
                    mismatches += centre != probeCentres.at(p);
                }
        EXPECT_EQ(mismatches, 0u) << probe;
        EXPECT_GT(centres, 1000u) << probe;
    }
}

// A hollow ball of atoms, 15 A across its atoms' centres, too dense for a probe to
// pass, and one atom 60 A away: open deep solvent between them, and a cavity
// inside the ball far wider than a pocket's box.
std::vector<SurfaceAtom> hollowBallAndAnAtom()
{
    std::vector<SurfaceAtom> atoms;
    const int n = 600;
    const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
    for (int i = 0; i < n; ++i) {
        const double z = 1 - 2 * (i + 0.5) / n, r = std::sqrt(1 - z * z);
        atoms.push_back({{15 * r * std::cos(golden * i), 15 * r * std::sin(golden * i), 15 * z}, 1.97, {0.5, 0.5, 0.5}});
    }
    atoms.push_back({{60, 0, 0}, 1.97, {0.5, 0.5, 0.5}});
    return atoms;
}

TEST(PocketSurface, CoarsePassVouchesForOpenSolventOnly)
{
    const std::vector<SurfaceAtom> atoms = hollowBallAndAnAtom();
    const SurfaceGrid grid = surfaceGridFor(atoms, SurfaceSettings{});
    const CoarseSolvent coarse(atoms, grid, 1.4);
    const auto at = [&grid](const Point& p) {
        std::array<std::size_t, 3> point{};
        for (std::size_t k = 0; k < 3; ++k)
            point[k] = static_cast<std::size_t>(std::lround((p[k] - grid.origin[k]) / grid.spacing));
        return point;
    };
    EXPECT_TRUE(coarse.surelyReached(at({38, 0, 0})));
    EXPECT_TRUE(coarse.surelyReached(at({38, 15, 10})));
    // The ball's inside is as deep, but enclosed; next to the atoms, not deep.
    EXPECT_FALSE(coarse.surelyReached(at({0, 0, 0})));
    EXPECT_FALSE(coarse.surelyReached(at({5, 0, 0})));
    EXPECT_FALSE(coarse.surelyReached(at({20, 0, 0})));
}

TEST(PocketSurface, PocketOnAHollowBallLeavesItsWideCavityFilled)
{
    const std::vector<SurfaceAtom> atoms = hollowBallAndAnAtom();
    const SurfaceSettings settings;
    const auto whole = generateSurface(atoms, settings);
    std::vector<Point> site;
    for (const SurfaceAtom& atom : atoms)
        if (atom.centre[0] > 13 && atom.centre[0] < 16)  // a cap of the ball
            site.push_back(atom.centre);
    for (const double crop : {4.0, 8.0}) {
        PocketSurfaces pockets(atoms, settings);
        const PocketSurface pocket = pockets.surface(site, crop);
        EXPECT_FALSE(pocket.cutFromWholeSurface);
        expectSameSurface(*pocket.surface, *cropSurface(*whole, site, crop));
    }
}

} // namespace
