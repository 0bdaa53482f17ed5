#pragma once
// Adding a PDB or QELM file to the scene by the name typed into "new protein".

#include <string_view>

// The text between the first and the second period of newProteinName decides:
// "pdb" adds a structure, "QELM" a surface; anything else is refused with an error.
void addProteinCommand();
// Both take the whole text of the box; its first word is the path.
void addPdbFile(std::string_view text);
void addSurfaceFile(std::string_view text);
