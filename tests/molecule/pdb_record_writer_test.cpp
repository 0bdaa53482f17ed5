#include "molecule/pdb_parser.hpp"
#include "tests/molecule/make_atom.hpp"

#include <gemmi/pdb.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <string>
#include <tuple>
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
    // Occupancy and B-factor where none was read: 1.00 and 0.00.
    const std::vector<Case> cases = {
        {makeAtom(1, "CA", "ALA", 1, {1.5, -2.25, 30}),
         //      123456789012345678901234567890123456789012345678901234567890123456
         record("ATOM      1 CA   ALA     1       1.500  -2.250  30.000  1.00  0.00")},
        // Widest numbers that fit: five-digit serial, four-digit residue number, 1234.567.
        {makeAtom(12345, "HG21", "THR", 1234, {1234.567, -123.456, 0.0005}),
         record("ATOM  12345 HG21 THR  1234    1234.567-123.456   0.001  1.00  0.00")},
        // A two-letter residue name leaves column 20 blank.
        {makeAtom(7, "P", "DA", -5, {-0.0, -0.0004, 99.9996}),
         record("ATOM      7 P    DA     -5      -0.000  -0.000 100.000  1.00  0.00")},
        // Too wide: the first characters are kept; a serial beyond 99999 is written hybrid-36.
        {makeAtom(123456, "N", "GLY", -12345, {12345.678, -1234.5678, 1e20}),
         record("ATOM  A0I3K N    GLY  -123    12345.67-1234.5610000000  1.00  0.00")},
        // A long name runs on from column 13; residue name and number are placed over it.
        {makeAtom(-42, "ABCDEFGHIJKLMN", "XY", 3, {1, 2, 3}),
         record("ATOM    -42 ABCDEXYHIJ   3       1.000   2.000   3.000  1.00  0.00")},
        {makeAtom(0, "", "", 0, {0, 0, 0}), record("ATOM      0              0       0.000   0.000   0.000  1.00  0.00")},
    };
    for (const Case& c : cases) {
        const std::string line = c.atom.toPdbLine();
        EXPECT_EQ(line.size(), 99u);
        EXPECT_EQ(line, c.expected);
    }
}

TEST(PdbRecordWriter, ChainInsertionCodeOccupancyAndBFactorAsReadAndTer)
{
    struct Case {
        std::string chain;
        char insertionCode;
        float occupancy, bFactor;
        PdbRecord kind;
        std::string record, ter;
    };
    //                          123456789012345678901234567890123456789012345678901234567890123456
    const Case cases[] = {
        {"A", 'B', 0.5f, 123.45f, PdbRecord::hetatm,
         "HETATM12084 C1   NAG A 390B      1.000   2.000   3.000  0.50123.45", "TER   12085      NAG A 390B\n"},
        {"", ' ', 0.0f, 7.5f, PdbRecord::atom,
         "ATOM  12084 C1   NAG   390       1.000   2.000   3.000  0.00  7.50", "TER   12085      NAG   390 \n"},
        // A two-character chain fills columns 21-22; a B-factor too wide keeps its first characters.
        {"AB", 'Z', 1.0f, 12345.6f, PdbRecord::atom,
         "ATOM  12084 C1   NAGAB 390Z      1.000   2.000   3.000  1.0012345.", "TER   12085      NAGAB 390Z\n"},
    };
    for (const Case& c : cases) {
        PdbAtom atom = makeAtom(12084, "C1", "NAG", 390, {1, 2, 3});
        atom.chainId = c.chain;
        atom.insertionCode = c.insertionCode;
        atom.occupancy = c.occupancy;
        atom.bFactor = c.bFactor;
        EXPECT_EQ(atom.toPdbLine(c.kind), record(c.record)) << c.record;
        EXPECT_EQ(atom.toTerLine(), c.ter) << c.record;
    }
}

// gemmi reads the chain, insertion code, occupancy, B-factor and record kind written,
// with a TER record between them.
TEST(PdbRecordWriter, GemmiReadsChainInsertionCodeOccupancyBFactorAndTer)
{
    PdbAtom protein = makeAtom(1, "CA", "GLY", 60, {1, 2, 3});
    protein.chainId = "U";
    protein.insertionCode = 'A';
    protein.occupancy = 0.25f;
    protein.bFactor = 42.5f;
    protein.element = "C";
    PdbAtom ligand = makeAtom(3, "C1", "NAG", 390, {4, 5, 6});
    ligand.chainId = "U";
    ligand.element = "C";
    const std::string text = protein.toPdbLine() + protein.toTerLine() + ligand.toPdbLine(PdbRecord::hetatm);
    const gemmi::Structure read = gemmi::read_pdb_from_memory(text.data(), text.size(), "written");
    ASSERT_EQ(read.models.size(), 1u);
    using Atom = std::tuple<std::string, int, char, char, std::string, double, double>;
    std::vector<Atom> atoms;
    for (const gemmi::Chain& chain : read.models[0].chains)
        for (const gemmi::Residue& residue : chain.residues)
            for (const gemmi::Atom& atom : residue.atoms)
                atoms.emplace_back(chain.name, residue.seqid.num.value, residue.seqid.icode, residue.het_flag,
                                   atom.name, atom.occ, atom.b_iso);
    EXPECT_EQ(atoms, (std::vector<Atom>{{"U", 60, 'A', 'A', "CA", 0.25, 42.5}, {"U", 390, ' ', 'H', "C1", 1.0, 0.0}}));
}

