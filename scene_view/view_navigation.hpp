#pragma once
// Navigation with the mouse in a drawing window: turning, moving and framing the
// scene by changing the camera's live translation and rotation, the values that
// the XY, Z and Rotation controls edit. Every speed is a fraction of the window and
// of what is shown, so a gesture does the same to a small pocket and to a large
// structure, at any pixel density: a drag across the window turns half a turn or
// moves the scene one window width.

#include "scene_view/camera.hpp"

#include <array>
#include <vector>

// What the window shows, as a sphere in scene coordinates (those the camera's
// rotation turns); a radius of 0 when nothing is shown.
struct ViewSphere {
    std::array<double, 3> centre{0, 0, 0};
    double radius = 0;
};

// The smallest sphere about the centre of their bounding box that holds every ball
// (x, y, z, radius); radius 0 when there are none.
ViewSphere enclosingSphere(const std::vector<std::array<double, 4>>& balls);

// Left drag by (dx, dy) window pixels (y down) in a window width pixels wide: the
// scene turns about the centre of what is shown, the side under the pointer following it.
void turnView(Camera& camera, const ViewSphere& shown, double dx, double dy, double width);
// Right drag: the scene moves in the view plane with the pointer, at the depth of
// the centre of what is shown, in a window height pixels high.
void moveViewAcross(Camera& camera, const ViewSphere& shown, double dx, double dy, double height);
// Wheel and middle drag: the distance from the eye to the centre of what is shown is
// multiplied by factor (below 1: nearer).
void moveViewNearer(Camera& camera, const ViewSphere& shown, double factor);
// The distance factor of one wheel step towards the scene, and of a middle drag by
// dy pixels (down: farther) in a window height pixels high.
constexpr double wheelStepFactor = 0.85;
double dragZoomFactor(double dy, double height);
// Key f: what is shown fills 80 % of the window's shorter side, seen from the current
// direction; aspect is width / height. Nothing changes when nothing is shown.
void fitView(Camera& camera, const ViewSphere& shown, double aspect);
// Whether any part of the sphere lies inside the window's view (between the near and
// far planes and within the four sides); aspect is width / height.
bool sphereInView(const Camera& camera, const ViewSphere& sphere, double aspect);
// Key r: the opening view, no translation and no rotation.
// (The camera puts a scene point p at (0, 0, -200) + translation + rotation * p in eye space.)
void resetView(Camera& camera);
