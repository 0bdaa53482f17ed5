#pragma once
// What the viewer's drawing shows, as spheres in the scene coordinates that the camera
// turns: every structure and surface whose "draw " box is ticked and every entry's
// residues and ligands whose "residues" box is, each where the frame places it. Fit,
// turning and the opening view all go by these.

#include "scene_view/view_navigation.hpp"

#include <vector>

// One sphere per shown object; none when nothing is shown.
std::vector<ViewSphere> shownObjectSpheres();
// One sphere around everything shown (radius 0 when nothing is).
ViewSphere viewerShownSphere();

// The opening view (key r), fitted as key f does when no shown object would be in view
// there; aspect is width / height.
void openingView(Camera& camera, double aspect);
