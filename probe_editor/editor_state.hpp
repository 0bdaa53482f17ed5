#pragma once
// The volume-probe editor's state. There is one editor per process; its state
// lives in these module variables, which the GLUT and control-window callbacks
// read and write. Constructing an ObjRenderer gives each of them its initial value.
//
// Primitives live in eight id tables keyed 0, 1, 2, ... in order of creation; a
// sphere (or cube) has the same key in the four tables of its kind. Every payload
// is the live variable of a control in the primitive's panel. Positions and sizes
// are in the frame in which the surface is drawn, with its centroid at the origin.

#include "common/typed_id_table.hpp"
#include "scene_view/camera.hpp"

#include <array>
#include <memory>
#include <string>

class SurfaceObject;
namespace controls {
class Window;
class EditText;
}

class ObjRenderer {
public:
    ObjRenderer();
    // Frees the camera; the program never destroys its editor.
    virtual ~ObjRenderer();
};

// Capacity of the "output header" box's text, terminator included.
constexpr int kEditorOutputHeaderCapacity = 30;

extern const SurfaceObject* editorSurface;   // null when the surface file could not be opened
extern int editorWindow;
extern float editorAspectRatio;
extern std::unique_ptr<Camera> editorCamera;
extern float* editorTranslation;  // editorCamera's translation
extern float* editorRotation;     // editorCamera's rotation
extern std::unique_ptr<int> editorDrawAxes;
extern std::unique_ptr<int> editorDrawSurface;
extern std::unique_ptr<int> editorSurfaceTransparent;
extern int editorBackgroundState;                   // 0 black, 1 white
extern std::array<char, kEditorOutputHeaderCapacity> editorOutputHeader;
extern controls::EditText* editorOutputHeaderEditText;
extern controls::Window* editorControlsWindow;

extern TypedIdTable<float> spherePositions;  // x, y, z
extern TypedIdTable<float> sphereRadii;
extern TypedIdTable<int> sphereDrawFlags;
extern TypedIdTable<int> sphereTransparentFlags;
extern TypedIdTable<float> cubePositions;    // x, y, z
extern TypedIdTable<float> cubeSizes;        // half the edge length
extern TypedIdTable<int> cubeDrawFlags;
extern TypedIdTable<int> cubeTransparentFlags;

// A value read from a primitives file or typed, in the surface file's coordinates.
// The float that the controls edit cannot hold every decimal of it: while the
// float still holds what the value gave, the file gets the value itself back.
struct ExactValue {
    double value = 0;
    float stored = 0;
    bool set = false;
};

// What a primitive has beyond its four table entries: x, y, z and size as read or
// typed, and whether the user deleted it. A deleted primitive keeps its keys (the
// tables are numbered without gaps) but is neither drawn nor written.
struct PrimitiveDetails {
    std::array<ExactValue, 4> exact;
    bool deleted = false;
};

extern TypedIdTable<PrimitiveDetails> sphereDetails;
extern TypedIdTable<PrimitiveDetails> cubeDetails;

// The live values of one primitive.
struct PrimitiveValues {
    float* position;
    float* size;
    int* draw;
    int* transparent;
    PrimitiveDetails* details;
};

// The five tables of one kind of primitive.
struct PrimitiveTables {
    TypedIdTable<float>& positions;
    TypedIdTable<float>& sizes;
    TypedIdTable<int>& drawFlags;
    TypedIdTable<int>& transparentFlags;
    TypedIdTable<PrimitiveDetails>& details;
};
PrimitiveTables sphereTables();
PrimitiveTables cubeTables();

// Appends a new primitive at the origin with size 5, drawn solid, under the next
// key of the tables given, and returns its values.
PrimitiveValues appendPrimitive(const PrimitiveTables& tables);
// The values of primitive key of the tables given.
PrimitiveValues primitiveValues(const PrimitiveTables& tables, int key);

// Sets one of x, y, z (component 0-2, in the surface file's frame, centre being the
// surface's centroid) or the size (component 3, centre ignored) to value, kept exact.
void setExactValue(const PrimitiveValues& values, int component, double value, const std::array<double, 3>& centre);
// The value of that component in the surface file's frame: the exact value while
// the float still holds it, else the float widened and shifted by the centre.
double exactValue(const PrimitiveValues& values, int component, const std::array<double, 3>& centre);
