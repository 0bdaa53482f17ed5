#include "molecule/pdb_parser.hpp"
#include "tests/molecule/make_atom.hpp"

#include <gemmi/pdb.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <string>
#include <vector>

namespace {

// The 98 columns of a record: the given start, then blanks, then the newline.
std::string record(const std::string& start)
{
    return start + std::string(98 - start.size(), ' ') + "\n";
}

TEST(PdbRecordWriter, FieldsLandInTheirColumns)
{
    struct Case {
        PdbAtom atom;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {makeAtom(1, "CA", "ALA", 1, {1.5, -2.25, 30}),
         //      1234567890123456789012345678901234567890123456789012345
         record("ATOM      1 CA   ALA     1       1.500  -2.250  30.000")},
        // Widest numbers that fit: five-digit serial, four-digit residue number, 1234.567.
        {makeAtom(12345, "HG21", "THR", 1234, {1234.567, -123.456, 0.0005}),
         record("ATOM  12345 HG21 THR  1234    1234.567-123.456   0.001")},
        // A two-letter residue name leaves column 20 blank.
        {makeAtom(7, "P", "DA", -5, {-0.0, -0.0004, 99.9996}),
         record("ATOM      7 P    DA     -5      -0.000  -0.000 100.000")},
        // Too wide: the first characters are kept.
        {makeAtom(123456, "N", "GLY", -12345, {12345.678, -1234.5678, 1e20}),
         record("ATOM  12345 N    GLY  -123    12345.67-1234.5610000000")},
        // A long name runs on from column 13; residue name and number are placed over it.
        {makeAtom(-42, "ABCDEFGHIJKLMN", "XY", 3, {1, 2, 3}),
         record("ATOM    -42 ABCDEXYHIJ   3       1.000   2.000   3.000")},
        {makeAtom(0, "", "", 0, {0, 0, 0}), record("ATOM      0              0       0.000   0.000   0.000")},
    };
    for (const Case& c : cases) {
        const std::string line = c.atom.toPdbLine();
        EXPECT_EQ(line.size(), 99u);
        EXPECT_EQ(line, c.expected);
    }
}

TEST(PdbRecordWriter, LongNamesRunOnUnderTheFieldsAfterThem)
{
    // Names keep at most 14 characters; the atom name's run from column 13 to 26 is
    // overwritten by the residue name and number.
    const PdbAtom atom = makeAtom(1, std::string(200, 'Z'), std::string(10, 'R'), 1, {1, 2, 3});
    const std::string line = atom.toPdbLine();
    ASSERT_EQ(line.size(), 99u);
    EXPECT_EQ(line.substr(6, 24), "    1 ZZZZZRRRZZ   1    ");
    EXPECT_EQ(line.substr(54), std::string(44, ' ') + "\n");
}

TEST(PdbRecordWriter, RecordsReadBackAsTheAtomsOfARealFile)
{
    const pdbParser parser(std::string(PV_TEST_DATA) + "/hiv_A.pdb");
    const AtomList& original = *parser.atomList;
    std::string text;
    for (const PdbAtom& atom : original.atoms)
        text += atom.toPdbLine();
    const auto reread = parsePdbText(text);
    ASSERT_EQ(reread->numAtoms, original.numAtoms);
    for (int i = 0; i < original.numAtoms; ++i) {
        const PdbAtom& a = original.atoms[i];
        const PdbAtom& b = reread->atoms[i];
        EXPECT_EQ(b.serial, a.serial);
        EXPECT_EQ(b.atomName, a.atomName);
        EXPECT_EQ(b.resName, a.resName);
        EXPECT_EQ(b.resNum, a.resNum);
        EXPECT_EQ(b.coord, a.coord);  // three decimals in, three decimals out
        EXPECT_EQ(b.element, a.element);
    }
}

TEST(PdbRecordWriter, TheElementIsRightJustifiedInColumns77And78)
{
    PdbAtom carbon = makeAtom(1, "CA", "ALA", 1, {1.5, -2.25, 30});
    carbon.element = "C";
    PdbAtom iron = makeAtom(2, "FE", "HEM", 301);
    iron.element = "FE";
    const std::string c = carbon.toPdbLine();
    EXPECT_EQ(c, "ATOM      1 CA   ALA     1       1.500  -2.250  30.000" + std::string(22, ' ') + " C" +
                     std::string(20, ' ') + "\n");
    EXPECT_EQ(iron.toPdbLine().substr(74, 6), "  FE  ");
}

// Other programs read the element from columns 77-78: gemmi reads the records written
// for a file without element columns (hiv_A, inferred from the names) and for one with
// them (3P3W) as the same elements as the file itself.
TEST(PdbRecordWriter, GemmiReadsTheWrittenRecordsAsTheInputsElements)
{
    for (const std::string& path : {std::string(PV_TEST_DATA) + "/hiv_A.pdb",
                                   std::string(PV_TEST_DATA) + "/../../bench/data/large_3p3w.pdb"}) {
        SCOPED_TRACE(path);
        std::ifstream in(path);
        std::string input;
        // gemmi refuses the old-style text in columns 73-80 of hiv_A.pdb; elements sit after it.
        for (std::string line; std::getline(in, line);)
            input += (line.size() > 72 && line.substr(72, 4) == "1HPV" ? line.substr(0, 72) : line) + "\n";
        const gemmi::Structure expected = gemmi::read_pdb_from_memory(input.data(), input.size(), path);

        std::string written;
        const pdbParser parser(path);
        for (const PdbAtom& atom : parser.atomList->atoms)
            written += atom.toPdbLine();
        const gemmi::Structure got = gemmi::read_pdb_from_memory(written.data(), written.size(), "written");

        // By serial number: gemmi orders the atoms by residue and alternate location.
        std::map<int, std::string> want;
        std::map<int, std::string> have;
        for (const auto cra : expected.models.at(0).all())
            if (cra.residue->het_flag == 'A')
                want[cra.atom->serial] = cra.atom->element.name();
        for (const auto cra : got.models.at(0).all())
            have[cra.atom->serial] = cra.atom->element.name();
        EXPECT_GT(want.size(), 700u);
        EXPECT_EQ(have, want);
    }
}

}  // namespace
