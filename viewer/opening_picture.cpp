/*
 * Builds the scene from an alignment, applies the chosen switches and camera, and returns one
 * captured frame. The steps work through the viewer's shared state, so their order matters.
 */
#include "viewer/opening_picture.hpp"

#include "structure_drawing/sphere_impostors.hpp"
#include "picture/frame_capture.hpp"
#include "scene_view/drawing_window.hpp"
#include "scene_view/gl_state.hpp"
#include "viewer/alignment_import.hpp"
#include "viewer/shown_objects.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_state.hpp"

Image openingPicture(const PocketAlignment& alignment, int width, int height, const PictureChoices& choices)
{
    importAlignmentHeadless(alignment);
    initGLState();
    enableSphereImpostors();  // the spheres of the window, where the OpenGL runs shaders
    aspectRatio = setDrawingViewport(width, height);
    openingView(*viewerCamera, aspectRatio);
    for (int i = 0; choices.residues && i < pocketDrawFlags.size(); ++i)
        *pocketDrawFlags.get(i) = 1;
    for (SceneObject* surface : sceneObjectsOf(SceneObjectKind::surface))
        if (choices.transparent)
            surface->transparent = 1;
    if (choices.look)
        setEveryStructureLook(*choices.look);
    if (choices.entryColours)
        *entryColouring = 1;
    // Fitted only after the residue flags are set, because the sphere is measured from what is
    // shown at this moment.
    if (choices.fit)
        fitView(*viewerCamera, viewerShownSphere(), aspectRatio);
    // A given view comes last, so it overrides both the opening view and the fit.
    if (choices.view)
        *viewerCamera = *choices.view;
    return captureSettledFrame(drawViewerFrame);
}
