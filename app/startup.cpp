#include "app/startup.hpp"

#include "viewer/viewer_state.hpp"
#include "viewer/viewer_window.hpp"

#include <GL/freeglut.h>

#include <cstdio>

namespace {

// GLUT's own command-line options are not supported: it sees only the program name.
void initGlut()
{
    char name[] = "pocketview";
    char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
}

} // namespace

int startup(int argc, char**)
{
    // Tests read the messages through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    if (argc == 1) {
        Renderer renderer;  // lives until the process ends: runViewer never returns
        initGlut();
        runViewer(nullptr);
    }
    return 0;
}
