#pragma once
// Atoms as exact spheres computed per pixel: each atom is one screen-facing square
// around its silhouette; a GLSL 1.20 shader casts the eye's ray through each pixel,
// keeps the pixels that hit the sphere, and gives them the sphere's depth and the
// fixed-function lighting of that point (the frame's lights, the colour as ambient
// and diffuse material, the material's specular, shininess and emission). One square
// costs far fewer pixels and vertices than a tessellated sphere, and the silhouette
// and the shading are those of a true sphere. Atoms wholly outside the view are left
// out before anything reaches OpenGL, and so are atoms that the depth buffer shows to be
// hidden after the nearest spheres are drawn (drawn in rounds, see the source).


class SphereSet;

// Compiles the shader in the current OpenGL context and draws spheres with it from then
// on. False, and the tessellated spheres stay, on an OpenGL without GLSL 1.20.
// Called once at start-up, with the drawing window current.
bool enableSphereImpostors();
// Back to the tessellated spheres (the shader is kept for a later enable).
void disableSphereImpostors();
bool sphereImpostorsEnabled();

// Every atom of the set (sphere_set.hpp) as an exact sphere of its style's colour and
// radius. Leaves the colour of the last atom as the current colour. A structure drawn
// frame after frame keeps its set.
void drawSphereImpostors(SphereSet& spheres);
