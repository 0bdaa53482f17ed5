#include "viewer/viewer_picture.hpp"

#include "molecule/sphere_impostors.hpp"
#include "picture/frame_capture.hpp"
#include "picture/picture_file.hpp"
#include "scene_view/drawing_window.hpp"
#include "scene_view/gl_state.hpp"
#include "viewer/alignment_import.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_state.hpp"

void saveViewerPicture() { savePicture(nextPictureName(outputHeader), captureSettledFrame(drawViewerFrame)); }

Image openingPicture(const PocketAlignment& alignment, int width, int height)
{
    importAlignmentHeadless(alignment);
    initGLState();
    enableSphereImpostors();  // the spheres of the window, where the OpenGL runs shaders
    aspectRatio = setDrawingViewport(width, height);
    return captureSettledFrame(drawViewerFrame);
}
