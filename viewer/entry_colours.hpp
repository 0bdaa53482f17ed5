#pragma once
// The colour that tells an alignment entry's copy from the others: its residues' carbons
// always, and its surface when the "entry colours" box is ticked. Entry 0, the
// reference, keeps the carbons' grey; the others take colours far from each other and
// from the elements' own (oxygen red, nitrogen blue-grey, sulphur ochre, ligand carbons
// green), repeating after eight entries.

#include <array>

const std::array<float, 3>& entryColour(int entry);
