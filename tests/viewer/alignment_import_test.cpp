// Alignment entries placed in the scene: each as its surface or, without one, its
// structure, with the fit's translation taken out of the matrix.

#include "headless_viewer.hpp"

#include "alignment/pocket_alignment.hpp"
#include "alignment/pocket_atoms.hpp"
#include "molecule/atom_list.hpp"
#include "molecule/pdb_parser.hpp"
#include "surface/surface_file_reader.hpp"
#include "viewer/alignment_import.hpp"
#include "viewer/scene_export.hpp"

#include <gemmi/pdb.hpp>

#include <array>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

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

    const Transform& transform(int entry) const { return *alignment_->transforms.get(entry); }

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
              "Fitted 0 residue pairs: this entry is the reference.\n"
              "New QELM [hiv_B_pocket.QELM    RMSD: 0.206539] file imported from Alignment File! (numQelms: 1)\n"
              "Fitted 16 residue pairs onto the reference, each residue by its first atom: N (32 residues).\n");
    ASSERT_EQ(sceneSurfaces.size(), 2);
    EXPECT_EQ(sceneStructures.size(), 0);
    EXPECT_EQ(idTableGet(sceneSurfaces, 1), idTableGet(alignment_->surfaces, 1));
    EXPECT_EQ(sceneCenter[0] + sceneCenter[1] + sceneCenter[2], 0);
    EXPECT_EQ(objectPanelTitles(),
              (std::vector<std::string>{"hiv_A_pocket.QELM    RMSD: 0.000000", "hiv_B_pocket.QELM    RMSD: 0.206539"}));
    EXPECT_EQ(count("trans"), 2);
    // Each entry's pocket residues wait behind its "residues" box, off at start.
    EXPECT_EQ(count("residues"), 2);
    ASSERT_EQ(scenePockets.size(), 2);
    EXPECT_EQ(*pocketDrawFlags.get(0) + *pocketDrawFlags.get(1), 0);
    driver_->click("residues", 1);
    EXPECT_EQ(*pocketDrawFlags.get(1), 1);
    EXPECT_EQ(pocketRotations.get(1), surfaceRotations.get(1));
    EXPECT_EQ(pocketTranslations.get(1), surfaceTranslations.get(1));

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
    const std::string rmsd = alignment_->labels.get(1)->substr(9);
    const std::string fitted = "Fitted 8 residue pairs onto the reference, each residue by its first atom: N (16 residues).\n";
    EXPECT_EQ(printed,
              "New QELM [hiv_A_pocket.QELM    RMSD: 0.000000] file imported from Alignment File! (numQelms: 0)\n"
              "Fitted 0 residue pairs: this entry is the reference.\n"
              "New AtomList [hiv_B.pdb" + rmsd + "] imported from Alignment File!\n" + fitted +
              "New QELM [hiv_B_pocket.QELM" + rmsd + "] file imported from Alignment File! (numQelms: 1)\n" + fitted);
    EXPECT_EQ(rmsd.substr(0, 10), "    RMSD: ");
    ASSERT_EQ(sceneStructures.size(), 1);
    EXPECT_EQ(sceneSurfaces.size(), 2);
    // One surface was in the scene: the structure's own centroid, before its fit, counts half.
    const std::array<double, 3> centroid = alignment_->structures.get(1)->centroid();
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(sceneCenter[k], centroid[k] / 2);
    // The structure's panel holds "draw " and "residues".
    EXPECT_EQ(count("draw "), 3);
    EXPECT_EQ(count("residues"), 3);
    EXPECT_EQ(count("trans"), 2);

    // Export writes the structure where the fit puts it.
    enter("output header", "out");
    const std::unique_ptr<AtomList> written = pdbParser("out.pdb").takeAtomList();
    const AtomList& source = *alignment_->structures.get(1);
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
              "Making new Qelm\nOutputted file: [out-0.QELM]\nMaking new Qelm\nOutputted file: [out-1.QELM]\n"
              "Output PDB file [out-pocket.pdb] generated successfully!\n"
              "Output PDB file [out-0.pdb] generated successfully!\n"
              "Output PDB file [out-1.pdb] generated successfully!\n");
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        const SurfaceObject& source = *alignment_->surfaces.get(entry);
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

