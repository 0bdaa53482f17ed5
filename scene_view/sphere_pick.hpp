#pragma once
// Which drawn sphere a pixel of the drawing window shows: the ray from the eye through
// the pixel, in the scene's frame, and the sphere it meets first. No OpenGL: the
// camera's frame is worked out as beginCameraFrame sets it up.

#include "scene_view/camera.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

struct Ray {
    std::array<double, 3> origin;
    std::array<double, 3> direction;  // unit length
};

// The ray through pixel (x, y) (window pixels, y down, the pixel's centre at +0.5)
// of a width x height window, in the frame the camera's rotation turns.
Ray pixelRay(const Camera& camera, double x, double y, double width, double height);

// The index of the sphere (x, y, z, radius) that the ray enters first in front of its
// origin; none when it meets no sphere.
std::optional<std::size_t> firstSphereHit(const Ray& ray, std::span<const std::array<double, 4>> spheres);