// Serials beyond 99999 and residue numbers beyond 9999 in the hybrid-36 form that the
// reader and gemmi take; beyond that form's range, the first decimal characters.
TEST(PdbRecordWriter, LargeNumbersAreWrittenHybrid36)
{
    struct Case {
        int serial, resNum;
        std::string columns7To26;
    };
    const Case cases[] = {
        {99999, 9999, "99999 CA   ALA  9999"},
        {100000, 10000, "A0000 CA   ALA  A000"},
        {43770015, 1223055, "ZZZZZ CA   ALA  ZZZZ"},  // the last upper-case numbers
        {43770016, 1223056, "a0000 CA   ALA  a000"},
        {87440031, 2436111, "zzzzz CA   ALA  zzzz"},
        {87440032, 2436112, "87440 CA   ALA  2436"},  // beyond: cut as before
    };
    std::string text, upperCase;
    for (const Case& c : cases) {
        const PdbAtom atom = makeAtom(c.serial, "CA", "ALA", c.resNum, {1, 2, 3});
        EXPECT_EQ(atom.toPdbLine().substr(6, 20), c.columns7To26) << c.serial;
        text += atom.toPdbLine();
        if (&c < cases + 3)
            upperCase += atom.toPdbLine();
    }
    // Our reader gives back the numbers that the form holds.
    const auto ours = parsePdbText(text);
    // gemmi (0.5) reads the lower-case form as the upper-case one; the upper-case form as we do.
    const gemmi::Structure theirs = gemmi::read_pdb_from_memory(upperCase.data(), upperCase.size(), "written");
    std::vector<int> serials, resNums, gemmiSerials;
    for (const PdbAtom& atom : ours->atoms) {
        serials.push_back(atom.serial);
        resNums.push_back(atom.resNum);
    }
    for (const auto cra : theirs.models.at(0).all())
        gemmiSerials.push_back(cra.atom->serial);
    const std::vector<int> expectedSerials = {99999, 100000, 43770015, 43770016, 87440031, 87440};
    EXPECT_EQ(serials, expectedSerials);
    EXPECT_EQ(resNums, (std::vector<int>{9999, 10000, 1223055, 1223056, 2436111, 2436}));
    EXPECT_EQ(gemmiSerials, std::vector<int>(expectedSerials.begin(), expectedSerials.begin() + 3));
}

TEST(PdbRecordWriter, LongNamesRunOnUnderTheFieldsAfterThem)
{
    // Names keep at most 14 characters; the atom name's run from column 13 to 26 is
    // overwritten by the residue name and number.
    const PdbAtom atom = makeAtom(1, std::string(200, 'Z'), std::string(10, 'R'), 1, {1, 2, 3});
    const std::string line = atom.toPdbLine();
    ASSERT_EQ(line.size(), 99u);
    EXPECT_EQ(line.substr(6, 24), "    1 ZZZZZRRRZZ   1    ");
    EXPECT_EQ(line.substr(54), "  1.00  0.00" + std::string(32, ' ') + "\n");
}

TEST(PdbRecordWriter, LineBreaksInNamesAreWrittenAsBlanks)
{
    // An mmCIF text field can put a line break or a NUL into a chain or atom name; the
    // record stays one line of text, so the element after it is still read.
    for (const std::string_view chain : {std::string_view("\nB"), std::string_view("\0B", 2)}) {
        PdbAtom atom = makeAtom(1, "C\rA", "ALA", 1, {1, 2, 3});
        atom.chainId = chain;
        atom.element = "C";
        const std::string line = atom.toPdbLine();
        ASSERT_EQ(line.find_first_of(std::string_view("\r\n\0", 3)), 98u);
        EXPECT_EQ(line.substr(12, 10), "C A  ALA B");
        const auto back = parsePdbText(line);
        ASSERT_EQ(back->numAtoms, 1);
        EXPECT_EQ(back->atoms[0].element, "C");
    }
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
    EXPECT_EQ(c, "ATOM      1 CA   ALA     1       1.500  -2.250  30.000  1.00  0.00" + std::string(10, ' ') + " C" +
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
