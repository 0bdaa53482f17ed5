/*
 * Checks that a structure gives the same atoms whichever format it is stored in, and that a file
 * which can't be used gives an exact message instead of a structure. Most tests read a file from
 * the test data, or write text to a temporary file whose suffix selects the format, then compare
 * the ATOM and HETATM lists through expectSameAtoms or check the message. Two tests pass
 * kMmcifHeader plus their own rows straight to parseMmcifText. A reading's structure is asserted
 * before it is dereferenced, because a failed reading carries only an error.
 */
#include "molecule/structure_file.hpp"
#include "molecule/mmcif_reader.hpp"

#include "molecule/pdb_parser.hpp"
#include "tests/support/temp_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// A std::string, so that the tests can append file names with +.
const std::string kData = PV_TEST_DATA;

// A file that can't be opened gives an empty string rather than a failure here, so a missing data
// file shows up in the comparisons that use the text.
std::string fileText(const std::string& path)
{
    // Binary mode, because the gzip files must arrive byte for byte.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// On a failed reading the test is marked as failed but runs on with an empty StructureFile.
// Callers therefore assert that atoms is set before they use it.
StructureFile read(const std::string& path)
{
    StructureReading reading = readStructureFile(path);
    // The message is evaluated only when the expectation fails, which is the one case where
    // reading.error can be dereferenced.
    EXPECT_FALSE(reading.error) << reading.error->message;
    return reading.structure ? std::move(*reading.structure) : StructureFile{};
}

// What the fit and the drawing see of each atom; serial numbers differ between formats.
void expectSameAtoms(const std::vector<PdbAtom>& a, const std::vector<PdbAtom>& b)
{
    // Unequal lengths end this helper, so b[i] stays in range below. The calling test carries on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const PdbAtom& x = a[i];
        const PdbAtom& y = b[i];
        EXPECT_EQ(x.atomName, y.atomName) << i;
        EXPECT_EQ(x.resName, y.resName) << i;
        EXPECT_EQ(x.resNum, y.resNum) << i;
        EXPECT_EQ(x.insertionCode, y.insertionCode) << i;
        EXPECT_EQ(x.chainId, y.chainId) << i;
        EXPECT_EQ(x.element, y.element) << i;
        // Bit by bit: the quirks file has a nan coordinate.
        using Bits = std::array<std::uint64_t, 3>;
        // Comparing bits also sets -0.0 apart from 0.0, which == on doubles would not.
        EXPECT_EQ(std::bit_cast<Bits>(x.coord), std::bit_cast<Bits>(y.coord)) << i;
        EXPECT_EQ(x.significance, y.significance) << i;
    }
}

// The plain PDB reading is the reference, and each other file must match it atom by atom and in
// the same order.
TEST(StructureFile, EveryFormatGivesTheAtomsOfThePdbFile)
{
    const StructureFile pdb = read(kData + "/hiv_B.pdb");
    ASSERT_TRUE(pdb.atoms);
    ASSERT_EQ(pdb.atoms->numAtoms, 758);
    // The comparison below would also pass if the readers shared a mistake, so the reference
    // itself is pinned: its atom count, and the chain and element of one atom.
    EXPECT_EQ(pdb.atoms->atoms[1].chainId, "B");
    EXPECT_EQ(pdb.atoms->atoms[1].element, "C");
    // The .cif files were written by gemmi from the PDB files (tests/data/README.md);
    // hiv_B's label chain is A there, its author chain B.
    const TempFile upperCase(".CIF");
    // The same mmCIF text under an upper-case suffix: the format must be found whatever the case
    // of the suffix.
    upperCase.write(fileText(kData + "/hiv_B.cif"));
    for (const std::string& path : {kData + "/hiv_B.pdb.gz", kData + "/hiv_B.cif", kData + "/hiv_B.cif.gz",
                                    upperCase.path()}) {
        SCOPED_TRACE(path);
        const StructureFile other = read(path);
        ASSERT_TRUE(other.atoms);
        expectSameAtoms(pdb.atoms->atoms, other.atoms->atoms);
        // The name kept is the path as it was passed in, with .gz and the case of the suffix
        // unchanged.
        EXPECT_EQ(other.atoms->fileName, path);
        EXPECT_TRUE(other.hetAtoms.empty());
    }
}

