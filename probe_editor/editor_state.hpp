#pragma once
// The volume-probe editor's state. There is one editor per process; its state
// lives in these module variables, which the GLUT and control-window callbacks
// read and write. Constructing an ObjRenderer gives each of them its initial value.
//
// Primitives live in eight id tables keyed 0, 1, 2, ... in order of creation; a
// sphere (or cube) has the same key in the four tables of its kind. Every payload
// is the live variable of a control in the primitive's panel. Positions and sizes
// are in the frame in which the surface is drawn, with its centroid at the origin.

#include "common/id_table.hpp"

#include <array>
#include <memory>

class SurfaceObject;
namespace controls {
class Window;
class EditText;
}

class ObjRenderer {
public:
    ObjRenderer();
    // Frees editorTranslation and editorRotation; the program never destroys its editor.
    virtual ~ObjRenderer();
};

// Capacity of the "output header" box's text, terminator included.
constexpr int kEditorOutputHeaderCapacity = 30;

extern const SurfaceObject* editorSurface;   // null when the surface file could not be opened
extern int editorWindow;
extern float editorAspectRatio;
extern std::unique_ptr<float[]> editorTranslation;  // x, y, z
extern std::unique_ptr<float[]> editorRotation;     // 4x4, column-major
extern std::unique_ptr<int> editorDrawAxes;
extern std::unique_ptr<int> editorDrawSurface;
extern std::unique_ptr<int> editorSurfaceTransparent;
extern int editorBackgroundState;                   // 0 black, 1 white
extern std::array<char, kEditorOutputHeaderCapacity> editorOutputHeader;
extern controls::EditText* editorOutputHeaderEditText;
extern controls::Window* editorControlsWindow;

extern IdTable spherePositions;          // float[3]
extern IdTable sphereRadii;              // float
extern IdTable sphereDrawFlags;          // int
extern IdTable sphereTransparentFlags;   // int
extern IdTable cubePositions;            // float[3]
extern IdTable cubeSizes;                // float: half the edge length
extern IdTable cubeDrawFlags;            // int
extern IdTable cubeTransparentFlags;     // int

// The live values of one primitive.
struct PrimitiveValues {
    float* position;
    float* size;
    int* draw;
    int* transparent;
};

// Appends a new primitive at the origin with size 5, drawn solid, under the next
// key of the four tables given, and returns its values.
PrimitiveValues appendPrimitive(IdTable& positions, IdTable& sizes, IdTable& drawFlags,
                                IdTable& transparentFlags);
