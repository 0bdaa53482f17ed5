#pragma once
// Reading mmCIF text through gemmi: the first model, the first alternate location of
// each atom, the author's residue numbers and chain names; ATOM and HETATM records apart.

#include "molecule/structure_file.hpp"

#include <string>
#include <string_view>

// Over text in memory; `path` names it in messages. gemmi's exceptions come back as
// an error naming the file.
StructureReading parseMmcifText(std::string_view text, const std::string& path);
