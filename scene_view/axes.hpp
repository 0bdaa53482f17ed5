#pragma once
// The axes of the scene's frame, each in the colour of its direction: x red, y green, z blue.

// Lines from the origin to 1000 along each axis.
void drawAxisLines();
// Points: white at the origin, and at 1 and 2 along each axis in its colour.
void drawAxisMarkers();
