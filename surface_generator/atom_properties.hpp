#pragma once
// What the surface needs to know of an atom from its name alone: its element,
// its radius and its colour.
//
// Radii (angstroms), by atom name: CA 1.91, C 1.89, any other carbon 1.97, N 1.63,
// O 1.49, S 1.78, H 1.20, P 1.87, any other element 1.80.
// Colours (r g b): C 0.5 0.5 0.5, N 0 0 1, O 1 0 0, S 1 1 0, H 1 1 1, P 1 0.5 0,
// any other element 0.6 0.2 0.8 (purple).

#include <array>
#include <string_view>

// The element letter: the first letter of the name ("1HB" is hydrogen); '?' when
// the name has none.
char atomElement(std::string_view atomName);
double atomRadius(std::string_view atomName);
std::array<double, 3> atomColor(std::string_view atomName);