TEST(StructureFile, HetatmRecordsAreKeptApartFromTheAtoms)
{
    const StructureFile pdb = read(kData + "/hiv_A.pdb");
    const StructureFile cif = read(kData + "/hiv_A.cif");
    ASSERT_TRUE(pdb.atoms && cif.atoms);
    EXPECT_EQ(pdb.atoms->numAtoms, 758);
    expectSameAtoms(pdb.atoms->atoms, cif.atoms->atoms);
    // The inhibitor, residue 478 200 without a chain name.
    ASSERT_EQ(cif.hetAtoms.size(), 35u);
    EXPECT_EQ(cif.hetAtoms.front().resName, "478");
    EXPECT_EQ(cif.hetAtoms.front().resNum, 200);
    EXPECT_EQ(cif.hetAtoms.front().chainId, "");
    // Exact equality is meant: the reader must arrive at the same doubles as these literals.
    EXPECT_EQ(cif.hetAtoms.front().coord, (std::array<double, 3>{11.169, 14.977, 2.445}));
    expectSameAtoms(pdb.hetAtoms, cif.hetAtoms);
}

// A structure's ATOM and HETATM records, with the residues of one name taken out of
// both into a list of their own.
struct SplitAtoms {
    // Each atom goes into exactly one list. The named list takes matching ATOM records first, then
    // matching HETATM records, so its order doesn't depend on file order between the two kinds.
    std::vector<PdbAtom> atoms, hetAtoms, named;
};

// The HETATM records are in residue order (chain, number, insertion code; atoms of a
// residue in file order): the archive's 1LCD.pdb lists its waters by chain B, C, A, its
// mmCIF by A, B, C.
SplitAtoms splitAtoms(const StructureFile& structure, std::string_view resName)
{
    SplitAtoms split;
    for (const PdbAtom& atom : structure.atoms->atoms)
        (atom.resName == resName ? split.named : split.atoms).push_back(atom.clone());
    for (const PdbAtom& atom : structure.hetAtoms)
        (atom.resName == resName ? split.named : split.hetAtoms).push_back(atom.clone());
    // The sort must be stable, as atoms of one residue have equal keys and would otherwise lose
    // their file order. Only the HETATM list is sorted; the other two are compared in the order
    // read.
    std::ranges::stable_sort(split.hetAtoms, {}, [](const PdbAtom& atom) {
        return std::tuple(atom.chainId.view(), atom.resNum, atom.insertionCode);
    });
    return split;
}

// Real entries as the archive serves them (tests/data/README.md): 1A8O as .pdb, .pdb.gz,
// .cif and .cif.gz, and the three-model NMR entry 1LCD as .pdb.gz and .cif.gz.
TEST(StructureFile, TheSameEntryGivesTheSameAtomsInEveryFormat)
{
    struct Entry {
        std::vector<std::string> files;
        // The archive's mmCIF of 1A8O writes its selenomethionines as ATOM records, its
        // PDB file as HETATM records: they are compared apart from both lists.
        std::string_view recordDiffers;
    };
    const std::vector<Entry> entries = {
        {{"1A8O.pdb", "1A8O.pdb.gz", "1A8O.cif", "1A8O.cif.gz"}, "MSE"},
        {{"1LCD.pdb.gz", "1LCD.cif.gz"}, ""},
    };
    for (const Entry& entry : entries) {
        const StructureFile first = read(kData + "/corpus/" + entry.files[0]);
        ASSERT_TRUE(first.atoms);
        const SplitAtoms expected = splitAtoms(first, entry.recordDiffers);
        // Guards the split itself: if no residue were called MSE, the separate comparison would
        // pass on empty lists. For 1LCD the name is empty and nothing may be set apart.
        EXPECT_EQ(expected.named.empty(), entry.recordDiffers.empty());
        // Starts at 1 because files[0] is the reference.
        for (std::size_t i = 1; i < entry.files.size(); ++i) {
            SCOPED_TRACE(entry.files[i]);
            const StructureFile other = read(kData + "/corpus/" + entry.files[i]);
            ASSERT_TRUE(other.atoms);
            const SplitAtoms split = splitAtoms(other, entry.recordDiffers);
            expectSameAtoms(expected.atoms, split.atoms);
            expectSameAtoms(expected.hetAtoms, split.hetAtoms);
            expectSameAtoms(expected.named, split.named);
        }
    }
}

