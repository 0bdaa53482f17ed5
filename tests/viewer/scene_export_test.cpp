// Export of a placed scene: every object written with its own rotation and
// translation, read back with our readers and, for the PDB file, an independent one.

#include "headless_viewer.hpp"

#include "molecule/pdb_parser.hpp"
#include "surface/surface_file_reader.hpp"

#include <gemmi/pdb.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// A rotation by angle about a unit axis, as the float column-major matrix the viewer keeps.
std::array<float, 16> rotationAbout(std::array<double, 3> axis, double angle)
{
    // Rodrigues' formula, valid only for an axis of length 1, as any other length would also scale
    // or shear. For the axis (0, 0, 1) and a quarter turn, c = 0, s = 1 and t = 1, so the rows
    // send (x, y, z) to (-y, x, z).
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const auto [x, y, z] = axis;
    const double rows[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                               {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                               {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    // Zeroing first leaves elements 12 to 14, where a 4x4 matrix would hold a translation, at 0:
    // the translation travels separately.
    std::array<float, 16> m{};
    // Column-major order puts row r, column c at 4c + r, so the entry in row 0, column 1 lands in
    // m[4]. Placement::apply reads with the same index; changing one without the other would
    // transpose the rotation.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m[4 * column + row] = static_cast<float>(rows[row][column]);
    m[15] = 1;
    return m;
}

// Where an object stands in the scene. The tests compute their expected coordinates with it, apart
// from the exporter's own arithmetic.
struct Placement {
    std::array<float, 16> rotation;
    std::array<float, 3> translation;

    // R p (+ T) with the float matrix taken as doubles.
    std::array<double, 3> apply(const double* p, bool move = true) const
    {
        std::array<double, 3> out{};
        for (int row = 0; row < 3; ++row) {
            // The sum starts from the translation, so the point is turned about the origin first
            // and moved afterwards. With places_[1], (1, 2, 3) becomes (-19, 2, 3.5). Directions
            // such as normals pass move = false and are turned only.
            out[row] = move ? translation[row] : 0.0;
            for (int column = 0; column < 3; ++column)
                out[row] += double{rotation[4 * column + row]} * p[column];
        }
        return out;
    }
};

// These checks are not fatal, so a caller with a long loop has to look at HasFailure() itself to
// avoid a message for each remaining point.
void expectNear(const std::array<double, 3>& actual, const std::array<double, 3>& expected, double tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "coordinate " << i;
}

// Ends in its own newline, so a further newline after it in the file makes an empty line.
const std::string banner = "REMARK  ######################################################################\n";

class SceneExport : public HeadlessViewer {
protected:
    // Structure 0 turned and moved; structure 1, the same atoms, hidden and moved
    // elsewhere; surface 0 turned and moved.
    void SetUp() override
    {
        // Has to come first: it builds the renderer and the panel that the objects are appended
        // to, and moves into the scratch directory where the exports land.
        HeadlessViewer::SetUp();
        structure_ = ownInScene(pdbParser(PV_TEST_DATA "/hiv_A.pdb").takeAtomList());
        surface_ = ownInScene(readSurfaceFile(PV_TEST_DATA "/hiv_A_pocket.QELM"));
        ASSERT_TRUE(structure_ && surface_);
        // Both slanted axes have length 1: 1/9 + 4/9 + 4/9 and 0.36 + 0.64. The translations are
        // exact in binary, so keeping them as floats adds no error to the expected values.
        places_[0] = {rotationAbout({1.0 / 3, 2.0 / 3, 2.0 / 3}, 0.7), {10.5f, -3.25f, 7.125f}};
        places_[1] = {identityRotation, {-20, 0, 0.5f}};
        places_[2] = {rotationAbout({0, 0.6, -0.8}, -2.1), {1.5f, 2.5f, -33.75f}};
        // Both entries share one AtomList, so atom k of the list is the expected source for either
        // structure and just the placement differs.
        for (int i = 0; i < 2; ++i)
            appendStructure(structure_, newTranslation(places_[i].translation), newRotation(places_[i].rotation));
        *structureDrawFlags.get(1) = 0;
        // The surface is switched off as well, so the export tests also cover a hidden surface.
        const SurfaceSwitches switches =
            appendSurface(surface_, newTranslation(places_[2].translation), newRotation(places_[2].rotation));
        *switches.draw = 0;
    }

    AtomList* structure_ = nullptr;
    SurfaceObject* surface_ = nullptr;
    // Indices 0 and 1 are the structures in scene order, which the tests rely on when they pick a
    // placement by k / 758; index 2 is the surface.
    Placement places_[3];
};

} // namespace

TEST_F(SceneExport, EveryObjectIsWrittenAsPlacedHiddenOnesToo)
{
    // A copy, not a reference: it is compared at the end to show that exporting did not write
    // placed coordinates back into the scene.
    const PdbAtom first = structure_->atoms[0];
    EXPECT_EQ(enter("output header", "out"),
              "Output PDB file [out.pdb] generated successfully!\n"
              "Making new Qelm\n"
              "Outputted file: [out-0.QELM]\n");
    EXPECT_STREQ(outputHeader, "");

    const std::string pdb = readFile("out.pdb");
    ASSERT_EQ(pdb.substr(0, banner.size()), banner);
    // The layout is a banner, an empty line, a second banner and then the records. The size check
    // below counts 99 bytes for a record with its newline and 28 for a TER line, 150140 for both
    // structures, which leaves no room for other text.
    const std::size_t second = banner.size(), third = second + 1;
    EXPECT_EQ(pdb.substr(second, 1), "\n");
    EXPECT_EQ(pdb.substr(third, banner.size()), banner);
    // Each structure: 758 records of 98 columns, then the TER record of its one chain.
    EXPECT_EQ(pdb.size(), third + banner.size() + 2 * (758 * 99 + 28));

    const std::unique_ptr<AtomList> written = pdbParser("out.pdb").takeAtomList();
    ASSERT_EQ(written->numAtoms, 2 * 758);
    for (int k = 0; k < written->numAtoms; ++k) {
        SCOPED_TRACE(k);
        // Structures follow one another in the file: k = 758 is atom 0 of structure 1, since 758 %
        // 758 = 0 and 758 / 758 = 1. Serial numbers start over with the second structure instead
        // of running on.
        const PdbAtom& original = structure_->atoms[static_cast<std::size_t>(k % 758)];
        const PdbAtom& atom = written->atoms[static_cast<std::size_t>(k)];
        EXPECT_EQ(atom.serial, original.serial);
        EXPECT_EQ(atom.atomName, original.atomName);
        EXPECT_EQ(atom.resNum, original.resNum);
        // PDB coordinates have three decimals, so rounding may shift each by up to 0.0005; the
        // 1e-9 covers the floating-point error of the comparison.
        expectNear(atom.coord, places_[k / 758].apply(original.coord.data()), 0.0005 + 1e-9);
    }

    const std::unique_ptr<SurfaceObject> surface = readSurfaceFile("out-0.QELM");
    ASSERT_TRUE(surface);
    ASSERT_EQ(surface->numPoints, surface_->numPoints);
    EXPECT_EQ(surface->triangles, surface_->triangles);
    // The colours it was read with.
    ASSERT_TRUE(surface_->hasColors());
    // Fatal, because the loop below indexes both arrays with the same i.
    ASSERT_EQ(surface->colors.size(), surface_->colors.size());
    for (std::size_t i = 0; i < surface->colors.size(); ++i)
        ASSERT_NEAR(surface->colors[i], surface_->colors[i], 5e-7) << i;
    for (std::size_t i = 0; i < surface->points.size(); i += 3) {
        SCOPED_TRACE(i / 3);
        expectNear({surface->points[i], surface->points[i + 1], surface->points[i + 2]},
                   places_[2].apply(&surface_->points[i]), 5e-7);
        // Normals are turned but not moved; adding the translation would put the z of each one off
        // by 33.75.
        expectNear({surface->normals[i], surface->normals[i + 1], surface->normals[i + 2]},
                   places_[2].apply(&surface_->normals[i], false), 5e-7);
        // Stops after the first bad point. HasFailure() also counts failures from earlier in the
        // test, in which case only point 0 is compared.
        if (HasFailure())
            break;
    }

    // The scene keeps its own coordinates and switches.
    EXPECT_EQ(structure_->atoms[0].coord, first.coord);
    EXPECT_EQ(*structureDrawFlags.get(1), 0);
}

TEST_F(SceneExport, AnIndependentReaderSeesTheSameAtoms)
{
    enter("output header", "out");
    const std::string script =
        "import gemmi, sys\n"
        "for chain in gemmi.read_pdb(sys.argv[1])[0]:\n"
        "    for residue in chain:\n"
        "        for atom in residue:\n"
        "            print(atom.serial, atom.name, residue.name, residue.seqid.num, atom.pos.x, atom.pos.y, atom.pos.z)\n";
    // The script goes into the scratch directory, which the child process inherits as its working
    // directory, so both relative names on the command line resolve.
    writeFile("read.py", script);
    std::FILE* pipe = popen("/usr/bin/python3 read.py out.pdb", "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    // Reads until the end of the output before pclose waits for the child; a child blocked on a
    // full pipe would otherwise not finish by itself.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    // A non-zero status covers a missing interpreter, a failed import and an error while reading
    // the file.
    ASSERT_EQ(pclose(pipe), 0) << "python3 with gemmi is needed";

    // The reader groups atoms by residue, so both sides are compared in (serial, x) order.
    struct Atom {
        int serial = 0;
        std::string name, resName;
        int resNum = 0;
        std::array<double, 3> coord{};
        // Each serial occurs once per structure, so x breaks the tie. This pairs the right atoms
        // as long as the two placements of an atom differ in x by more than the rounding of the
        // file.
        bool operator<(const Atom& o) const { return std::pair(serial, coord[0]) < std::pair(o.serial, o.coord[0]); }
    };
    std::vector<Atom> read, expected;
    std::istringstream lines(text);
    // The loop ends at the first line that does not parse, not just at the end of the text; the
    // size check after the sorting catches such an early stop.
    for (Atom a; lines >> a.serial >> a.name >> a.resName >> a.resNum >> a.coord[0] >> a.coord[1] >> a.coord[2];)
        read.push_back(a);
    for (int k = 0; k < 2 * 758; ++k) {
        const PdbAtom& original = structure_->atoms[static_cast<std::size_t>(k % 758)];
        expected.push_back({original.serial, original.atomName.str(), original.resName.str(), original.resNum,
                            places_[k / 758].apply(original.coord.data())});
    }
    std::sort(read.begin(), read.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(read[k].serial, expected[k].serial);
        EXPECT_EQ(read[k].name, expected[k].name);
        EXPECT_EQ(read[k].resName, expected[k].resName);
        EXPECT_EQ(read[k].resNum, expected[k].resNum);
        expectNear(read[k].coord, expected[k].coord, 0.0005 + 1e-6);
        if (HasFailure())
            break;
    }
}

TEST_F(SceneExport, AStructureFromNewProteinKeepsItsChainAndLigand)
{
    // hiv_A.pdb without the old-style text of columns 73-80, which gemmi would take for elements.
    std::ifstream in(PV_TEST_DATA "/hiv_A.pdb");
    std::string records;
    // Only atom records are copied, so TER lines of the source are dropped and those counted below
    // come from the export. A line shorter than 72 characters is kept whole.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("ATOM") || line.starts_with("HETATM"))
            records += line.substr(0, 72) + "\n";
    writeFile("hiv_A.pdb", records);
    enter("new protein", "hiv_A.pdb");
    // The fixture's two structures plus the one just read; a failed load would show here, before
    // the export is examined.
    ASSERT_EQ(sceneStructures.size(), 3);
    enter("output header", "out");

    const std::string text = readFile("out.pdb");
    const gemmi::Structure read = gemmi::read_pdb_from_memory(text.data(), text.size(), "out.pdb");
    std::map<std::pair<std::string, char>, int> atoms;  // by chain and record kind
    std::set<std::string> ligands;
    for (const gemmi::Chain& chain : read.models.at(0).chains)
        for (const gemmi::Residue& residue : chain.residues) {
            // Counts add up over all residues with the same chain name and record kind, so atoms
            // from different structures share an entry: 3 * 758 = 2274 for chain A.
            atoms[{chain.name, residue.het_flag}] += static_cast<int>(residue.atoms.size());
            if (residue.het_flag == 'H')
                ligands.insert(residue.name + " " + std::to_string(residue.seqid.num.value));
        }
    // The fixture's two structures and the added one, all chain A; the inhibitor of the added one.
    EXPECT_EQ(atoms, (std::map<std::pair<std::string, char>, int>{{{"A", 'A'}, 3 * 758}, {{"", 'H'}, 35}}));
    EXPECT_EQ(ligands, std::set<std::string>{"478 200"});
    std::size_t ters = 0;
    // The leading newline restricts matches to the start of a line. One TER for each structure's
    // chain is expected, and none for the ligand.
    for (std::size_t at = text.find("\nTER "); at != std::string::npos; at = text.find("\nTER ", at + 1))
        ++ters;
    EXPECT_EQ(ters, 3u);
}

TEST_F(SceneExport, EmptyHeaderAndUnwritablePaths)
{
    EXPECT_EQ(enter("output header", ""),
              "Output PDB file [.pdb] generated successfully!\n"
              "Making new Qelm\n"
              "Outputted file: [-0.QELM]\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(".pdb"));
    EXPECT_TRUE(std::filesystem::is_regular_file("-0.QELM"));

    // A directory that does not exist: each file is reported and skipped, and the viewer goes on.
    const std::string printed = enter("output header", "nodir/out");
    std::istringstream lines(printed);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "ERROR: Could not write output PDB file [nodir/out.pdb].");
    std::getline(lines, line);
    EXPECT_EQ(line, "Making new Qelm");
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("ERROR", 0), 0u) << line;
    EXPECT_NE(line.find("nodir/out-0.QELM"), std::string::npos) << line;
    EXPECT_FALSE(std::getline(lines, line)) << line;
    EXPECT_STREQ(outputHeader, "");
    EXPECT_EQ(sceneStructures.size(), 2);

    // A later export with a usable path must work as usual, showing that the failed one left
    // nothing behind that blocks it.
    EXPECT_EQ(enter("output header", "again"),
              "Output PDB file [again.pdb] generated successfully!\n"
              "Making new Qelm\n"
              "Outputted file: [again-0.QELM]\n");
}

TEST_F(SceneExport, SaysWhichFilesItReplaced)
{
    // Only the surface file exists beforehand, so the first export may report just that one as
    // replaced. The second finds both files from the first and reports each right after its own
    // success message.
    writeFile("old-0.QELM", "an older surface\n");
    EXPECT_EQ(enter("output header", "old"),
              "Output PDB file [old.pdb] generated successfully!\n"
              "Making new Qelm\n"
              "Outputted file: [old-0.QELM]\n"
              "Replaced the existing file [old-0.QELM].\n");
    EXPECT_EQ(enter("output header", "old"),
              "Output PDB file [old.pdb] generated successfully!\n"
              "Replaced the existing file [old.pdb].\n"
              "Making new Qelm\n"
              "Outputted file: [old-0.QELM]\n"
              "Replaced the existing file [old-0.QELM].\n");
}
