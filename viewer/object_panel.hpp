#pragma once
// The panel of one scene object in the Controls window, appended below the others
// and titled with its file path or alignment label.

#include "viewer/viewer_state.hpp"

#include <string>

// A structure added by file name has a column after its "draw " box; one imported
// from an alignment has the box alone. An alignment entry's panel ends with a
// "residues" box for its pocket residues and ligands when `residues` is given. Below
// them, in a column of its own, one choice per look of the structure. Every panel ends
// with a "remove" button that takes its object out of the scene and hides the panel.
void appendStructurePanel(const std::string& title, const StructureSwitches& switches, bool withColumn,
                          int* residues = nullptr);
void appendSurfacePanel(const std::string& title, const SurfaceSwitches& switches, int* residues = nullptr);
