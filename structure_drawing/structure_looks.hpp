#pragma once
// One structure drawn in any of its looks (structure_look.hpp). Space-filling is the
// model of atom_drawing.hpp; the other looks take the HETATM records too, and keep
// what they compute (bonds, secondary structure, the cartoon's tube) from frame to
// frame, made when the look is first drawn. Needs OpenGL: library pv_structure_drawing.

#include "molecule/atom_list.hpp"
#include "structure_drawing/bond_lines.hpp"
#include "structure_drawing/structure_look.hpp"
#include "structure_drawing/coloured_mesh.hpp"
#include "structure_drawing/sphere_set.hpp"

#include <memory>
#include <optional>
#include <vector>

class StructureLooks {
public:
    // Both must outlive this; hetAtoms may be null.
    StructureLooks(const AtomList& atoms, const std::vector<PdbAtom>* hetAtoms);

    // Draws in the current frame, in the structure's own coordinates.
    void draw(StructureLook look);

    // Line width of a stick, in pixels.
    static constexpr float kStickWidth = 3.0f;
    // A ball of ball and stick is this part of the atom's space-filling sphere.
    static constexpr float kBallScale = 0.25f;

    // Bonds as lines and the atoms without a bond as points.
    struct Sticks {
        LineSet bonds;
        LineSet lone;
    };

private:
    const AtomList& everyAtom();
    const Sticks& sticks();
    void drawCartoon();

    const AtomList& atoms_;
    const std::vector<PdbAtom>* hetAtoms_;
    std::optional<AtomList> everyAtom_;  // the ATOM records, then the HETATM records
    std::optional<SphereSet> spheres_;   // space-filling
    std::optional<SphereSet> balls_;     // ball and stick
    std::optional<Sticks> sticks_;
    std::optional<ColouredMesh> cartoon_;
    std::optional<Sticks> ligands_;      // HETATM records other than water, beside the cartoon
};
