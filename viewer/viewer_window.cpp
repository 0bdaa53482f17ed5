#include "viewer/viewer_window.hpp"

#include "structure_drawing/sphere_impostors.hpp"
#include "scene_view/drawing_window.hpp"
#include "scene_view/gl_state.hpp"
#include "viewer/alignment_import.hpp"
#include "viewer/shown_objects.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_input.hpp"
#include "viewer/viewer_panel.hpp"
#include "viewer/viewer_state.hpp"

#include <GL/freeglut.h>


void openViewer(PocketAlignment* alignment, std::optional<StructureLook> look)
{
    mainWindow = openDrawingWindow(viewerDisplay);
    buildViewerPanel();
    handleViewerInput();
    if (alignment != nullptr)
        importAlignment(*alignment);
    if (look)
        setEveryStructureLook(*look);
    // The drawing window is current again once the Controls window is built.
    openingView(*viewerCamera, static_cast<double>(glutGet(GLUT_WINDOW_WIDTH)) / glutGet(GLUT_WINDOW_HEIGHT));
    initGLState();
    enableSphereImpostors();  // else the tessellated spheres, on an OpenGL without shaders
}

void runViewer(PocketAlignment* alignment, std::optional<StructureLook> look)
{
    openViewer(alignment, look);
    runDrawingLoop();
}
