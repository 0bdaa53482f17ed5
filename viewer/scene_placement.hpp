#pragma once
// Where the viewer's frame puts a point of a scene object: its object's rotation and
// translation first (the fitted frame, in which superposed entries overlap), then the
// scene centre taken off when centering is on. The camera turns the result.

#include <array>

// rotation * p + translation; rotation 4x4 column-major, translation 3 floats.
std::array<double, 3> fittedPosition(const std::array<double, 3>& p, const float* rotation, const float* translation);

// What the frame takes off fitted positions: sceneCenter with centering on, else the origin.
std::array<double, 3> frameCentre();
