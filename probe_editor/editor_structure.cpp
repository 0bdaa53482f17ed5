/*
 * Keeps the structure shown with the surface and the atom picked in it. Loading fills the
 * structure and a filtered copy of its ligand atoms; a pick stores only which list and an index,
 * and editorPlacement turns that into a position when a sphere is added. Coordinates stay in the
 * file's frame; only the spheres tested against the ray are shifted by the centroid.
 */
#include "probe_editor/editor_structure.hpp"

#include "common/program_messages.hpp"
#include "molecule/water.hpp"
#include "structure_drawing/atom_style.hpp"

#include <vector>

std::unique_ptr<int> editorPlaceOnAtom = std::make_unique<int>(0);
std::unique_ptr<int> editorPlaceOnResidue = std::make_unique<int>(0);

namespace {

std::unique_ptr<StructureFile> structure;
std::vector<PdbAtom> ligands;

// The picked atom: in the ATOM list, or among the ligand atoms.
struct Pick {
    bool ligand = false;
    std::size_t index = 0;
};
std::optional<Pick> picked;

// Valid only while the lists the pick was made from are unchanged; a ligand pick indexes the
// filtered ligands, not hetAtoms.
const PdbAtom& atomOf(const Pick& pick)
{
    return pick.ligand ? ligands[pick.index] : structure->atoms->atoms[pick.index];
}

bool sameResidue(const PdbAtom& a, const PdbAtom& b)
{
    // The insertion code separates residues that share a number, such as 52 and 52A.
    return a.chainId == b.chainId && a.resNum == b.resNum && a.insertionCode == b.insertionCode &&
           a.resName == b.resName;
}

std::array<double, 3> residueCentroid(const Pick& pick)
{
    const PdbAtom& atom = atomOf(pick);
    const std::vector<PdbAtom>& list = pick.ligand ? ligands : structure->atoms->atoms;
    std::array<double, 3> sum{};
    int n = 0;
    for (const PdbAtom& other : list)
        if (sameResidue(other, atom)) {
            for (int k = 0; k < 3; ++k)
                sum[k] += other.coord[k];
            ++n;
        }
    // n is at least 1, since the picked atom is in the list and matches itself.
    for (double& s : sum)
        s /= n;
    return sum;
}

} // namespace

void loadEditorStructure(const std::string& path)
{
    StructureReading reading = readStructureFile(path);
    // Returning here leaves whatever structure was held before in place.
    if (reading.error) {
        say("%s", reading.error->message.c_str());
        return;
    }
    structure = std::make_unique<StructureFile>(std::move(*reading.structure));
    ligands.clear();
    for (const PdbAtom& atom : structure->hetAtoms)
        if (!isWater(atom.resName))
            ligands.push_back(atom);
    say("Showing %d atoms and %zu ligand atoms of [%s]\n", structure->atoms->numAtoms, ligands.size(), path.c_str());
}

void clearEditorStructure()
{
    structure.reset();
    ligands.clear();
    // The pick is an index into the lists just emptied, so it has to go with them.
    picked.reset();
}

const StructureFile* editorStructure() { return structure.get(); }

const std::vector<PdbAtom>& editorLigandAtoms() { return ligands; }

bool pickEditorAtom(const Ray& ray, const std::array<double, 3>& centre)
{
    picked.reset();
    if (!structure)
        return false;
    // Spheres as drawn: the ATOM atoms space-filling, then the ligands' balls.
    std::vector<std::array<double, 4>> spheres;
    for (const PdbAtom& atom : structure->atoms->atoms)
        spheres.push_back({atom.coord[0] - centre[0], atom.coord[1] - centre[1], atom.coord[2] - centre[2],
                           styleOf(atom).radius});
    for (const PdbAtom& atom : ligands)
        spheres.push_back({atom.coord[0] - centre[0], atom.coord[1] - centre[1], atom.coord[2] - centre[2],
                           ballRadius(atom)});
    const std::optional<std::size_t> hit = firstSphereHit(ray, spheres);
    if (!hit)
        return false;
    const std::size_t proteinAtoms = structure->atoms->atoms.size();
    // Ligand spheres follow the protein's in one list: with 100 protein atoms, hit 99 is protein
    // atom 99 and hit 103 is ligand atom 3.
    picked = Pick{*hit >= proteinAtoms, *hit >= proteinAtoms ? *hit - proteinAtoms : *hit};
    const PdbAtom& atom = atomOf(*picked);
    const std::array<double, 3> residue = residueCentroid(*picked);
    say("Picked %s %s:%s %d%s %s (%s) at %.3f, %.3f, %.3f; its %s's centroid %.3f, %.3f, %.3f\n",
        picked->ligand ? "ligand" : "residue", atom.chainId.c_str(), atom.resName.c_str(), atom.resNum,
        atom.insertionCode == ' ' ? "" : std::string(1, atom.insertionCode).c_str(), atom.atomName.c_str(),
        atom.element.c_str(), atom.coord[0], atom.coord[1], atom.coord[2], picked->ligand ? "ligand" : "residue",
        residue[0], residue[1], residue[2]);
    return true;
}

std::optional<std::array<double, 3>> editorPlacement()
{
    if (!picked)
        return std::nullopt;
    // Tested first, so the residue's centroid wins when both switches are on.
    if (*editorPlaceOnResidue != 0)
        return residueCentroid(*picked);
    if (*editorPlaceOnAtom != 0)
        return atomOf(*picked).coord;
    return std::nullopt;
}