// Rows appended to this header need 18 values in this order, since a loop whose values don't fill
// whole rows is not valid CIF. The label and author columns differ on purpose in the tests: a row
// may say chain A, residue 1 in the label columns and chain E, residue 25 in the author ones.
constexpr const char* kMmcifHeader = "data_test\n"
                                     "loop_\n"
                                     "_atom_site.group_PDB\n"
                                     "_atom_site.id\n"
                                     "_atom_site.type_symbol\n"
                                     "_atom_site.label_atom_id\n"
                                     "_atom_site.label_alt_id\n"
                                     "_atom_site.label_comp_id\n"
                                     "_atom_site.label_asym_id\n"
                                     "_atom_site.label_entity_id\n"
                                     "_atom_site.label_seq_id\n"
                                     "_atom_site.pdbx_PDB_ins_code\n"
                                     "_atom_site.Cartn_x\n"
                                     "_atom_site.Cartn_y\n"
                                     "_atom_site.Cartn_z\n"
                                     "_atom_site.occupancy\n"
                                     "_atom_site.B_iso_or_equiv\n"
                                     "_atom_site.auth_seq_id\n"
                                     "_atom_site.auth_asym_id\n"
                                     "_atom_site.pdbx_PDB_model_num\n";

// Of the seven rows, 1, 2 and 4 become atoms and the two HETATM rows go to hetAtoms. Row 3 is
// dropped as the second location of CA, and row 7 because it belongs to model 2.
TEST(StructureFile, MmcifGivesTheFirstModelTheFirstAltlocAndTheAuthorsNumbering)
{
    const std::string text = std::string(kMmcifHeader) +
                             "ATOM   1 N  N  . GLY A 1 1 ? 1.0 2.0 3.0 1.0 20.0 25 E 1\n"
                             "ATOM   2 C  CA A GLY A 1 1 ? 2.0 2.0 3.0 0.6 20.0 25 E 1\n"
                             "ATOM   3 C  CA B GLY A 1 1 ? 9.0 9.0 9.0 0.4 20.0 25 E 1\n"
                             "ATOM   4 C  C  . GLY A 1 1 ? 3.0 2.0 3.0 1.0 20.0 25 E 1\n"
                             "HETATM 5 FE FE . HEM B 2 . ? 5.0 5.0 5.0 1.0 20.0 301 E 1\n"
                             "HETATM 6 O  O  . HOH C 3 . ? 6.0 6.0 6.0 1.0 20.0 401 E 1\n"
                             "ATOM   7 N  N  . GLY A 1 1 ? 7.0 7.0 7.0 1.0 20.0 25 E 2\n";
    const StructureReading reading = parseMmcifText(text, "x.cif");
    ASSERT_TRUE(reading.structure) << reading.error->message;
    const std::vector<PdbAtom>& atoms = reading.structure->atoms->atoms;
    ASSERT_EQ(atoms.size(), 3u);
    const std::vector<std::array<double, 3>> coords = {{1, 2, 3}, {2, 2, 3}, {3, 2, 3}};
    for (std::size_t i = 0; i < 3; ++i) {
        // Serials come from the file and are not renumbered, so the dropped row 3 leaves a gap: 1,
        // 2, 4.
        EXPECT_EQ(atoms[i].serial, static_cast<int>(i == 2 ? 4 : i + 1));
        // 25 and E are the author's columns; the label columns would give 1 and A.
        EXPECT_EQ(atoms[i].resNum, 25);
        EXPECT_EQ(atoms[i].chainId, "E");
        EXPECT_EQ(atoms[i].resName, "GLY");
        EXPECT_EQ(atoms[i].coord, coords[i]);
        EXPECT_EQ(atoms[i].significance, -1);
    }
    EXPECT_EQ(atoms[1].atomName, "CA");
    EXPECT_EQ(atoms[1].element, "C");
    const std::vector<PdbAtom>& het = reading.structure->hetAtoms;
    ASSERT_EQ(het.size(), 2u);
    EXPECT_EQ(het[0].resName, "HEM");
    EXPECT_EQ(het[0].resNum, 301);
    EXPECT_EQ(het[0].element, "FE");
    EXPECT_EQ(het[1].resName, "HOH");
}