// The residues an entry shows sit on the reference's after the fit: their first atoms,
// which the fit pairs, lie at the RMSD, and the other atoms of the paired residues
// close by. On the bundled alignments: HIV-1 protease chains and lac repressor NMR models.
TEST_F(AlignmentImport, ShownResiduesCoincideWithTheReferencesAfterTheFit)
{
    for (int model = 1; model <= 3; ++model)
        for (const std::string suffix : {".pdb", "_site.QELM"}) {
            const std::string name = "lacHP_1lcd_model" + std::to_string(model) + suffix;
            std::filesystem::create_symlink(std::filesystem::path(PV_TEST_DATA) / name, name);
        }
    std::filesystem::create_symlink(std::filesystem::path(PV_TEST_DATA) / "lacHP_1lcd_models.aln", "lac.aln");
    for (const std::string file : {"hiv.aln", "lac.aln"}) {
        SCOPED_TRACE(file);
        const int first = scenePockets.size();
        import(file);
        const PocketAtoms& ref = *scenePockets.get(first);
        for (int entry = 1; entry < alignment_->numEntries; ++entry) {
            SCOPED_TRACE(entry);
            const PocketAtoms& pocket = *scenePockets.get(first + entry);
            double firstSquares = 0, allSquares = 0;
            int pairs = 0, atoms = 0;
            for (std::size_t i = 0; i < pocket.ligandStart; ++i) {
                const PdbAtom& atom = pocket.atoms[i];
                // The same atom of the reference's residue with the same number.
                const auto match = std::find_if(ref.atoms.begin(), ref.atoms.begin() + static_cast<std::ptrdiff_t>(ref.ligandStart),
                                                [&](const PdbAtom& r) { return r.resNum == atom.resNum && r.atomName == atom.atomName; });
                if (match == ref.atoms.begin() + static_cast<std::ptrdiff_t>(ref.ligandStart))
                    continue;
                const std::array<double, 3> placed =
                    placePoint(pocketRotations.get(first + entry), pocketTranslations.get(first + entry), atom.coord.data());
                double squared = 0;
                for (int c = 0; c < 3; ++c)
                    squared += (placed[c] - match->coord[c]) * (placed[c] - match->coord[c]);
                const bool firstAtom = i == 0 || pocket.atoms[i - 1].resNum != atom.resNum;
                firstSquares += firstAtom ? squared : 0;
                pairs += firstAtom ? 1 : 0;
                allSquares += squared;
                ++atoms;
            }
            const double rmsd = *alignment_->rmsds.get(entry);
            ASSERT_GT(pairs, 0);
            EXPECT_NEAR(std::sqrt(firstSquares / pairs), rmsd, 1e-4);
            EXPECT_GT(atoms, 5 * pairs);
            // Side chains move between chains and models (0.88 A for HIV-1 protease); a
            // pocket drawn elsewhere would be many Angstrom away.
            EXPECT_LT(std::sqrt(allSquares / atoms), 1.5) << "all matching atoms";
        }
    }
}

// NAME-pocket.pdb read with gemmi: one model per entry, with the elements, residue
// names, chains and the fitted coordinates computed here from the alignment itself.
TEST_F(AlignmentImport, PocketExportReadsBackInGemmiAsComputed)
{
    import("hiv.aln");
    enter("output header", "out");
    std::ifstream in("out-pocket.pdb");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const gemmi::Structure written = gemmi::read_pdb_from_memory(text.data(), text.size(), "out-pocket.pdb");
    ASSERT_EQ(written.models.size(), 2u);
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        const PocketAtoms& pocket = *alignment_->pocketAtoms.get(entry);
        std::vector<gemmi::const_CRA> read;
        for (const auto cra : written.models[static_cast<std::size_t>(entry)].all())
            read.push_back(cra);
        ASSERT_EQ(read.size(), pocket.atoms.size());
        // The inhibitor's records are in hiv_A.pdb alone.
        EXPECT_EQ(pocket.atoms.size() - pocket.ligandStart, entry == 0 ? 35u : 0u);
        for (std::size_t i = 0; i < read.size(); ++i) {
            const PdbAtom& atom = pocket.atoms[i];
            const std::array<double, 3> fitted = apply(transform(entry), atom.coord.data());
            EXPECT_EQ(read[i].atom->element.name(), gemmi::Element(atom.element.str()).name()) << i;
            EXPECT_EQ(read[i].residue->name, atom.resName.str()) << i;
            EXPECT_EQ(read[i].chain->name, atom.chainId.str()) << i;
            EXPECT_EQ(read[i].residue->het_flag, i < pocket.ligandStart ? 'A' : 'H') << i;
            EXPECT_NEAR(read[i].atom->pos.x, fitted[0], 0.001) << i;
            EXPECT_NEAR(read[i].atom->pos.y, fitted[1], 0.001) << i;
            EXPECT_NEAR(read[i].atom->pos.z, fitted[2], 0.001) << i;
        }
        EXPECT_EQ(read.front().atom->element.name(), std::string("N"));
    }
}
