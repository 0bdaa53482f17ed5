/*
 * Checks how an alignment file becomes a PocketAlignment: the keyword lines are read, each entry
 * gets its structure, surface and residue list, and the later entries are fitted onto entry 0. The
 * tests either use alignment files from the data folder or write small ones into a scratch folder,
 * construct the alignment and look the results up in tables keyed by entry index. Relative names
 * depend on the working directory, which a guard object switches and puts back. Printed text and
 * reports are largely compared word for word, so a changed message or a changed reading order
 * fails here.
 */
#include "alignment/pocket_alignment.hpp"

#include "alignment/pocket_atoms.hpp"
#include "alignment/pocket_residue.hpp"
#include "alignment/superposition.hpp"
#include "molecule/atom_list.hpp"
#include "molecule/ca_list.hpp"
#include "surface/surface_object.hpp"
#include "tests/support/captured_call.hpp"
#include "tests/support/temp_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The paths below are built as kData + "/" + name, so the build has to define PV_TEST_DATA as a
// string without a trailing slash.
const std::string kData = PV_TEST_DATA;

// Runs the body with the working directory set to dir, as the program is run
// from the folder of its alignment files.
class InDirectory {
public:
    // The member initialiser stores the old directory before the body changes it. Swapping the two
    // would make the destructor "restore" the new directory.
    explicit InDirectory(const std::string& dir) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    // Runs on an early return too, so a failing ASSERT inside the scope does not leave later tests
    // in the wrong directory.
    ~InDirectory() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

// The three keywords must come in this order, because the reader rejects any other. An entry takes
// exactly three lines, and the line numbers expected in the error messages further down count on
// that.
std::string entry(const std::string& pdb, const std::string& qelm, const std::string& residues)
{
    return "POCKETPDB " + pdb + "\nPOCKETQELM " + qelm + "\nPOCKETAA " + residues + "\n";
}

// Drops the chain and the insertion code, so it suits lists of plain numbers, where the number
// alone identifies the residue.
std::vector<int> numbersOf(const std::vector<PocketResidue>& residues)
{
    std::vector<int> numbers;
    for (const PocketResidue& residue : residues)
        numbers.push_back(residue.resNum);
    return numbers;
}

// Expected once for each entry that names none.QELM as its surface. The name must stay absent from
// the data folder and the scratch folders, since names are tried in both places.
const std::string kNoSurfaceWarning =
    "WARNING: Surface file [none.QELM] of the alignment could not be read; the entry shows its structure instead.\n";

// Transforms are stored column by column: elements 12 to 14 hold the translation and element 15 is
// 1.
const Transform kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// rmsd_proper and transform_column_major from tests/data/expected.json.
struct ExpectedFit {
    // Carries the RMSD rounded to six decimals, as in 0.206539 for 0.206539110759914, while rmsd
    // below keeps the full value for the numeric comparison.
    std::string label;
    double rmsd;
    Transform transform;
};

// Entry 0 of each file is the reference, so its expected fit is the identity with RMSD 0. The
// other entries are compared with numbers computed outside the program.
TEST(PocketAlignment, RealAlignmentsMatchTheIndependentFits)
{
    struct Case {
        std::string file;
        std::vector<ExpectedFit> fits;
    };
    const std::vector<Case> cases = {
        {"hiv.aln",
         {{"hiv_A_pocket.QELM    RMSD: 0.000000", 0.0, kIdentity},
          {"hiv_B_pocket.QELM    RMSD: 0.206539", 0.206539110759914,
           {-0.49297720907082676, 0.8700399869892177, -0.001972910677091322, 0.0, 0.869995085194707,
            0.49297283679472986, 0.009291604792032324, 0.0, 0.009056659085597163, 0.002864126805567635,
            -0.9999548858342804, 0.0, -0.32944051692790577, 0.05000659558748666, 17.41841158297847, 1.0}}}},
        {"lacHP_1lcd_models.aln",
         {{"lacHP_1lcd_model1_site.QELM    RMSD: 0.000000", 0.0, kIdentity},
          {"lacHP_1lcd_model2_site.QELM    RMSD: 0.467403", 0.46740321583462313,
           {0.985598131375717, 0.14585930499095814, -0.08556510139215262, 0.0, -0.14056861509025348,
            0.9879393660025038, 0.06493283879654627, 0.0, 0.09400419075925706, -0.05196991678004512,
            0.9942144335451842, 0.0, 1.387433581389537, -2.020006446424233, -0.24002871581693697, 1.0}},
          {"lacHP_1lcd_model3_site.QELM    RMSD: 0.568521", 0.5685212365145513,
           {0.9835013440133289, 0.16041778204734997, -0.08361364438286435, 0.0, -0.1637197274825989,
            0.9859135118080021, -0.03421108106208515, 0.0, 0.0769477560231532, 0.04733584727689888,
            0.9959108195042261, 0.0, 3.7507694654529278, -4.492523495029474, 2.1706773175985923, 1.0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The labels are expected to hold bare file names, which works because the names in the
        // alignment file open as written from this directory. The guard is declared before the
        // alignment, so the directory is already switched when the constructor runs.
        const InDirectory here(kData);
        const PocketAlignment alignment(c.file);
        // Has to stop the test on a mismatch, because the loop below indexes c.fits with the entry
        // number.
        ASSERT_EQ(alignment.numEntries, static_cast<int>(c.fits.size()));
        for (int e = 0; e < alignment.numEntries; ++e) {
            SCOPED_TRACE("entry " + std::to_string(e));
            const ExpectedFit& fit = c.fits[static_cast<std::size_t>(e)];
            EXPECT_EQ(*alignment.labels.get(e), fit.label);
            EXPECT_NEAR(*alignment.rmsds.get(e), fit.rmsd, 1e-5);
            const Transform& t = *alignment.transforms.get(e);
            // A wrong storage order would fail here: a transposed matrix swaps, for example, the
            // translation 17.418 in element 14 with the 0 in element 11.
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR(t[i], fit.transform[i], 1e-6) << "element " << i;
            // Exact equality, stricter than the tolerance above: the reference keeps its
            // coordinates without rounding noise.
            if (e == 0) {
                EXPECT_EQ(t, kIdentity);
            }
            // Both files name surfaces that can be read, so a null here would mean that the entry
            // fell back to its structure.
            EXPECT_NE(alignment.surfaces.get(e), nullptr);
            const AtomList& structure = *alignment.structures.get(e);
            // Counting zeros and comparing with numAtoms shows that no atom is left selected once
            // construction is done.
            EXPECT_EQ(std::count(structure.selected.begin(), structure.selected.end(), 0), structure.numAtoms);
            // Every atom is in a residue of the residue view.
            const caList& residues = *alignment.residueLists.get(e);
            int atomsInResidues = 0;
            for (const aminoAcid& residue : residues.residues)
                atomsInResidues += residue.numAtoms;
            EXPECT_EQ(atomsInResidues, structure.numAtoms);
            // Together with the sum above, this shows that the residue view neither loses an atom
            // nor sets one aside as belonging to no residue.
            EXPECT_EQ(residues.otherAtoms.numAtoms, 0);
        }
    }
}

TEST(PocketAlignment, HivEntriesHoldTheirStructuresAndPocketResidues)
{
    const InDirectory here(kData);
    const PocketAlignment alignment("hiv.aln");
    // Compared as a vector, so the residues must also keep the order of the POCKETAA list.
    const std::vector<int> site = {8, 23, 25, 27, 28, 29, 30, 32, 47, 48, 49, 50, 80, 81, 82, 84};
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(alignment.structures.get(e)->numAtoms, 758);
        EXPECT_EQ(alignment.residueLists.get(e)->numResidues, 99);
        EXPECT_EQ(numbersOf(*alignment.pocketResidues.get(e)), site);
    }
    // Both chains have 758 atoms and 99 residues, so those counts cannot reveal swapped entries.
    // The surfaces differ in size and can.
    EXPECT_EQ(alignment.surfaces.get(0)->numPoints, 7108);
    EXPECT_EQ(alignment.surfaces.get(1)->numPoints, 6916);
}

TEST(PocketAlignment, EntriesWithoutASurfaceKeepTheirPdbLabelWhole)
{
    const ScratchDir folder;
    // A path far longer than a label of 100 characters.
    std::string longPath = kData + "/";
    // Each "./" lengthens the path by two characters, 80 in total, and still leads to the same
    // file.
    for (int i = 0; i < 40; ++i)
        longPath += "./";
    longPath += "hiv_A.pdb";
    // The leading comment line also shows that lines starting with # are skipped between entries.
    const std::string single = folder.write("single.aln", "# one pocket\n" + entry(longPath, "none.QELM", "{8,25}"));
    // Comments and blank lines alone are valid input: the result is an alignment with zero
    // entries, not an error.
    const std::string empty = folder.write("empty.aln", "# nothing\n\n#\n");

    const PocketAlignment one(single);
    ASSERT_EQ(one.numEntries, 1);
    EXPECT_EQ(*one.labels.get(0), longPath + "    RMSD: 0.000000");
    // A null surface is a stored value here. The next check makes sure that key 0 is present, so
    // that "entry without a surface" is not confused with "no such entry".
    EXPECT_EQ(one.surfaces.get(0), nullptr);
    EXPECT_TRUE(idTableContains(one.surfaces, 0));
    EXPECT_EQ(*one.transforms.get(0), kIdentity);
    EXPECT_EQ(*one.rmsds.get(0), 0.0);

    const PocketAlignment none(empty);
    EXPECT_EQ(none.numEntries, 0);
    EXPECT_EQ(none.labels.size(), 0);
}

// Covers three kinds of surface path in one file: readable, absent, and present but not a file.
// Neither of the last two may end the run or disturb the entry before it.
TEST(PocketAlignment, ASurfaceFileThatCannotBeReadIsNamedAndTheEntryKeepsItsStructure)
{
    const ScratchDir folder;
    // The path exists but is a directory, so testing for existence alone would not be enough to
    // reject it.
    std::filesystem::create_directory(folder.pathOf("folder.QELM"));
    const std::string site = "{8,23,25,27,28,29,30,32}";
    const std::string aln = folder.write(
        "gaps.aln", entry(kData + "/hiv_A.pdb", kData + "/hiv_A_pocket.QELM", site) +
                        entry(kData + "/hiv_B.pdb", "none.QELM", site) +
                        entry(kData + "/hiv_B.pdb", folder.pathOf("folder.QELM"), site));
    // The alignment lives only inside the captured call, so its tables have to be checked in the
    // body, and the text printed meanwhile is compared afterwards.
    const CapturedCall call = captureCall([&] {
        const PocketAlignment alignment(aln);
        EXPECT_NE(alignment.surfaces.get(0), nullptr);
        for (int e = 1; e < 3; ++e) {
            EXPECT_EQ(alignment.surfaces.get(e), nullptr) << e;
            // The 20 characters after kData are the 10 of "/hiv_B.pdb" and the 10 of "    RMSD: ".
            // The number itself is left out of the comparison.
            EXPECT_EQ(alignment.labels.get(e)->substr(0, kData.size() + 20), kData + "/hiv_B.pdb    RMSD: ") << e;
        }
    });
    EXPECT_FALSE(call.failed);
    // The messages follow the order of the entries: two lines from reading the first surface, then
    // one warning for each of the other two.
    EXPECT_EQ(call.output, "Parsing Surface Geometry File: [" + kData + "/hiv_A_pocket.QELM]\nPARSING COLORS\n" +
                               kNoSurfaceWarning +
                               "WARNING: Surface file [" + folder.pathOf("folder.QELM") +
                               "] of the alignment could not be read; the entry shows its structure instead.\n");
}

TEST(PocketAlignment, AStructureGivesTheSameFitInEveryFormat)
{
    const ScratchDir folder;
    const std::string site = "{8,23,25,27,28,29,30,32,47,48,49,50,80,81,82,84}";
    std::string text;
    // Gives entries 0 to 4: chain A as the reference, then chain B in four formats. The loop over
    // entries 1 to 4 below relies on this order.
    for (const std::string name : {"hiv_A.pdb", "hiv_B.pdb", "hiv_B.pdb.gz", "hiv_B.cif", "hiv_B.cif.gz"})
        text += entry(kData + "/" + name, "none.QELM", site);
    // Becomes entry 5, chain A in the other format, which must land on the reference.
    text += entry(kData + "/hiv_A.cif", "none.QELM", site);
    const PocketAlignment alignment(folder.write("formats.aln", text));
    ASSERT_EQ(alignment.numEntries, 6);
    // The fit from the plain PDB file is the yardstick for the others. The tolerance of 1e-9 is
    // far tighter than the one used for the stored RMSD, because the formats should yield the same
    // coordinates.
    const Transform& pdbFit = *alignment.transforms.get(1);
    for (int e = 1; e < 5; ++e) {
        SCOPED_TRACE("entry " + std::to_string(e));
        EXPECT_NEAR(*alignment.rmsds.get(e), 0.206539110759914, 1e-6);
        const Transform& t = *alignment.transforms.get(e);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(t[i], pdbFit[i], 1e-9) << "element " << i;
    }
    // hiv_A.cif onto hiv_A.pdb: the same atoms.
    EXPECT_NEAR(*alignment.rmsds.get(5), 0.0, 1e-6);
}

TEST(PocketAlignment, PathsThatDoNotOpenAreTriedBesideTheAlignmentFile)
{
    const ScratchDir folder;
    for (const std::string name : {"hiv_A.pdb", "hiv_A_pocket.QELM"})
        std::filesystem::copy_file(kData + "/" + name, folder.pathOf(name));
    // A decoy: the folder's hiv_B.pdb is chain A again, which would fit with RMSD 0.
    std::filesystem::copy_file(kData + "/hiv_A.pdb", folder.pathOf("hiv_B.pdb"));
    const std::string site = "{8,23,25,27,28,29,30,32,47,48,49,50,80,81,82,84}";
    // The entries give bare names, so where they are found depends on the working directory first
    // and on the folder of the alignment file second.
    const std::string aln =
        folder.write("hiv.aln", entry("hiv_A.pdb", "hiv_A_pocket.QELM", site) + entry("hiv_B.pdb", "none.QELM", site));
    {
        // Nothing opens from here: every path is the folder's.
        const InDirectory elsewhere(std::filesystem::temp_directory_path().string());
        const PocketAlignment alignment(aln);
        // When the fallback was used, the label shows the path that was opened and not the name as
        // written.
        EXPECT_EQ(*alignment.labels.get(0), folder.pathOf("hiv_A_pocket.QELM") + "    RMSD: 0.000000");
        // RMSD 0 proves that the decoy was read, because the real chain B gives 0.206539.
        EXPECT_EQ(*alignment.labels.get(1), folder.pathOf("hiv_B.pdb") + "    RMSD: 0.000000");
        EXPECT_EQ(alignment.structures.get(0)->fileName, folder.pathOf("hiv_A.pdb"));
    }
    {
        // hiv_B.pdb opens as written from the data folder: that one stays first.
        const InDirectory here(kData);
        const PocketAlignment alignment(aln);
        // Here the names open from the working directory, so they stay as written although the
        // alignment file lies in another folder that has files of the same names.
        EXPECT_EQ(*alignment.labels.get(0), "hiv_A_pocket.QELM    RMSD: 0.000000");
        EXPECT_EQ(*alignment.labels.get(1), "hiv_B.pdb    RMSD: 0.206539");
    }
}

// Both chains of 1HPV in one file, chain A first.
std::string wholeHiv(const ScratchDir& folder)
{
    std::string text;
    // The order matters: a plain residue number goes to the last chain in the file that has it,
    // which the test below expects to be chain B.
    for (const std::string name : {"hiv_A.pdb", "hiv_B.pdb"}) {
        // Only ATOM and HETATM lines are copied, so no closing record of the first file ends up
        // between the two chains.
        std::ifstream in(kData + "/" + name);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("ATOM") || line.starts_with("HETATM"))
                text += line + "\n";
    }
    return folder.write("1hpv.pdb", text);
}

// Has no braces, so that it can be wrapped for a plain list or split up by chainSite.
const std::string kSite = "8,23,25,27,28,29,30,32,47,48,49,50,80,81,82,84";

// Puts the chain before each number of kSite: chainSite("A") gives "{A:8,A:23,...,A:84}".
std::string chainSite(const std::string& chain)
{
    std::string list = "{";
    for (std::string_view rest = kSite; !rest.empty();) {
        // For the last number find returns npos, and min turns that into the length of the rest,
        // so the number is taken whole.
        const std::size_t comma = std::min(rest.find(','), rest.size());
        // A size above 1 means that something already follows the opening brace, so only then is a
        // comma needed.
        list += (list.size() > 1 ? "," : "") + chain + ":" + std::string(rest.substr(0, comma));
        // Removing more than the view holds is undefined. For the final "84" comma is 2, comma + 1
        // is 3, and min limits the step to 2, which empties the view and ends the loop.
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return list + "}";
}

TEST(PocketAlignment, ChainsNameTheResidueMeantAndPlainNumbersInSeveralChainsAreReported)
{
    const ScratchDir folder;
    const std::string whole = wholeHiv(folder);
    // Entry 0 is chain A of the whole file and serves as the reference. Entries 1 to 3 reach chain
    // B in three ways: by chain name, from its own file, and by plain numbers that both chains
    // carry.
    const PocketAlignment alignment(folder.write(
        "chains.aln", entry(whole, "none.QELM", chainSite("A")) + entry(whole, "none.QELM", chainSite("B")) +
                          entry(kData + "/hiv_B.pdb", "none.QELM", "{" + kSite + "}") +
                          entry(whole, "none.QELM", "{" + kSite + "}")));
    ASSERT_EQ(alignment.numEntries, 4);
    // Chain B of the whole file and the file of chain B alone fit as hiv.aln does.
    EXPECT_NEAR(*alignment.rmsds.get(1), 0.206539110759914, 1e-6);
    EXPECT_NEAR(*alignment.rmsds.get(2), 0.206539110759914, 1e-6);
    // Plain numbers in the whole file: chain B is used, as always, and each number is reported.
    EXPECT_NEAR(*alignment.rmsds.get(3), 0.206539110759914, 1e-6);
    const std::string& report = *alignment.fitReports.get(3);
    // Cuts out the first line with its newline. The warnings about chains stand ahead of the line
    // that describes the fit.
    EXPECT_EQ(report.substr(0, report.find('\n') + 1),
              "WARNING: Residue 8 of [" + whole + "] occurs in chains A and B; chain B, the last in the file, is used.\n");
    // One warning for each of the 16 numbers in kSite, plus the line about the fitted pairs.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 17);

    EXPECT_EQ(*alignment.fitReports.get(0), "Fitted 0 residue pairs: this entry is the reference.\n");
    // The whole report is compared, so these two entries must come without a warning. The 32
    // residues are both sides of the 16 pairs.
    for (int e = 1; e < 3; ++e)
        EXPECT_EQ(*alignment.fitReports.get(e),
                  "Fitted 16 residue pairs onto the reference, each residue by its first atom: N (32 residues).\n");
    // The pocket shown: the 16 residues of chain A and the inhibitor beside them.
    const PocketAtoms& pocket = *alignment.pocketAtoms.get(0);
    // The atoms before ligandStart belong to the listed residues and those from it onwards to
    // ligands, so the difference is the number of ligand atoms.
    EXPECT_EQ(pocket.atoms.size() - pocket.ligandStart, 35u);
    for (std::size_t i = 0; i < pocket.ligandStart; ++i)
        EXPECT_EQ(pocket.atoms[i].chainId, "A");
}

// Chain B of 1HPV with residue 25 renamed ASP -> ASN and the N of GLY 27 left out.
std::string alteredHivB(const ScratchDir& folder)
{
    std::string text;
    std::ifstream in(kData + "/hiv_B.pdb");
    for (std::string line; std::getline(in, line);) {
        // Without this line the residue starts with its CA. As fits take the first atom of each
        // residue, N is then paired with CA, which the "unlike pairs" case expects to be reported.
        if (line.starts_with("ATOM    966  N   GLY B  27"))
            continue;
        // Nine characters from index 17 cover residue name, chain and number in a PDB record. The
        // ATOM test comes first because substr throws on a line shorter than 17. The new name has
        // three letters as well, so the columns after it do not shift.
        if (line.starts_with("ATOM") && line.substr(17, 9) == "ASP B  25")
            line.replace(17, 3, "ASN");
        text += line + "\n";
    }
    return folder.write("altered_B.pdb", text);
}

// The reference is chain A in each case. What varies is the residue lists and the second
// structure, and with them the ending of the label and the warnings in the report of entry 1.
TEST(PocketAlignment, FitsSayWhenTheyAreLessThanTheyLook)
{
    const ScratchDir folder;
    const std::string pdbA = kData + "/hiv_A.pdb";
    const std::string pdbB = kData + "/hiv_B.pdb";
    const std::string altered = alteredHivB(folder);
    struct Case {
        std::string name;
        std::string refList;
        std::string entryPdb;
        std::string entryList;
        // Empty means that the label must carry no pair count, which holds for the cases with
        // three or more pairs.
        std::string labelEnd;
        // The complete list in report order, so an unexpected warning fails the case as much as a
        // missing one.
        std::vector<std::string> warnings;
    };
    // In "unpaired residues" the numbers 8, 23 and 25 pair up. Residue 29 is left over in the
    // reference, 30 and 32 in the entry, and the reference's leftovers are reported first.
    const std::vector<Case> cases = {
        {"one pair", "{25}", pdbB, "{25}", "RMSD: 0.000000 (1 pair)",
         {"WARNING: One residue pair cannot fix a rotation: the fit only moves one atom onto the other, and its RMSD "
          "of 0 says nothing."}},
        {"two pairs", "{25,27}", pdbB, "{27,25}", " (2 pairs)",
         {"WARNING: Two residue pairs leave the rotation about the axis through them free: the fit is not fixed and "
          "its RMSD says little."}},
        {"unpaired residues", "{8,23,25,29}", pdbB, "{8,23,25,30,32}", "",
         {"WARNING: Residue 29 of the pocket of [" + pdbA + "] has no partner in the pocket of [" + pdbB +
              "] and is not fitted.",
          "WARNING: Residue 30 of the pocket of [" + pdbB + "] has no partner in the pocket of [" + pdbA +
              "] and is not fitted.",
          "WARNING: Residue 32 of the pocket of [" + pdbB + "] has no partner in the pocket of [" + pdbA +
              "] and is not fitted."}},
        {"unlike pairs", "{8,23,25,27}", altered, "{8,23,25,27}", "",
         {"WARNING: Paired residues differ: ASP 25 of [" + pdbA + "] ~ ASN 25 of [" + altered + "].",
          "WARNING: Paired first atoms differ: N of GLY 27 ~ CA of GLY 27 of [" + altered +
              "]: a residue lacks atoms."}},
        {"a sound fit", "{8,23,25,27}", pdbB, "{8,23,25,27}", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the surface warnings out of the test log. Each capture has to be ended before the
        // next case starts one, since GoogleTest allows one capture of stdout at a time.
        CaptureStdout();
        const PocketAlignment alignment(folder.write(
            "fit.aln", entry(pdbA, "none.QELM", c.refList) + entry(c.entryPdb, "none.QELM", c.entryList)));
        GetCapturedStdout();
        const std::string& label = *alignment.labels.get(1);
        if (c.labelEnd.empty()) {
            // The label begins with the path of the structure, so this check needs data and
            // scratch paths without an opening parenthesis.
            EXPECT_EQ(label.find('('), std::string::npos) << label;
        } else {
            EXPECT_TRUE(label.ends_with(c.labelEnd)) << label;
        }
        // The pairs line first, then the warnings.
        std::vector<std::string> lines;
        std::istringstream report(*alignment.fitReports.get(1));
        for (std::string line; std::getline(report, line);)
            lines.push_back(line);
        // Must stop the test on an empty report: front() and begin() + 1 below need at least one
        // line.
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.front().starts_with("Fitted ")) << lines.front();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.warnings);
    }
}

TEST(PocketAlignment, InputErrorsPrintTheirMessageAndExitWithStatusOne)
{
    const ScratchDir folder;
    const std::string pdbA = kData + "/hiv_A.pdb";
    const std::string pdbB = kData + "/hiv_B.pdb";
    const std::string qelmB = kData + "/hiv_B_pocket.QELM";  // without colours: one line when read
    const std::string good = entry(pdbA, "none.QELM", "{8,25}");
    // Each entry read before the error without its surface says so.
    const std::string noSurface = kNoSurfaceWarning;
    const TempFile truncated(".pdb.gz");
    std::ifstream gz(kData + "/hiv_B.pdb.gz", std::ios::binary);
    // The first 5000 bytes keep a valid gzip start, so the data is recognised and then breaks off
    // in the middle.
    truncated.write(std::string(std::istreambuf_iterator<char>(gz), {}).substr(0, 5000));
    const TempFile emptyCif(".cif");
    // Well-formed mmCIF that has no atom table, so reading the text succeeds and the lack of atoms
    // is what gets reported.
    emptyCif.write("data_empty\n_entry.id empty\n");
    struct Case {
        // Also the name of the alignment file, which some messages quote, so it has to agree with
        // the expected output.
        std::string name;
        std::optional<std::string> text;  // of the alignment file; none: there is no file
        std::string output;
    };
    // The text before each error shows how far reading got. A missing structure stops the entry
    // before its surface is tried, so qelmB leaves no "Parsing" line there. A residue that is
    // missing from the structures is noticed only after both entries were read, hence two surface
    // warnings.
    std::vector<Case> cases = {
        {"no file", std::nullopt,
         "ERROR: Alignment File [" + folder.pathOf("no file.aln") + "] does not exist! Exitting!\n"},
        {"lower-case keyword", good + "pocketpdb " + pdbB + "\n",
         noSurface + "ERROR: POCKETPDB definition not in right spot! exitting!\n"},
        {"comment inside an entry", "POCKETPDB " + pdbA + "\n# surface:\nPOCKETQELM " + qelmB + "\n",
         "ERROR: POCKETQELM definition not in right spot! exitting!\n"},
        // The surface of the entry cut short is read before the error.
        {"ends after POCKETQELM", good + "POCKETPDB " + pdbB + "\nPOCKETQELM " + qelmB + "\n",
         noSurface + "Parsing Surface Geometry File: [" + qelmB + "]\nERROR: POCKETAA definition not in right spot! exitting!\n"},
        {"no residue list", "POCKETPDB " + pdbA + "\nPOCKETQELM none.QELM\nPOCKETAA\n",
         noSurface + "ERROR: POCKETAA definition on line 3 has nothing after the keyword! Exiting!\n"},
        {"missing structure", good + entry("missing.pdb", qelmB, "{8}"),
         noSurface + "ERROR: PDB file [missing.pdb] of the alignment could not be read! Exiting!\n"},
        {"residue missing from a structure", entry(pdbA, "none.QELM", "{8,25,500}") +
                                                 entry(pdbB, "none.QELM", "{25,500,8}"),
         noSurface + noSurface + "ERROR: PDB file does not contain the amino acids required for alignment! Exitting!\n"},
        {"chain not in the file", good + entry(pdbB, "none.QELM", "{B:8,Z:25}"),
         noSurface + noSurface + "ERROR: Chain [Z] of residue Z:25 is not in PDB file [" + pdbB + "]! Exiting!\n"},
        {"truncated gzip", good + entry(truncated.path(), "none.QELM", "{8}"),
         noSurface + "ERROR: Structure file [" + truncated.path() + "] is damaged gzip data (unexpected end of file).\n"},
        {"mmCIF without atoms", good + entry(emptyCif.path(), "none.QELM", "{8}"),
         noSurface + "ERROR: Structure file [" + emptyCif.path() + "] holds no atoms in its first model.\n"},
        {"no residue in common", good + entry(pdbB, "none.QELM", "{9,10}"),
         noSurface + noSurface + "ERROR: The pocket of [" + pdbB + "] has no residue number in common with the pocket of [" + pdbA +
             "]! Exiting!\n"},
    };
    // Malformed tokens, by their place in the list and the line of their POCKETAA keyword.
    for (const std::string token : {"A:", ":25", "A:x", "abc"})
        cases.push_back({"token " + token, good + "\n" + entry(pdbB, "none.QELM", "{8, " + token + "}"),
                         noSurface + noSurface + "ERROR: Malformed residue [" + token + "], entry 2 of the POCKETAA list on line 7 of [" +
                             folder.pathOf("token " + token + ".aln") +
                             "]! A residue is a number with an optional insertion code (25, 60A), or a chain name, a "
                             "colon and such a number (A:25, A:60A). Exiting!\n"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a text only the path is formed and nothing is written, which is how the "no
        // file" case gets a file that does not exist.
        const std::string path = c.text ? folder.write(c.name + ".aln", *c.text) : folder.pathOf(c.name + ".aln");
        // The constructor does not return on these inputs. captureCall turns that into a failed
        // result, so the remaining cases still run.
        const CapturedCall call = captureCall([&path] { const PocketAlignment alignment(path); });
        EXPECT_TRUE(call.failed);
        EXPECT_EQ(call.output, c.output);
    }
}

} // namespace