// A fuzzing find: gemmi overflowed reading an integer of eleven digits.
TEST(StructureFile, AnIntegerBeyondTheIntRangeDoesNotBreakTheMmcifReading)
{
    // Both the atom id and the author's residue number lie outside the 32-bit range, whose upper
    // end is 2147483647. Only the atom count is checked below, so the numbers stored for them are
    // left open.
    const std::string text = std::string(kMmcifHeader) + "ATOM -88888888888 N N . GLY A 1 1 ? 1 2 3 1 20 88888888888 E 1\n";
    const StructureReading reading = parseMmcifText(text, "x.cif");
    ASSERT_TRUE(reading.structure);
    EXPECT_EQ(reading.structure->atoms->numAtoms, 1);
}

// The check that refuses binary data must not turn away PDB text over a stray byte. Reading
// through readStructureFile has to give the atoms that pdbParser gives when used directly.
TEST(StructureFile, PlainTextWithAStrayControlByteIsStillReadByThePdbReader)
{
    for (const std::string name : {"nul_in_record.pdb", "quirks.pdb", "crlf.pdb"}) {
        SCOPED_TRACE(name);
        const std::string path = kData + "/../../fuzz/corpus/pdb/" + name;
        const StructureFile structure = read(path);
        ASSERT_TRUE(structure.atoms);
        const pdbParser parser(path);
        expectSameAtoms(parser.atomList->atoms, structure.atoms->atoms);
    }
}

TEST(StructureFile, ContentThatIsNotWhatItsNameSaysIsRefusedNamingWhatWasFound)
{
    const std::string gzipped = fileText(kData + "/hiv_B.pdb.gz");
    const std::string cifGzipped = fileText(kData + "/hiv_B.cif.gz");
    std::string binary;
    // As 7 and 256 share no factor, each run of 256 bytes holds every byte value once, in the
    // order 0, 7, 14 and so on. The data is the same in each run of the test.
    for (int i = 0; i < 2048; ++i)
        binary += static_cast<char>(i * 7 % 256);
    struct Case {
        std::string suffix;
        std::string content;
        std::string what;  // the message after "ERROR: Structure file [path] "
    };
    // The two damaged files fail at different points. Half of the .pdb.gz file is gone, while the
    // .cif.gz file lacks only its last four bytes, the length field that ends a gzip file, and is
    // refused even so. An empty file counts as one without atoms under both .cif and .cif.gz, not
    // as damaged.
    const std::vector<Case> cases = {
        {".pdb", std::string(kMmcifHeader) + "ATOM 1 N N . GLY A 1 1 ? 1 2 3 1 20 25 E 1\n",
         "holds mmCIF text, not PDB records: name it .cif to read it."},
        {".pdb", "# written by hand\n\nDATA_x\n", "holds mmCIF text, not PDB records: name it .cif to read it."},
        {".pdb", binary, "holds binary data, not a structure."},
        {".pdb", gzipped, "holds gzip-compressed data: name it .gz to read it."},
        {".cif", gzipped, "holds gzip-compressed data: name it .gz to read it."},
        {".cif", fileText(kData + "/hiv_B.pdb"), "holds PDB records, not mmCIF text: name it .pdb to read it."},
        {".pdb.gz", gzipped.substr(0, gzipped.size() / 2), "is damaged gzip data (unexpected end of file)."},
        {".cif.gz", cifGzipped.substr(0, cifGzipped.size() - 4), "is damaged gzip data (unexpected end of file)."},
        {".cif", "data_empty\n_entry.id empty\n", "holds no atoms in its first model."},
        {".cif", "data_x\nloop_\n_atom_site.id\n_atom_site.Cartn_x\n1 2.0\n",
         "holds atom records without the columns that mmCIF requires (id, type_symbol, label_alt_id, "
         "label_asym_id, Cartn_x, Cartn_y, Cartn_z, occupancy, B_iso_or_equiv, auth_seq_id)."},
        {".cif", "", "holds no atoms in its first model."},
        {".cif.gz", "", "holds no atoms in its first model."},
    };
    for (const Case& c : cases) {
        const TempFile file(c.suffix);
        file.write(c.content);
        SCOPED_TRACE(c.what);
        // Capturing starts before the reading, to show that the message is only returned and not
        // also printed on standard output.
        CaptureStdout();
        const StructureReading reading = readStructureFile(file.path());
        EXPECT_EQ(GetCapturedStdout(), "");
        EXPECT_FALSE(reading.structure);
        ASSERT_TRUE(reading.error);
        EXPECT_EQ(reading.error->message, "ERROR: Structure file [" + file.path() + "] " + c.what + "\n");
        // These files exist, so a caller can tell them from a missing one by this flag.
        EXPECT_FALSE(reading.error->notFound);
    }
}

