// Alignment entries placed in the scene: each as its surface or, without one, its
// structure, with the fit's translation taken out of the matrix.

#include "headless_viewer.hpp"

#include "alignment/pocket_alignment.hpp"
#include "molecule/atom_list.hpp"
#include "molecule/pdb_parser.hpp"
#include "surface/surface_file_reader.hpp"
#include "viewer/alignment_import.hpp"

#include <array>
#include <cmath>

namespace {

using Transform = std::array<double, 16>;

class AlignmentImport : public HeadlessViewer {
protected:
    // The alignment files name bare file names: the scratch folder links the data files.
    void SetUp() override
    {
        HeadlessViewer::SetUp();
        for (const char* name : {"hiv_A.pdb", "hiv_B.pdb", "hiv_A_pocket.QELM", "hiv_B_pocket.QELM", "hiv.aln"})
            std::filesystem::create_symlink(std::filesystem::path(PV_TEST_DATA) / name, name);
    }

    // Reads the alignment quietly, then returns what the import prints.
    std::string import(const std::string& path)
    {
        testing::internal::CaptureStdout();
        alignment_ = std::make_unique<PocketAlignment>(path);
        testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        importAlignment(*alignment_);
        return testing::internal::GetCapturedStdout();
    }

    const Transform& transform(int entry) const { return *idTableGetAs<Transform>(alignment_->transforms, entry); }

    int count(std::string_view label) const
    {
        int n = 0;
        for (const controls::Control* control : controlsWindow->controls())
            n += control->label() == label;
        return n;
    }

    std::unique_ptr<PocketAlignment> alignment_;
};

// M p, with M taken as the alignment computed it (doubles).
std::array<double, 3> apply(const Transform& m, const double* p)
{
    std::array<double, 3> out{};
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    return out;
}

} // namespace

TEST_F(AlignmentImport, SurfacesTakeTheFitAndLeaveTheCentreAlone)
{
    EXPECT_EQ(import("hiv.aln"),
              "New QELM [hiv_A_pocket.QELM    RMSD: 0.000000] file imported from Alignment File! (numQelms: 0)\n"
              "New QELM [hiv_B_pocket.QELM    RMSD: 0.206539] file imported from Alignment File! (numQelms: 1)\n");
    ASSERT_EQ(sceneSurfaces.size(), 2);
    EXPECT_EQ(sceneStructures.size(), 0);
    EXPECT_EQ(idTableGet(sceneSurfaces, 1), idTableGet(alignment_->surfaces, 1));
    EXPECT_EQ(sceneCenter[0] + sceneCenter[1] + sceneCenter[2], 0);
    EXPECT_EQ(objectPanelTitles(),
              (std::vector<std::string>{"hiv_A_pocket.QELM    RMSD: 0.000000", "hiv_B_pocket.QELM    RMSD: 0.206539"}));
    EXPECT_EQ(count("trans"), 2);

    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        const Transform& m = transform(entry);
        const float* rotation = surfaceRotations.get(entry);
        const float* translation = surfaceTranslations.get(entry);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(rotation[k], static_cast<float>(m[k])) << k;
        EXPECT_EQ(rotation[12], 0);
        EXPECT_EQ(rotation[13], 0);
        EXPECT_EQ(rotation[14], 0);
        EXPECT_EQ(rotation[15], 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(translation[k], static_cast<float>(m[12 + k])) << k;
    }
    EXPECT_NE(surfaceTranslations.get(1)[2], 0);  // the fit does move entry 1
}

TEST_F(AlignmentImport, AnEntryWithoutItsSurfaceShowsItsStructureAndMovesTheCentre)
{
    writeFile("mixed.aln",
              "POCKETPDB hiv_A.pdb\nPOCKETQELM hiv_A_pocket.QELM\nPOCKETAA {8,23,25,27,28,29,30,32}\n\n"
              "POCKETPDB hiv_B.pdb\nPOCKETQELM missing.QELM\nPOCKETAA {8,23,25,27,28,29,30,32}\n\n"
              "POCKETPDB hiv_B.pdb\nPOCKETQELM hiv_B_pocket.QELM\nPOCKETAA {8,23,25,27,28,29,30,32}\n");
    const std::string printed = import("mixed.aln");
    const std::string rmsd = idTableGetAs<std::string>(alignment_->labels, 1)->substr(9);
    EXPECT_EQ(printed,
              "New QELM [hiv_A_pocket.QELM    RMSD: 0.000000] file imported from Alignment File! (numQelms: 0)\n"
              "New AtomList [hiv_B.pdb" + rmsd + "] imported from Alignment File!\n"
              "New QELM [hiv_B_pocket.QELM" + rmsd + "] file imported from Alignment File! (numQelms: 1)\n");
    EXPECT_EQ(rmsd.substr(0, 10), "    RMSD: ");
    ASSERT_EQ(sceneStructures.size(), 1);
    EXPECT_EQ(sceneSurfaces.size(), 2);
    // One surface was in the scene: the structure's own centroid, before its fit, counts half.
    const std::array<double, 3> centroid = idTableGetAs<AtomList>(alignment_->structures, 1)->centroid();
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(sceneCenter[k], centroid[k] / 2);
    // The structure's panel holds "draw " alone.
    EXPECT_EQ(count("draw "), 3);
    EXPECT_EQ(count("trans"), 2);

    // Export writes the structure where the fit puts it.
    enter("output header", "out");
    const std::unique_ptr<AtomList> written = pdbParser("out.pdb").takeAtomList();
    const AtomList& source = *idTableGetAs<AtomList>(alignment_->structures, 1);
    ASSERT_EQ(written->numAtoms, source.numAtoms);
    for (int k = 0; k < source.numAtoms; k += 37) {
        const std::array<double, 3> placed = apply(transform(1), source.atoms[static_cast<std::size_t>(k)].coord.data());
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(written->atoms[static_cast<std::size_t>(k)].coord[c], placed[c], 0.0005 + 1e-5) << k;
    }
}

TEST_F(AlignmentImport, ExportWritesTheSurfacesAtTheirSuperposedPositions)
{
    import("hiv.aln");
    EXPECT_EQ(enter("output header", "out"),
              "Making new Qelm\nOutputted file: [out-0.QELM]\nMaking new Qelm\nOutputted file: [out-1.QELM]\n");
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        const SurfaceObject& source = *idTableGetAs<SurfaceObject>(alignment_->surfaces, entry);
        const std::unique_ptr<SurfaceObject> written = readSurfaceFile("out-" + std::to_string(entry) + ".QELM");
        ASSERT_TRUE(written);
        ASSERT_EQ(written->numPoints, source.numPoints);
        double worst = 0;
        for (std::size_t i = 0; i < source.points.size(); i += 3) {
            const std::array<double, 3> placed = apply(transform(entry), &source.points[i]);
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(written->points[i + static_cast<std::size_t>(c)] - placed[c]));
        }
        // The viewer keeps the fit in floats: a few millionths at these distances.
        EXPECT_LT(worst, 2e-5);
    }
}
