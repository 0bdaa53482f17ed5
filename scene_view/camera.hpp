#pragma once
// The camera of a drawing window: the rotation and translation that turn and move
// the whole scene. The viewer and the probe editor each have one; their controls
// (and later the mouse in the drawing window) write into it, and every frame starts
// by applying it.

#include <array>

inline constexpr std::array<float, 16> identityMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Camera {
    std::array<float, 3> translation{0, 0, 0};  // in eye space: x, y, z
    std::array<float, 16> rotation = identityMatrix;  // 4x4, column-major; turns the scene about its origin
};

// Clears the frame, sets a 30 degree perspective for aspectRatio and puts the scene's
// origin 200 units in front of the eye, moved by the translation and turned by the
// rotation. Pushes the modelview matrix once: end the frame with endCameraFrame.
void beginCameraFrame(const Camera& camera, float aspectRatio);
// Restores the modelview matrix that beginCameraFrame saved, swaps the buffers and flushes.
void endCameraFrame();
