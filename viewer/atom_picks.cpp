/*
 * Finds the atom under a ray and keeps what picking leaves behind: labels, distances and the last
 * atom picked. sceneAtomHit lists a sphere for each pickable atom of the shown structures and
 * pockets, and the index of the sphere hit leads back to its atom. pickAtom turns that atom into a
 * label and, when measuring, into a distance from the pick before. These results live in file-wide
 * variables that name structures by address, so they stay until forgetPicksOf or clearPicks drops
 * them.
 */
#include "viewer/atom_picks.hpp"

#include "alignment/pocket_atoms.hpp"
#include "common/program_messages.hpp"
#include "molecule/atom_list.hpp"
#include "molecule/water.hpp"
#include "structure_drawing/atom_style.hpp"
#include "structure_drawing/structure_look.hpp"
#include "structure_drawing/structure_looks.hpp"
#include "viewer/scene_placement.hpp"
#include "viewer/viewer_state.hpp"

#include <cmath>
#include <cstdio>

namespace {

std::vector<PickLabel> labels;
std::vector<Measurement> distances;
std::optional<SceneAtom> lastPicked;

// The drawn spheres of the objects shown, in the frame the camera turns, and the atom
// each one shows.
struct Candidates {
    // Index k means the same atom in both lists; add fills them together, as a hit comes back only
    // as an index.
    std::vector<std::array<double, 4>> spheres;
    std::vector<SceneAtom> atoms;

    void add(const std::string& entry, const AtomList* structure, const PdbAtom& atom, const float* rotation,
             const float* translation, double radius, const std::array<double, 3>& centre)
    {
        // The sphere has the scene centre taken off to match the ray, while the atom keeps its
        // fitted position, which a later move of the centre leaves valid.
        const std::array<double, 3> fitted = fittedPosition(atom.coord, rotation, translation);
        spheres.push_back({fitted[0] - centre[0], fitted[1] - centre[1], fitted[2] - centre[2], radius});
        atoms.push_back({entry, structure, atom, fitted});
    }
};

// The ball of ball and stick, as the sphere drawn in that look; an atom drawn only as
// the end of sticks is picked within it too.
double stickBall(const PdbAtom& atom) { return styleOf(atom).radius * StructureLooks::kBallScale; }

// "A:ASP 25A CG": chain, residue name, number with insertion code, atom name.
std::string atomTitle(const PdbAtom& atom)
{
    std::string title = std::string(atom.chainId.view()) + ":" + std::string(atom.resName.view()) + " " +
                        std::to_string(atom.resNum);
    // A blank code means none; appending it would put two blanks before the atom name.
    if (atom.insertionCode != ' ')
        title += atom.insertionCode;
    return title + " " + std::string(atom.atomName.view());
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

std::string twoDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

std::optional<SceneAtom> sceneAtomHit(const Ray& ray)
{
    const std::array<double, 3> centre = frameCentre();
    Candidates candidates;
    for (const SceneObject* object : sceneObjectsOf(SceneObjectKind::structure)) {
        if (!object->shown())
            continue;
        const AtomList& structure = *object->structure;
        const std::vector<PdbAtom>* hetAtoms = object->hetAtoms;
        const StructureLook look = object->structureLook();
        const auto add = [&](const PdbAtom& atom, double radius) {
            candidates.add(structure.fileName, &structure, atom, object->rotation, object->translation, radius,
                           centre);
        };
        // The sphere tested follows the look: full radius for spheres, the scaled ball otherwise.
        // The cartoon adds none of these atoms, so a ray passes through it to whatever lies
        // behind.
        for (int k = 0; k < structure.numAtoms; ++k) {
            const PdbAtom& atom = structure.atoms[static_cast<std::size_t>(k)];
            if (look == StructureLook::spheres)
                add(atom, styleOf(atom).radius);
            else if (look != StructureLook::cartoon)
                add(atom, stickBall(atom));
        }
        // Sticks and ball and stick draw the HETATM records too; the cartoon draws the ligands.
        if (hetAtoms != nullptr && look != StructureLook::spheres)
            for (const PdbAtom& atom : *hetAtoms)
                if (look != StructureLook::cartoon || !isWater(atom.resName.view()))
                    add(atom, stickBall(atom));
    }
    // Pockets have draw flags of their own, so a residue can be picked here while its entry is
    // shown as a surface.
    for (int i = 0; i < scenePockets.size(); ++i) {
        if (*pocketDrawFlags.get(i) == 0)
            continue;
        const AtomList* structure = entryStructures.get(i);
        const std::string entry = structure != nullptr ? structure->fileName : std::string();
        for (const PdbAtom& atom : scenePockets.get(i)->atoms)
            candidates.add(entry, structure, atom, pocketRotations.get(i), pocketTranslations.get(i),
                           ballRadius(atom), centre);
    }
    const std::optional<std::size_t> hit = firstSphereHit(ray, candidates.spheres);
    if (!hit)
        return std::nullopt;
    return std::move(candidates.atoms[*hit]);
}

void pickAtom(const Ray& ray, bool measure)
{
    // A miss leaves the last pick in place, so a click on empty space does not break off a
    // measurement.
    std::optional<SceneAtom> hit = sceneAtomHit(ray);
    if (!hit)
        return;
    const PdbAtom& atom = hit->atom;
    const std::string title = atomTitle(atom);
    labels.push_back({hit->fitted, title, hit->structure});
    // Without an earlier pick, a measuring one only reports its atom. Between fitted (0, 0, 0) and
    // (1, 2, 2) d is 3 and the text starts with 3.00.
    if (measure && lastPicked) {
        const double d = distance(lastPicked->fitted, hit->fitted);
        distances.push_back(
            {lastPicked->fitted, hit->fitted, twoDecimals(d) + " \u00c5", lastPicked->structure, hit->structure});
        say("Distance %.2f \u00c5 from [%s] %s to [%s] %s\n", d, lastPicked->entry.c_str(),
            atomTitle(lastPicked->atom).c_str(), hit->entry.c_str(), title.c_str());
    } else {
        say("Picked [%s] %s (%s) at %.3f, %.3f, %.3f in the file, %.3f, %.3f, %.3f fitted\n", hit->entry.c_str(),
            title.c_str(), atom.element.c_str(), atom.coord[0], atom.coord[1], atom.coord[2], hit->fitted[0],
            hit->fitted[1], hit->fitted[2]);
    }
    // Comes last because atom refers into hit. Measuring picks chain: A, B, C give the distances A
    // to B and B to C.
    lastPicked = std::move(hit);
}

void clearPicks()
{
    labels.clear();
    distances.clear();
    lastPicked.reset();
    say("Labels and distances cleared\n");
}

// Only compares the address and never reads through it. A distance goes when either of its ends
// lies on the structure, even if the other end's structure stays.
void forgetPicksOf(const AtomList* structure)
{
    std::erase_if(labels, [structure](const PickLabel& label) { return label.structure == structure; });
    std::erase_if(distances, [structure](const Measurement& m) {
        return m.fromStructure == structure || m.toStructure == structure;
    });
    if (lastPicked && lastPicked->structure == structure)
        lastPicked.reset();
}

const std::vector<PickLabel>& pickLabels() { return labels; }

const std::vector<Measurement>& measurements() { return distances; }
