#pragma once
// Adding a structure or QELM file to the scene by the name typed into "new protein".

#include <string_view>

// The text between the first and the second period of newProteinName decides, in any
// case: "pdb", "ent" or "cif" adds a structure (molecule/structure_file.hpp reads it by
// the path's ending), "QELM" a surface; anything else is refused with an error.
void addProteinCommand();
// Both take the whole text of the box; its first word is the path.
void addStructureFile(std::string_view text);
void addSurfaceFile(std::string_view text);
