#include "viewer/alignment_import.hpp"

#include "alignment/pocket_alignment.hpp"
#include "alignment/pocket_atoms.hpp"
#include "common/program_messages.hpp"
#include "controls/control_window.hpp"
#include "molecule/atom_list.hpp"
#include "viewer/object_panel.hpp"
#include "viewer/viewer_panel.hpp"
#include "viewer/viewer_state.hpp"

#include <array>
#include <memory>

namespace {

template <class T>
T* adopt(T* object)
{
    return object != nullptr ? ownInScene(std::unique_ptr<T>(object)) : nullptr;
}

} // namespace

void importAlignment(const PocketAlignment& alignment)
{
    for (int i = 0; i < alignment.numEntries; ++i) {
        // The scene owns the entry's objects from here on, and frees them when the
        // entry's object is removed; the alignment never releases them.
        SurfaceObject* surface = adopt(alignment.surfaces.get(i));
        AtomList* structure = adopt(alignment.structures.get(i));
        std::vector<PdbAtom>* hetAtoms = adopt(alignment.hetAtoms.get(i));
        PocketAtoms* pocket = adopt(alignment.pocketAtoms.get(i));
        const auto& m = *alignment.transforms.get(i);
        const std::string& label = *alignment.labels.get(i);

        // The translation leaves the matrix: the frame applies it by its own translate step.
        float* translation =
            newTranslation({static_cast<float>(m[12]), static_cast<float>(m[13]), static_cast<float>(m[14])});
        std::array<float, 16> r{};
        for (int k = 0; k < 12; ++k)
            r[k] = static_cast<float>(m[k]);
        r[15] = static_cast<float>(m[15]);
        float* rotation = newRotation(r);

        // The pocket shares the entry's placement.
        int* residues = appendPocket(pocket, structure, hetAtoms, translation, rotation);
        // Every entry has a structure: the alignment ends the program when one cannot be read.
        if (surface != nullptr)
            importAlignedSurface(surface, translation, rotation, label, residues, i);
        else
            importAlignedStructure(structure, translation, rotation, label, residues, hetAtoms);
        say("%s", alignment.fitReports.get(i)->c_str());
        std::fflush(stdout);
    }
}

void importAlignmentHeadless(const PocketAlignment& alignment)
{
    controls::master.setHeadless(true);
    buildViewerPanel();
    importAlignment(alignment);
}

void importAlignedSurface(SurfaceObject* surface, float* translation, float* rotation, const std::string& label,
                          int* residues, int entry)
{
    const int m = sceneSurfaces.size();
    const SurfaceSwitches switches = appendSurface(surface, translation, rotation, entry);
    say("New QELM [%s] file imported from Alignment File! (numQelms: %i)\n", label.c_str(), m);
    appendSurfacePanel(label, switches, residues);
}

// The centroid is the structure's own, before its placement.
void importAlignedStructure(AtomList* structure, float* translation, float* rotation, const std::string& label,
                            int* residues, std::vector<PdbAtom>* hetAtoms)
{
    foldIntoSceneCenter(structure->centroid());
    const StructureSwitches switches = appendStructure(structure, translation, rotation, hetAtoms);
    say("New AtomList [%s] imported from Alignment File!\n", label.c_str());
    appendStructurePanel(label, switches, false, residues);
}
