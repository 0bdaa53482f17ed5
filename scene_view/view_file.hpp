#pragma once
// The view file: a drawing window's camera as three lines of text, written by key v and
// the "save view" button, read back by -picture -view. Every number is written with
// enough digits to come back as the same float, so a view read back draws the same pixels.
//
//   pocketview view
//   translation X Y Z                  in eye space (camera.hpp)
//   rotation M0 M1 ... M15             the 4x4 rotation, column-major as OpenGL takes it
//
// Blanks separate the words; a line feed or CR LF ends each line.

#include "scene_view/camera.hpp"

#include <string>
#include <string_view>

std::string formatViewFile(const Camera& camera);

// The camera of a view file's text; throws InputError (one ERROR line naming `path` and
// the line) for anything else.
Camera parseViewFile(std::string_view text, const std::string& path);
// The same, read from the file at `path`; a file that cannot be read is an InputError too.
Camera readViewFile(const std::string& path);
