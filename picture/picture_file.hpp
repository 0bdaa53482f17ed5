#pragma once
// Picture files: the name of the next one, and writing one with a message.
//
// A picture is named NAME.png from a typed base name, or pocketview-N.png without
// one, never after a file that exists already.

#include "picture/image.hpp"

#include <string>
#include <string_view>

// NAME.png when free, else NAME-1.png, NAME-2.png, ...; with an empty base name
// the first free of pocketview-1.png, pocketview-2.png, ... (in the working directory).
std::string nextPictureName(std::string_view baseName);
// The same for files of another kind: extension in place of ".png" (a view file's ".view").
std::string nextFreeName(std::string_view baseName, std::string_view extension);

// Writes image as a PNG file and says so, with its size, or says that it could not.
bool savePicture(const std::string& path, const Image& image);
