#include "probe_editor/editor_window.hpp"

#include "probe_editor/editor_display.hpp"
#include "probe_editor/editor_panel.hpp"
#include "probe_editor/editor_state.hpp"
#include "surface/surface_object.hpp"
#include "scene_view/drawing_window.hpp"
#include "scene_view/gl_state.hpp"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

void openProbeEditor(std::unique_ptr<SurfaceObject> surface, const std::string& surfacePath)
{
    editorWindow = openDrawingWindow(editorDisplay);
    buildEditorPanel();
    setEditorSurface(std::move(surface), surfacePath);
    initGLState();
}

void runProbeEditor(std::unique_ptr<SurfaceObject> surface, const std::string& surfacePath)
{
    openProbeEditor(std::move(surface), surfacePath);
    glutMainLoop();
    std::exit(0);  // closing a window ends the process inside the loop
}

void setEditorSurface(std::unique_ptr<SurfaceObject> surface, const std::string& surfacePath)
{
    // The surface lives as long as the program.
    static std::unique_ptr<SurfaceObject> owner;
    owner = std::move(surface);
    editorSurface = owner.get();
    if (editorSurface == nullptr) {
        std::printf("ERROR: Unable to open surface file [%s]; no surface shown.\n", surfacePath.c_str());
        std::fflush(stdout);
    }
}

void editorReshape(int width, int height) { editorAspectRatio = reshapeDrawingWindow(width, height); }

void editorIdle() { redrawDrawingWindow(editorWindow); }
