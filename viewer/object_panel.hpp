#pragma once
// The panel of one scene object in the Controls window, appended below the others
// and titled with its file path or alignment label.

#include "viewer/viewer_state.hpp"

#include <string>

// A structure added by file name has a column after its "draw " box; one imported
// from an alignment has the box alone.
void appendStructurePanel(const std::string& title, int* draw, bool withColumn);
void appendSurfacePanel(const std::string& title, const SurfaceSwitches& switches);
