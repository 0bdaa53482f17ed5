/*
 * Writes the scene's objects to files at their placed coordinates, working on copies so that the
 * scene keeps its own. exportScene calls an export function for each kind of object the scene has.
 * The PDB exports hand writePdbFile a function that writes the records; it opens the file, writes
 * the header, calls that function, then checks and reports the result. Surfaces are placed as
 * whole arrays and go to writeSurfaceFile instead. Results are combined so that one failed file
 * does not stop the later ones.
 */
#include "viewer/scene_export.hpp"

#include "alignment/pocket_atoms.hpp"
#include "common/program_messages.hpp"
#include "molecule/atom_list.hpp"
#include "surface/surface_file_writer.hpp"
#include "surface/surface_object.hpp"
#include "viewer/viewer_state.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The header is a banner, an empty line and the banner again, as in the other files the program writes.
constexpr const char* remarkBanner = "REMARK  ######################################################################\n";

// Every point of a flat x y z array placed by the object's R and T.
std::vector<double> placeAll(const std::vector<double>& points, const float* rotation, const float* translation,
                             bool withTranslation)
{
    // Starts as zeros; the loop takes whole triples only, so one or two values left over at the
    // end would stay 0.
    std::vector<double> placed(points.size());
    for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
        const std::array<double, 3> p = placePoint(rotation, translation, &points[i], withTranslation);
        std::copy(p.begin(), p.end(), placed.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return placed;
}

} // namespace

// Row r takes one element from each column: row 1 reads rotation[1], [5] and [9], then adds
// rotation[13]. The floats are widened to double before multiplying. With an identity rotation and
// a translation of (1, 0, 0), the point (2, 3, 4) becomes (3, 3, 4), or stays as it is when
// withTranslation is false.
std::array<double, 3> placePoint(const float* rotation, const float* translation, const double* p,
                                 bool withTranslation)
{
    std::array<double, 3> placed{};
    for (int r = 0; r < 3; ++r) {
        placed[r] = double{rotation[r]} * p[0] + double{rotation[4 + r]} * p[1] + double{rotation[8 + r]} * p[2] +
                    double{rotation[12 + r]};
        if (withTranslation)
            placed[r] += double{translation[r]};
    }
    return placed;
}

namespace {

// The placed atom's record, made from a copy: the scene keeps its coordinates.
template <class Record>
void writePlaced(std::FILE* file, const PdbAtom& atom, const float* rotation, const float* translation,
                 const Record& record)
{
    PdbAtom placed = atom;
    placed.coord = placePoint(rotation, translation, atom.coord.data());
    const std::string line = record(placed);
    // The count written is not looked at here: a failed write sets the stream's error flag, which
    // writePdbFile reads once after all the records.
    std::fwrite(line.data(), 1, line.size(), file);
}

// A PDB file of the export: the REMARK lines, then what writeRecords writes; reports
// the file written or the failure.
template <class Records>
bool writePdbFile(const std::string& path, const Records& writeRecords)
{
    // Asked before fopen, since mode "w" creates a file that was not there and the answer would
    // then be true in both cases.
    const bool replacing = std::filesystem::exists(path);
    std::FILE* file = std::fopen(path.c_str(), "w");
    bool written = file != nullptr;
    if (written) {
        std::fputs(remarkBanner, file);
        std::fputs("\n", file);
        std::fputs(remarkBanner, file);
        writeRecords(file);
        // ferror needs an open stream, so it is read before the close.
        written = std::ferror(file) == 0;
        // Buffered data may be written out only at the close, so fclose can fail as well. It
        // stands left of && so that the file is closed even after a failed write.
        written = std::fclose(file) == 0 && written;
    }
    // Reached both when the file could not be opened and when a write or the close failed.
    if (!written) {
        say("ERROR: Could not write output PDB file [%s].\n", path.c_str());
        return false;
    }
    say("Output PDB file [%s] generated successfully!\n", path.c_str());
    if (replacing)
        sayReplaced(path);
    return true;
}

// A structure's records at its placement: the ATOM records, a TER record after each
// chain's last one, then the HETATM records.
void writeStructure(std::FILE* file, const AtomList& structure, const std::vector<PdbAtom>* hetAtoms,
                    const float* rotation, const float* translation)
{
    const std::vector<PdbAtom>& atoms = structure.atoms;
    for (std::size_t k = 0; k < atoms.size(); ++k) {
        writePlaced(file, atoms[k], rotation, translation, [](const PdbAtom& placed) { return placed.toPdbLine(); });
        // A chain ends where the next atom's chainId differs or the list ends; the end is tested
        // first, which keeps atoms[k + 1] in range. Chains A, A, B give a TER after the second and
        // third atoms. A chain name that comes back later in the list gets a TER after each of its
        // runs.
        if (k + 1 == atoms.size() || atoms[k + 1].chainId != atoms[k].chainId)
            std::fputs(atoms[k].toTerLine().c_str(), file);
    }
    if (hetAtoms != nullptr)
        for (const PdbAtom& atom : *hetAtoms)
            writePlaced(file, atom, rotation, translation,
                        [](const PdbAtom& placed) { return placed.toPdbLine(PdbRecord::hetatm); });
}

} // namespace

