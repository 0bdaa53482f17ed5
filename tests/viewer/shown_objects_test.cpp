// What the viewer's mouse gestures turn about and fit: the structures shown, placed as
// the frame places them (rotation and translation first, then the scene centre off).

#include "viewer/shown_objects.hpp"

#include "molecule/atom_list.hpp"
#include "tests/molecule/make_atom.hpp"
#include "viewer/viewer_state.hpp"

#include <gtest/gtest.h>

TEST(ShownObjects, TheShownSphereHoldsTheAtomsWhereTheFrameDrawsThem)
{
    Renderer renderer;
    AtomList structure(1);
    structure.atoms[0] = makeAtom(1, "CA", "ALA", 1, {0, -10, -20});
    // A quarter turn about z, (x, y, z) -> (-y, x, z), then moved by (0, 0, -5): the atom
    // is fitted at (10, 0, -25); with the centre (1, 2, 3) taken off, drawn at (9, -2, -28).
    std::array<float, 3> translation{0, 0, -5};
    std::array<float, 16> quarter{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    appendStructure(&structure, translation.data(), quarter.data());
    sceneCenter[0] = 1;
    sceneCenter[1] = 2;
    sceneCenter[2] = 3;
    const ViewSphere shown = viewerShownSphere();
    EXPECT_NEAR(shown.centre[0], 9, 1e-9);
    EXPECT_NEAR(shown.centre[1], -2, 1e-9);
    EXPECT_NEAR(shown.centre[2], -28, 1e-9);
    EXPECT_NEAR(shown.radius, 1.85, 1e-9);  // room for the largest atom
}
