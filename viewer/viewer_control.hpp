#pragma once
// The commands of the viewer's Controls window. Each control is declared once, in
// viewer_panel.cpp, with what it shows and what it changes.

#include "scene_view/global_controls.hpp"

// Control ids of the viewer's own commands; those both modes have are in global_controls.hpp.
constexpr int outputHeaderId = 1000;
constexpr int newProteinId = 2000;
constexpr int centeringButtonId = 5000;
constexpr int viewButtonId = 8000;

// Runs the command of the control made with id, as the control itself does; the
// ids of live controls and unknown ids do nothing. Runs with the viewer window current.
void viewerControl(int id);
// Switches the background between black and white and says so.
void toggleBackground();
// Writes the scene under the name in "output header" and empties the box.
void exportCommand();
// Key v and the "save view" button: the camera as a view file (view_file.hpp) named after
// "output header" as pictures are (NAME.view, else pocketview-N.view), and says where.
void saveViewerView();
