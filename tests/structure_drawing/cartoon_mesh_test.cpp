#include "molecule/structure_file.hpp"
#include "structure_drawing/cartoon_mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Vec = std::array<double, 3>;

Vec vertex(const std::vector<float>& values, std::size_t k)
{
    return {values[3 * k], values[3 * k + 1], values[3 * k + 2]};
}

double distance(const Vec& a, const Vec& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

struct Entry {
    std::vector<BackboneResidue> residues;
    std::vector<SecondaryStructure> structure;
};

Entry entry(const std::string& name)
{
    const StructureReading reading = readStructureFile(std::string(PV_TEST_DATA) + "/" + name,
                                                       EmptyFileNotice::silent, stderr);
    Entry result;
    result.residues = backboneResidues(reading.structure->atoms->atoms);
    result.structure = assignSecondaryStructure(result.residues);
    return result;
}

// Each stretch of peptide-bonded residues gives one ring of vertices at each CA and
// kCartoonStepsPerResidue - 1 between: the ring at a CA is centred on it, every vertex
// lies within its shape's half-width of its ring's centre, takes its shape's colour,
// and the rings at chain breaks are not joined.
TEST(CartoonMesh, RingsCentreOnEachCaAndKeepTheirShapesOfARealEntry)
{
    const Entry protein = entry("glua2_3hsy.pdb.gz");  // two chains and gaps
    const ColouredMesh mesh = cartoonMesh(protein.residues, protein.structure);
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.colours.size(), mesh.positions.size());

    std::size_t rings = 0, segments = 0, helixRings = 0, strandRings = 0;
    const std::size_t n = protein.residues.size();
    for (std::size_t first = 0, last = 0; first < n; first = last + 1) {
        last = first;
        while (last + 1 < n && peptideBonded(protein.residues[last], protein.residues[last + 1]))
            ++last;
        if (last == first)
            continue;
        ++segments;
        for (std::size_t k = first; k <= last; ++k) {
            const std::size_t firstVertex = (rings + (k - first) * kCartoonStepsPerResidue) * kCartoonSides;
            Vec centre{};
            for (int j = 0; j < kCartoonSides; ++j)
                for (int d = 0; d < 3; ++d)
                    centre[d] += vertex(mesh.positions, firstVertex + j)[d] / kCartoonSides;
            EXPECT_LT(distance(centre, protein.residues[k].ca), 1e-3) << "residue " << k;
            const CartoonShape& shape = cartoonShape(protein.structure[k]);
            for (int j = 0; j < kCartoonSides; ++j) {
                EXPECT_LE(distance(vertex(mesh.positions, firstVertex + j), centre), shape.halfWidth + 1e-3);
                EXPECT_NEAR(distance(vertex(mesh.normals, firstVertex + j), {0, 0, 0}), 1, 1e-5);
                EXPECT_EQ(mesh.colours[3 * (firstVertex + j)], shape.colour[0]);
            }
            helixRings += isHelix(protein.structure[k]);
            strandRings += isStrand(protein.structure[k]);
        }
        rings += (last - first) * kCartoonStepsPerResidue + 1;
    }
    EXPECT_GT(segments, 2u);
    EXPECT_GT(helixRings, 50u);
    EXPECT_GT(strandRings, 30u);
    EXPECT_EQ(mesh.vertexCount(), rings * kCartoonSides);
    // Two triangles per side between consecutive rings of one stretch.
    EXPECT_EQ(mesh.triangles.size(), 6 * kCartoonSides * (rings - segments));
}

}  // namespace
