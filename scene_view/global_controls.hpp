#pragma once
// The Controls window that each mode (the viewer, the probe editor) opens beside its
// drawing window, and its first panel, "Global Controls": the camera's XY, Z and
// Rotation controls and the view commands that both modes have, with the mode's own
// buttons among them.

#include "controls/control_tree.hpp"

#include <vector>

struct Camera;

// Control ids of the commands that both modes have.
constexpr int drawAxesButtonId = 100;
constexpr int backgroundButtonId = 4000;
constexpr int fitButtonId = 6000;
constexpr int pictureButtonId = 7000;

// Labels of the camera's translation controls, which the probe editor gives its probes' too.
inline constexpr const char* kXYControlLabel = "XY Control";
inline constexpr const char* kZControlLabel = "Z Control";

// A button of the mode's own in "Global Controls".
struct ModeButton {
    const char* label;
    int id;
    controls::Callback command;
};

struct GlobalCommands {
    controls::Callback background;
    controls::Callback drawAxes;
    controls::Callback picture;
    std::vector<ModeButton> afterAxes;     // between "draw Axes" and "fit"
    std::vector<ModeButton> afterPicture;  // after "picture"
};

// Registers the mode's reshape and idle handlers on the drawing window (the current
// GLUT window), then creates the "Controls" window at (807, 200) with drawingWindow
// as its main graphics window.
controls::Window* openControlsWindow(int drawingWindow, void (*reshape)(int width, int height), void (*idle)());

// Adds "Global Controls" to the window: "XY Control" (speed 0.1) and "Z Control" (0.2)
// on the camera's translation, "Rotation" (no spin after release) on its rotation,
// each in a column, right-aligned; then, in a column, the buttons "background",
// "draw Axes", the mode's afterAxes, "fit" (fitDrawing), "picture" and the mode's
// afterPicture. Returns the panel, for the mode to add more.
controls::Panel* addGlobalControls(controls::Window& window, Camera& camera, const GlobalCommands& commands);
