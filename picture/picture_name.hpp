#pragma once
// The file name of the next picture: NAME.png from a typed base name, or
// pocketview-N.png without one, never the name of a file that exists already.

#include <string>
#include <string_view>

// NAME.png when free, else NAME-1.png, NAME-2.png, ...; with an empty base name
// the first free of pocketview-1.png, pocketview-2.png, ... (in the working directory).
std::string nextPictureName(std::string_view baseName);
