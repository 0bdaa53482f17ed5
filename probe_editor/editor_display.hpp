#pragma once
// One frame of the editor window: axes, the surface centred on its centroid, and
// the primitives, solid ones first, then the see-through ones blended over them.

// The GLUT display function.
void editorDisplay();
// The frame's drawing alone, into the current context, without swapping buffers.
void drawEditorFrame();

// Draws the cubes of one pass: 0 solid, 1 see-through.
void drawCubes(int pass);

struct SphereTessellation {
    int slices;
    int stacks;
};
// Finer spheres for larger radii: 4 + trunc(r) slices and 4 - trunc(-r / 2) stacks.
SphereTessellation sphereTessellation(float radius);
