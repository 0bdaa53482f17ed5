#pragma once
// The "remove" button of an object's panel: the structure or surface leaves the scene
// with its alignment entry's residues and ligands, and everything that knew it forgets
// it: the drawing's cache, the picks, the export and the framing (which read the scene).

#include <string>

// Removes the object whose draw switch this is, titled as its panel, and says so; runs
// with the viewer window current (its GL buffers go). False when it is no longer there.
bool removeObjectCommand(const int* draw, const std::string& title);
