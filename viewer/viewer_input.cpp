#include "viewer/viewer_input.hpp"

#include "controls/control_window.hpp"
#include "molecule/atom_list.hpp"
#include "scene_view/drawing_input.hpp"
#include "scene_view/sphere_pick.hpp"
#include "surface/surface_object.hpp"
#include "viewer/atom_picks.hpp"
#include "viewer/scene_placement.hpp"
#include "viewer/viewer_control.hpp"
#include "viewer/viewer_picture.hpp"
#include "viewer/viewer_state.hpp"

#include <GL/freeglut.h>

#include <array>
#include <vector>

namespace {

// Room for the largest atom the frame draws (sulphur).
constexpr double atomReach = 1.85;

// Adds each point of an object as the frame places it: rotation * p + translation - centre.
void addPlaced(std::vector<std::array<double, 4>>& balls, const double* points, int count, double radius,
               const float* rotation, const float* translation, const std::array<double, 3>& centre)
{
    for (int k = 0; k < count; ++k) {
        const std::array<double, 3> fitted =
            fittedPosition({points[3 * k], points[3 * k + 1], points[3 * k + 2]}, rotation, translation);
        balls.push_back({fitted[0] - centre[0], fitted[1] - centre[1], fitted[2] - centre[2], radius});
    }
}

// The ray through the centre of window pixel (x, y) of the drawing window.
Ray rayAt(int x, int y)
{
    return pixelRay(*viewerCamera, x + 0.5, y + 0.5, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

} // namespace

ViewSphere viewerShownSphere()
{
    const std::array<double, 3> centre = frameCentre();
    std::vector<std::array<double, 4>> balls;
    for (int i = 0; i < sceneStructures.size(); ++i) {
        if (*structureDrawFlags.get(i) == 0)
            continue;
        const AtomList& structure = *sceneStructures.get(i);
        for (const PdbAtom& atom : structure.atoms)
            addPlaced(balls, atom.coord.data(), 1, atomReach, structureRotations.get(i),
                      structureTranslations.get(i), centre);
    }
    for (int i = 0; i < sceneSurfaces.size(); ++i) {
        if (*surfaceDrawFlags.get(i) == 0)
            continue;
        const SurfaceObject& surface = *sceneSurfaces.get(i);
        addPlaced(balls, surface.points.data(), surface.numPoints, 0, surfaceRotations.get(i),
                  surfaceTranslations.get(i), centre);
    }
    return enclosingSphere(balls);
}

void handleViewerInput()
{
    handleDrawingInput({
        viewerCamera,
        viewerShownSphere,
        [] { viewerControl(backgroundButtonId); },
        [] { viewerControl(drawAxesButtonId); },
        saveViewerPicture,
        // The Controls window redraws, so the Rotation ball shows the turn, and its
        // idle handler asks the drawing window for a frame.
        [] { controlsWindow->valueSet(); },
        [](int x, int y) { pickAtom(rayAt(x, y), false); },
        [](int x, int y) { pickAtom(rayAt(x, y), true); },
        clearPicks,
    });
}