bool exportStructures(const std::string& header)
{
    return writePdbFile(header + ".pdb", [](std::FILE* file) {
        for (const SceneObject* structure : sceneObjectsOf(SceneObjectKind::structure))
            writeStructure(file, *structure->structure, structure->hetAtoms, structure->rotation,
                           structure->translation);
    });
}

bool exportPockets(const std::string& header)
{
    return writePdbFile(header + "-pocket.pdb", [](std::FILE* file) {
        for (int i = 0; i < scenePockets.size(); ++i) {
            // One model per entry: the entries' residues share numbers and chain names.
            std::fprintf(file, "MODEL     %4d\n", i + 1);
            // An entry's atoms, rotation and translation are found at the same index i of three
            // tables, which must stay in step.
            const PocketAtoms& pocket = *scenePockets.get(i);
            for (std::size_t k = 0; k < pocket.atoms.size(); ++k)
                writePlaced(file, pocket.atoms[k], pocketRotations.get(i), pocketTranslations.get(i),
                            [&](const PdbAtom& placed) {
                                // The ligands' atoms follow the residues' in one list: with
                                // ligandStart 40 and 45 atoms, 0 to 39 become ATOM records and 40
                                // to 44 HETATM.
                                return placed.toPdbLine(k >= pocket.ligandStart ? PdbRecord::hetatm : PdbRecord::atom);
                            });
            std::fputs("ENDMDL\n", file);
        }
        std::fputs("END\n", file);
    });
}

bool exportEntryStructures(const std::string& header)
{
    bool written = true;
    // The file name takes the entry's number from pocketEntries, not the index i, so the two may
    // differ.
    for (int i = 0; i < entryStructures.size(); ++i)
        written = writePdbFile(header + "-" + std::to_string(*pocketEntries.get(i)) + ".pdb", [i](std::FILE* file) {
                      writeStructure(file, *entryStructures.get(i), entryHetAtoms.get(i), pocketRotations.get(i),
                                     pocketTranslations.get(i));
                  }) && written;
    return written;
}

bool exportSurfaces(const std::string& header)
{
    bool allWritten = true;
    const std::vector<SceneObject*> surfaces = sceneObjectsOf(SceneObjectKind::surface);
    // The number in the file name counts surfaces only, from 0 in scene order, so it is not the
    // object's place among all the scene's objects.
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        say("Making new Qelm\n");
        const SurfaceObject& surface = *surfaces[i]->surface;
        const float* rotation = surfaces[i]->rotation;
        const float* translation = surfaces[i]->translation;
        // Normals are directions: rotated, never moved.
        SurfaceObject placed(surface.numPoints, placeAll(surface.points, rotation, translation, true),
                             placeAll(surface.normals, rotation, translation, false), surface.numTriangles,
                             surface.triangles);
        // The constructor call above passes no colours, so the copy is given them separately.
        placed.setColors(surface.colors);

        const std::string path = header + "-" + std::to_string(i) + ".QELM";
        const bool replacing = std::filesystem::exists(path);
        // The writer reports a file that cannot be created.
        const bool written = writeSurfaceFile(placed, path, ColorSection::written);
        if (written) {
            say("Outputted file: [%s]\n", path.c_str());
            if (replacing)
                sayReplaced(path);
        }
        allWritten = allWritten && written;
    }
    return allWritten;
}

bool exportScene(const std::string& header)
{
    bool written = true;
    // Without this test a scene with no structures would still get a PDB file holding nothing but
    // the header.
    if (!sceneObjectsOf(SceneObjectKind::structure).empty())
        written = exportStructures(header) && written;
    if (!sceneObjectsOf(SceneObjectKind::surface).empty())
        written = exportSurfaces(header) && written;
    if (scenePockets.size() > 0) {
        written = exportPockets(header) && written;
        written = exportEntryStructures(header) && written;
    }
    return written;
}