TEST(StructureFile, BrokenMmcifIsRefusedWithGemmisReasonOnOneLine)
{
    const TempFile file(".cif");
    // The first loop is well formed; the last one has no tags or values, which makes the text a
    // syntax error.
    file.write("data_x\nloop_\n_atom_site.id\n_atom_site.Cartn_x\n1 2.0\nloop_\n");
    const StructureReading reading = readStructureFile(file.path());
    ASSERT_TRUE(reading.error);
    const std::string prefix = "ERROR: Structure file [" + file.path() + "] could not be read as mmCIF: ";
    EXPECT_EQ(reading.error->message.substr(0, prefix.size()), prefix);
    // Longer than the prefix and the final newline together, so some reason must stand between
    // them.
    EXPECT_GT(reading.error->message.size(), prefix.size() + 1);
    // The first newline is also the last character, so the reason itself holds no line break.
    EXPECT_EQ(reading.error->message.find('\n'), reading.error->message.size() - 1);
}

// The directory "/" can't be read as a file and is reported like a missing one. The wording says
// PDB for the other formats too, and nothing is printed on either stream.
TEST(StructureFile, AMissingFileIsNotFoundInEveryFormat)
{
    for (const std::string path : {"/nonexistent/x.pdb", "/nonexistent/x.cif", "/nonexistent/x.pdb.gz",
                                   "/nonexistent/x.cif.gz", "/"}) {
        CaptureStdout();
        CaptureStderr();
        const StructureReading reading = readStructureFile(path);
        EXPECT_EQ(GetCapturedStdout(), "");
        EXPECT_EQ(GetCapturedStderr(), "");
        ASSERT_TRUE(reading.error) << path;
        EXPECT_TRUE(reading.error->notFound);
        EXPECT_EQ(reading.error->message, "ERROR: Unable to Find PDB File: " + path + "\n");
    }
}

// Unlike mmCIF text without atoms, which is an error, a PDB file without atoms gives a structure
// whose atom list is present but empty, along with a notice on standard output.
TEST(StructureFile, APdbFileWithoutAtomsIsReadAsBeforeGzippedOrNot)
{
    for (const std::string suffix : {".pdb", ".pdb.gz"}) {
        const TempFile file(suffix);
        file.write("REMARK nothing here\n");
        CaptureStdout();
        const StructureReading reading = readStructureFile(file.path());
        EXPECT_EQ(GetCapturedStdout(), "ERROR : no atoms found in input file! \n");
        ASSERT_TRUE(reading.structure);
        EXPECT_EQ(reading.structure->atoms->numAtoms, 0);
    }
}

}  // namespace
