/*
 * Joins the drawing window's mouse and keys to the editor. handleEditorInput gives the shared
 * input handler the camera, a function that bounds what is shown, and callbacks; those for
 * background and axes go through the button's control id, so the button's own command runs. A
 * picked pixel becomes a ray tested in the same centred frame as the drawing.
 */
#include "probe_editor/editor_input.hpp"

#include "controls/control_window.hpp"
#include "probe_editor/editor_display.hpp"
#include "probe_editor/editor_panel.hpp"
#include "probe_editor/editor_picture.hpp"
#include "probe_editor/editor_state.hpp"
#include "probe_editor/editor_structure.hpp"
#include "scene_view/drawing_input.hpp"
#include "surface/surface_object.hpp"

#include <GL/freeglut.h>

#include <array>
#include <cmath>
#include <vector>

ViewSphere editorShownSphere()
{
    std::vector<std::array<double, 4>> balls;
    if (editorSurface != nullptr && *editorDrawSurface == 1) {
        const std::array<double, 3>& c = editorSurface->centroid;
        const std::vector<double>& p = editorSurface->points;
        // points is a flat run of x, y, z; testing k + 2 rather than subtracting from the unsigned
        // size keeps an empty list from wrapping.
        for (std::size_t k = 0; k + 2 < p.size(); k += 3)
            balls.push_back({p[k] - c[0], p[k + 1] - c[1], p[k + 2] - c[2], 0});
    }
    for (int k = 0; k < spherePositions.size(); ++k)
        if (*sphereDrawFlags.get(k) == 1) {
            // Probe positions are already relative to the centroid, so nothing is subtracted here.
            const float* at = spherePositions.get(k);
            balls.push_back({at[0], at[1], at[2], std::abs(*sphereRadii.get(k))});
        }
    // A cube's corners lie half its edge times the square root of 3 from its centre.
    for (int k = 0; k < cubePositions.size(); ++k)
        if (*cubeDrawFlags.get(k) != 0) {
            const float* at = cubePositions.get(k);
            balls.push_back({at[0], at[1], at[2], std::abs(*cubeSizes.get(k)) * std::sqrt(3.0)});
        }
    return enclosingSphere(balls);
}

void handleEditorInput()
{
    handleDrawingInput({
        editorCamera.get(),
        editorShownSphere,
        [] { editorControl(backgroundButtonId); },
        [] { editorControl(drawAxesButtonId); },
        saveEditorPicture,
        [] { editorControlsWindow->valueSet(); },
        [](int x, int y) {
            // Adding 0.5 aims the ray at the pixel's middle instead of its corner.
            const Ray ray = pixelRay(*editorCamera, x + 0.5, y + 0.5, glutGet(GLUT_WINDOW_WIDTH),
                                     glutGet(GLUT_WINDOW_HEIGHT));
            pickEditorAtom(ray, editorSurface != nullptr ? editorSurface->centroid : std::array<double, 3>{});
        },
    });
}
