#pragma once
// The viewer's Controls window.

#include "viewer/viewer_state.hpp"

#include <string>

// Registers the reshape and idle handlers, creates the "Controls" window with its
// "Global Controls" and "Add a new Protein:" panels. Call once, with the viewer
// window existing.
void buildViewerPanel();

// The panel of one object, appended below the others and titled with its file path
// or alignment label. A structure added by file name has a column after its "draw "
// box; one imported from an alignment has the box alone.
void appendStructurePanel(const std::string& title, int* draw, bool withColumn);
void appendSurfacePanel(const std::string& title, const SurfaceSwitches& switches);
