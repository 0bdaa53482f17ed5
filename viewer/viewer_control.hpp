#pragma once
// The commands of the viewer's Controls window, dispatched by control id.

// Control ids.
constexpr int drawAxesButtonId = 100;
constexpr int outputHeaderId = 1000;
constexpr int newProteinId = 2000;
constexpr int backgroundButtonId = 4000;
constexpr int centeringButtonId = 5000;
constexpr int fitButtonId = 6000;
constexpr int pictureButtonId = 7000;

// The callback of every viewer control; runs with the viewer window current.
void viewerControl(int id);
// Switches the background between black and white and says so.
void toggleBackground();
