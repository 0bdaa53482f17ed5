#pragma once
// The editor's "Controls" window: global view controls, the surface switches, the
// output name, the two commands that add a primitive, and one panel per primitive.

#include <string>

#include "scene_view/global_controls.hpp"

// Control ids of the editor's own commands; those both modes have are in global_controls.hpp.
constexpr int editorOutputHeaderId = 1000;
constexpr int addSphereButtonId = 3000;
constexpr int addCubeButtonId = 3001;

// Builds the window once, after the editor window exists; also registers the
// editor's reshape and idle functions.
void buildEditorPanel();

// Runs the command of the control made with id, as the control itself does; the
// ids of live controls and unknown ids do nothing.
void editorControl(int id);

// Writes the primitives file under the name in "output header" and empties the box.
void writeCommand();

// The probe commands: a new primitive at the origin with size 5, and its panel.
void addSphere();
void addCube();

// With a structure shown: the switches that put "Add Sphere"'s sphere on the picked
// atom or on its residue's (or ligand's) centroid, beside the two add buttons.
void addPlacementSwitches();

// Adds every sphere and cube of a primitives file, each with its panel; a file that
// cannot be read or is malformed adds none and says why in an ERROR line.
void loadPrimitives(const std::string& path);

// Switches the background between black and white.
void toggleEditorBackground();
