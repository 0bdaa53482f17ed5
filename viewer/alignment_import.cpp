#include "viewer/alignment_import.hpp"

#include "alignment/pocket_alignment.hpp"
#include "molecule/atom_list.hpp"
#include "viewer/object_panel.hpp"
#include "viewer/viewer_state.hpp"

#include <array>
#include <cstdio>

void importAlignment(const PocketAlignment& alignment)
{
    for (int i = 0; i < alignment.numEntries; ++i) {
        auto* surface = idTableGetAs<SurfaceObject>(alignment.surfaces, i);
        auto* structure = idTableGetAs<AtomList>(alignment.structures, i);
        const auto& m = *idTableGetAs<std::array<double, 16>>(alignment.transforms, i);
        const std::string& label = *idTableGetAs<std::string>(alignment.labels, i);

        // The translation leaves the matrix: the frame applies it by its own translate step.
        float* translation =
            newTranslation({static_cast<float>(m[12]), static_cast<float>(m[13]), static_cast<float>(m[14])});
        std::array<float, 16> r{};
        for (int k = 0; k < 12; ++k)
            r[k] = static_cast<float>(m[k]);
        r[15] = static_cast<float>(m[15]);
        float* rotation = newRotation(r);

        // Every entry has a structure: the alignment ends the program when one cannot be read.
        if (surface != nullptr)
            importAlignedSurface(surface, translation, rotation, label);
        else
            importAlignedStructure(structure, translation, rotation, label);
    }
}

void importAlignedSurface(SurfaceObject* surface, float* translation, float* rotation, const std::string& label)
{
    const int m = sceneSurfaces.size();
    const SurfaceSwitches switches = appendSurface(surface, translation, rotation);
    std::printf("New QELM [%s] file imported from Alignment File! (numQelms: %i)\n", label.c_str(), m);
    appendSurfacePanel(label, switches);
}

// The centroid is the structure's own, before its placement.
void importAlignedStructure(AtomList* structure, float* translation, float* rotation, const std::string& label)
{
    foldIntoSceneCenter(structure->centroid());
    int* draw = appendStructure(structure, translation, rotation);
    std::printf("New AtomList [%s] imported from Alignment File!\n", label.c_str());
    appendStructurePanel(label, draw, false);
}
