#include "viewer/viewer_picture.hpp"

#include "controls/control_window.hpp"
#include "picture/frame_capture.hpp"
#include "viewer/alignment_import.hpp"
#include "viewer/drawing_window.hpp"
#include "viewer/gl_state.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_panel.hpp"
#include "viewer/viewer_state.hpp"

Image viewerPicture()
{
    // A frame depends on the material that the one before it left behind: the second
    // of two frames is the settled picture that the window shows.
    drawViewerFrame();
    drawViewerFrame();
    return captureFrame();
}

Image openingPicture(const PocketAlignment& alignment, int width, int height)
{
    // The Controls window is built as in the window, without GLUT: the import adds panels to it.
    controls::master.setHeadless(true);
    buildViewerPanel();
    importAlignment(alignment);
    initGLState();
    aspectRatio = setDrawingViewport(width, height);
    return viewerPicture();
}
