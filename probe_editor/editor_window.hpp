#pragma once
// The editor's start-up and its GLUT window callbacks.

#include "probe_editor/editor_files.hpp"

#include <memory>
#include <string>

class SurfaceObject;

// Opens the editor window and its control window, keeps surface and sets up the
// OpenGL state; the editor window is current afterwards. surface is what
// readSurfaceFile gave for surfacePath: null when the file could not be opened, and
// then the editor runs without a surface and writes positions relative to the
// origin. A primitives file among files is loaded then. Call after glutInit and
// after constructing the ObjRenderer.
void openProbeEditor(std::unique_ptr<SurfaceObject> surface, const EditorFiles& files);
// openProbeEditor, then the GLUT main loop; never returns.
[[noreturn]] void runProbeEditor(std::unique_ptr<SurfaceObject> surface, const EditorFiles& files);

// Keeps surface as the editor's surface for the rest of the run; reports a missing one.
void setEditorSurface(std::unique_ptr<SurfaceObject> surface, const std::string& surfacePath);

void editorReshape(int width, int height);
// Makes the editor window current and asks it to redraw.
void editorIdle();
