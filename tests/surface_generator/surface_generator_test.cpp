#include "surface_generator/surface_generator.hpp"

#include "surface_generator/atom_properties.hpp"
#include "surface_generator/surface_crop.hpp"
#include "tests/surface_generator/mesh_comparison.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace {

constexpr double pi = std::numbers::pi;

std::unique_ptr<SurfaceObject> surfaceOf(std::vector<SurfaceAtom> atoms, double spacing, double probe = 1.4)
{
    return generateSurface(atoms, SurfaceSettings{probe, spacing});
}

// Euler characteristic V - E + F: 2 for each closed surface of sphere topology.
long eulerCharacteristic(const Mesh& mesh)
{
    std::set<std::pair<int, int>> edges;
    for (const auto& t : mesh.triangles)
        for (int k = 0; k < 3; ++k) {
            const int a = t[static_cast<std::size_t>(k)], b = t[static_cast<std::size_t>((k + 1) % 3)];
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    return static_cast<long>(mesh.points.size()) - static_cast<long>(edges.size()) +
           static_cast<long>(mesh.triangles.size());
}

// The mesh is closed and consistently oriented with a positive volume, no
// triangle collapses, and the unit normals agree with the winding of every
// triangle around them: all point out.
void expectSoundSurface(const SurfaceObject& surface)
{
    const Mesh mesh = meshOf(surface);
    EXPECT_TRUE(everyEdgeHasReverse(mesh));
    EXPECT_EQ(degenerateTriangles(mesh, 1e-8), 0u);
    EXPECT_GT(meshVolume(mesh), 0);
    for (int i = 0; i < surface.numPoints; ++i) {
        const double* n = &surface.normals[3 * static_cast<std::size_t>(i)];
        ASSERT_NEAR(std::hypot(n[0], n[1], n[2]), 1.0, 1e-9);
    }
    for (const auto& t : mesh.triangles) {
        const auto& a = mesh.points[static_cast<std::size_t>(t[0])];
        const auto& b = mesh.points[static_cast<std::size_t>(t[1])];
        const auto& c = mesh.points[static_cast<std::size_t>(t[2])];
        const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const std::array<double, 3> face{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        for (const int corner : t) {
            const double* n = &surface.normals[3 * static_cast<std::size_t>(corner)];
            ASSERT_GT(face[0] * n[0] + face[1] * n[1] + face[2] * n[2], 0);
        }
    }
}

TEST(SurfaceGenerator, OneAtomGivesItsSphereAtEachSpacing)
{
    const double r = 1.91;
    const std::vector<SurfaceAtom> atoms = {{{0.3, -0.2, 0.1}, r, {0.5, 0.5, 0.5}}};
    for (const double spacing : {0.5, 0.25, 0.15}) {
        SCOPED_TRACE(spacing);
        const auto surface = surfaceOf(atoms, spacing);
        const Mesh mesh = meshOf(*surface);
        // Points lie on the sphere up to the sagitta of a cell's diagonal
        // (3 h^2 / 8r): each is a mean of crossings on the edges of one cell.
        double worst = 0;
        for (const auto& p : mesh.points)
            worst = std::max(worst, std::abs(std::hypot(p[0] - 0.3, p[1] + 0.2, p[2] - 0.1) - r));
        EXPECT_LE(worst, 3 * spacing * spacing / (8 * r));
        // Area and volume of a polyhedron whose points lie that close to the sphere.
        const double tolerance = 3 * 3 * spacing * spacing / (8 * r * r);
        EXPECT_NEAR(meshArea(mesh) / (4 * pi * r * r), 1.0, tolerance);
        EXPECT_NEAR(meshVolume(mesh) / (4 * pi * r * r * r / 3), 1.0, tolerance);
        EXPECT_EQ(eulerCharacteristic(mesh), 2);
        expectSoundSurface(*surface);
    }
}

TEST(SurfaceGenerator, ProbeBridgesTwoCloseAtomsWithASaddle)
{
    // Spheres of radius r, centres d apart with a gap of 1 A that the probe
    // cannot enter: two spherical caps joined by a re-entrant toroidal patch.
    const double r = 1.5, probe = 1.4, d = 4.0;
    const double reach = r + probe;
    const double rho = std::sqrt(reach * reach - d * d / 4);  // radius of the probe centres' circle
    const double alpha = std::acos(rho / reach);
    const double caps = 2 * 2 * pi * r * r * (1 + d / (2 * reach));
    const double saddle = 2 * pi * probe * (2 * alpha * rho - 2 * probe * std::sin(alpha));
    const std::vector<SurfaceAtom> atoms = {{{0, 0, -d / 2}, r, {1, 0, 0}}, {{0, 0, d / 2}, r, {0, 0, 1}}};
    const auto surface = surfaceOf(atoms, 0.15, probe);
    const Mesh mesh = meshOf(*surface);
    EXPECT_NEAR(meshArea(mesh) / (caps + saddle), 1.0, 0.01);
    EXPECT_EQ(eulerCharacteristic(mesh), 2);  // one closed surface
    // The saddle's narrowest point: on the mid-plane, rho - probe from the axis (a
    // mesh point sits at the mean of its cell's crossings, off a surface this curved
    // by a fraction of a step).
    double waist = INFINITY;
    for (const auto& p : mesh.points)
        if (std::abs(p[2]) < 0.1)
            waist = std::min(waist, std::hypot(p[0], p[1]));
    EXPECT_NEAR(waist, rho - probe, 0.1);
    expectSoundSurface(*surface);
}

TEST(SurfaceGenerator, AtomsTooFarApartForTheProbeGiveTwoSpheres)
{
    const double r = 1.5;
    const std::vector<SurfaceAtom> atoms = {{{0, 0, -3.5}, r, {1, 0, 0}}, {{0, 0, 3.5}, r, {0, 0, 1}}};
    const auto surface = surfaceOf(atoms, 0.25);
    const Mesh mesh = meshOf(*surface);
    EXPECT_EQ(eulerCharacteristic(mesh), 4);  // two closed surfaces
    EXPECT_NEAR(meshArea(mesh) / (2 * 4 * pi * r * r), 1.0, 3 * 3 * 0.25 * 0.25 / (8 * r * r));
    for (const auto& p : mesh.points)
        ASSERT_GT(std::abs(p[2]), 3.5 - r - 0.01);
    // Each point takes its own atom's colour.
    for (int i = 0; i < surface->numPoints; ++i)
        ASSERT_EQ(surface->colors[3 * static_cast<std::size_t>(i)], surface->points[3 * static_cast<std::size_t>(i) + 2] < 0 ? 1.0 : 0.0);
    expectSoundSurface(*surface);
}

TEST(SurfaceGenerator, InnerCavityIsFilled)
{
    // Eight atoms on the corners of a cube leave a hollow centre that holds the
    // probe (its surface would lie within 2.0 A of the centre), but every way out
    // is narrower than the probe: one outer surface only, which comes no closer to
    // the centre than 2.5 A (over the middle of each face).
    std::vector<SurfaceAtom> atoms;
    for (int c = 0; c < 8; ++c)
        atoms.push_back({{(c & 1) ? 2.6 : -2.6, (c & 2) ? 2.6 : -2.6, (c & 4) ? 2.6 : -2.6}, 2.5, {0.5, 0.5, 0.5}});
    const auto surface = surfaceOf(atoms, 0.25);
    const Mesh mesh = meshOf(*surface);
    EXPECT_EQ(eulerCharacteristic(mesh), 2);
    for (const auto& p : mesh.points)
        ASSERT_GT(std::hypot(p[0], p[1], p[2]), 2.3);
    expectSoundSurface(*surface);
}

TEST(SurfaceGenerator, AtomPropertiesFollowTheAtomName)
{
    struct Case {
        const char* name;
        double radius;
        std::array<double, 3> color;
    };
    const Case cases[] = {
        {"CA", 1.91, {0.5, 0.5, 0.5}}, {"C", 1.89, {0.5, 0.5, 0.5}},  {"CB", 1.97, {0.5, 0.5, 0.5}},
        {"N", 1.63, {0, 0, 1}},        {"OD1", 1.49, {1, 0, 0}},      {"SG", 1.78, {1, 1, 0}},
        {"1HB", 1.20, {1, 1, 1}},      {"HG21", 1.20, {1, 1, 1}},     {"P", 1.87, {1, 0.5, 0}},
        {"FE", 1.80, {0.6, 0.2, 0.8}}, {"", 1.80, {0.6, 0.2, 0.8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(atomRadius(c.name), c.radius) << c.name;
        EXPECT_EQ(atomColor(c.name), c.color) << c.name;
    }
}

TEST(SurfaceCrop, KeepsTrianglesWithAllCornersNearTheSiteAndRenumbersInOrder)
{
    // Points on the x axis at 0..5; the site atom at x = 0, crop distance 2.5:
    // points 0, 1, 2 are near, points 3, 4, 5 are not.
    std::vector<double> points, normals, colors;
    for (int i = 0; i < 6; ++i) {
        points.insert(points.end(), {double(i), 0, 0});
        normals.insert(normals.end(), {0, 0, 1});
        colors.insert(colors.end(), {0.1 * i, 0, 0});
    }
    // kept: {2,0,1} and {1,2,0}; dropped: each has a far corner.
    SurfaceObject surface(std::move(points), std::move(normals),
                          std::vector<std::int32_t>{3, 4, 5, 2, 0, 1, 1, 2, 3, 0, 4, 1, 1, 2, 0});
    surface.setColors(colors);
    const auto cropped = cropSurface(surface, {{0, 0, 0}}, 2.5);
    ASSERT_EQ(cropped->numPoints, 3);
    EXPECT_EQ(cropped->points, (std::vector<double>{0, 0, 0, 1, 0, 0, 2, 0, 0}));
    EXPECT_EQ(cropped->colors, (std::vector<double>{0, 0, 0, 0.1, 0, 0, 0.2, 0, 0}));
    EXPECT_EQ(cropped->triangles, (std::vector<std::int32_t>{2, 0, 1, 1, 2, 0}));
    // A point exactly at the crop distance is near.
    EXPECT_EQ(cropSurface(surface, {{0, 0, 0}}, 2.0)->numTriangles, 2);
    EXPECT_EQ(cropSurface(surface, {{0, 0, 0}}, 1.99)->numTriangles, 0);
}

} // namespace
