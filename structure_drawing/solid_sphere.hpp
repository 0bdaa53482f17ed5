#pragma once
// A solid sphere made of the same vertices and triangle strips as GLUT's solid
// sphere, so that it draws the same pixels, but drawn with OpenGL alone: it needs
// no GLUT window and no glutInit, which lets a picture be drawn without a display.

// Centred on the origin of the current modelview matrix, with unit normals.
void drawSolidSphere(double radius, int slices, int stacks);
