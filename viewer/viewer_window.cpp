#include "viewer/viewer_window.hpp"

#include "viewer/alignment_import.hpp"
#include "viewer/gl_state.hpp"
#include "viewer/viewer_display.hpp"
#include "viewer/viewer_panel.hpp"
#include "viewer/viewer_state.hpp"

#include <GL/freeglut.h>

#include <cstdlib>

void openViewer(PocketAlignment* alignment)
{
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(600, 600);
    glutInitWindowPosition(200, 250);
    mainWindow = glutCreateWindow("Vedodovuzur Idadizizavar iz Evevuvavid, Edira Rur 2007");
    glutIgnoreKeyRepeat(1);
    glutDisplayFunc(viewerDisplay);
    glutMouseFunc(ignoreInput);
    glutKeyboardFunc(ignoreInput);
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
