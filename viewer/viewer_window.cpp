#include "viewer/viewer_window.hpp"

#include "viewer/alignment_import.hpp"
#include "scene_view/drawing_window.hpp"
#include "scene_view/gl_state.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_panel.hpp"
#include "viewer/viewer_state.hpp"

#include <GL/freeglut.h>

#include <cstdlib>

void openViewer(PocketAlignment* alignment)
{
    mainWindow = openDrawingWindow(viewerDisplay);
    buildViewerPanel();
    if (alignment != nullptr)
        importAlignment(*alignment);
    initGLState();
}

void runViewer(PocketAlignment* alignment)
{
    openViewer(alignment);
    glutMainLoop();
    std::exit(0);  // glutMainLoop does not return; this keeps the promise if it ever did
}
