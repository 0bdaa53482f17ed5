#pragma once
// Reading a drawn frame back from OpenGL.

#include "picture/image.hpp"

// The current context's viewport as a picture, read from the buffer it draws into
// (a window's back buffer): OpenGL's rows run bottom up, the picture's top down.
// Call after drawing the frame and before swapping, so the buffer holds exactly it.
Image captureFrame();

// The picture of a frame that depends on what the frame before it left in the OpenGL
// state (a material, say): drawFrame runs twice, and the second frame, the settled
// one that a window shows, is captured.
Image captureSettledFrame(void (*drawFrame)());
