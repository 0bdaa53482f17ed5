/*
 * Starts the editor and owns its surface. openProbeEditor builds the window, its controls and its
 * input, then takes in surface, structure and probes in that order; runProbeEditor adds the event
 * loop. A missing surface or an unreadable structure is reported and the editor carries on without
 * it. The reshape and idle functions are registered when the panel is built.
 */
#include "probe_editor/editor_window.hpp"

#include "common/program_messages.hpp"
#include "probe_editor/editor_display.hpp"
#include "probe_editor/editor_input.hpp"
#include "probe_editor/editor_panel.hpp"
#include "structure_drawing/sphere_impostors.hpp"
#include "probe_editor/editor_state.hpp"
#include "probe_editor/editor_structure.hpp"
#include "surface/surface_object.hpp"
#include "scene_view/drawing_window.hpp"
#include "scene_view/gl_state.hpp"

void openProbeEditor(std::unique_ptr<SurfaceObject> surface, const EditorFiles& files)
{
    // The id must be stored before the panel is built, which hands it to the Controls window.
    editorWindow = openDrawingWindow(editorDisplay);
    buildEditorPanel();
    handleEditorInput();
    setEditorSurface(std::move(surface), files.surface);
    initGLState();
    if (!files.structure.empty()) {
        enableSphereImpostors();  // else the tessellated spheres, on an OpenGL without shaders
        loadEditorStructure(files.structure);
        if (editorStructure() != nullptr)
            addPlacementSwitches();
    }
    // Positions in the file are in the surface's frame: the surface comes first.
    if (!files.probes.empty())
        loadPrimitives(files.probes);
}

void runProbeEditor(std::unique_ptr<SurfaceObject> surface, const EditorFiles& files)
{
    openProbeEditor(std::move(surface), files);
    runDrawingLoop();
}

void setEditorSurface(std::unique_ptr<SurfaceObject> surface, const std::string& surfacePath)
{
    // The surface lives as long as the program.
    static std::unique_ptr<SurfaceObject> owner;
    // Assigning destroys any earlier surface, so editorSurface is pointed at the new one at once.
    owner = std::move(surface);
    editorSurface = owner.get();
    if (editorSurface == nullptr)
        say("ERROR: Unable to open surface file [%s]; no surface shown.\n", surfacePath.c_str());
}

void editorReshape(int width, int height) { editorAspectRatio = reshapeDrawingWindow(width, height); }

void editorIdle() { redrawDrawingWindow(editorWindow); }
