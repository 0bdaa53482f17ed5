/*
 * Makes pictures through drawViewerFrame in two ways: from the live window into the next free file
 * name, or from an alignment imported without a window into an Image.
 */
#include "viewer/viewer_picture.hpp"

#include "molecule/sphere_impostors.hpp"
#include "picture/frame_capture.hpp"
#include "picture/picture_file.hpp"
#include "scene_view/drawing_window.hpp"
#include "scene_view/gl_state.hpp"
#include "viewer/alignment_import.hpp"
#include "viewer/shown_objects.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_state.hpp"

void saveViewerPicture() { savePicture(nextPictureName(outputHeader), captureSettledFrame(drawViewerFrame)); }

Image openingPicture(const PocketAlignment& alignment, int width, int height, const PictureChoices& choices)
{
    importAlignmentHeadless(alignment);
    initGLState();
    enableSphereImpostors();  // the spheres of the window, where the OpenGL runs shaders
    aspectRatio = setDrawingViewport(width, height);
    openingView(*viewerCamera, aspectRatio);
    // Only turns boxes on: a choice left false keeps them as the import set them.
    const auto tick = [](TypedIdTable<int>& boxes, bool chosen) {
        for (int i = 0; chosen && i < boxes.size(); ++i)
            *boxes.get(i) = 1;
    };
    tick(pocketDrawFlags, choices.residues);
    tick(surfaceTransparentFlags, choices.transparent);
    if (choices.entryColours)
        *entryColouring = 1;
    // Must follow the ticking, since the sphere covers only what is shown.
    if (choices.fit)
        fitView(*viewerCamera, viewerShownSphere(), aspectRatio);
    // Overwrites the camera in place, so viewerCamera keeps its address.
    if (choices.view)
        *viewerCamera = *choices.view;
    return captureSettledFrame(drawViewerFrame);
}
