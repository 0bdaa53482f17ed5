#pragma once
// Drawing of a surface into the current OpenGL frame, in immediate mode or from
// buffers kept in the GL (SurfaceBuffers): the same picture either way. Relies on the
// shared GL set-up: lighting, colour tracking of ambient and diffuse, back-face
// culling, depth test, GL_NORMALIZE.

#include "surface/surface_object.hpp"

#include <array>
#include <cstdint>
#include <vector>

// The colours of a surface: its per-point colours where it has them, else teal (olive
// when transparent); tint, where given, colours the whole surface instead. transparent:
// a skin blended over what was drawn before (the outer side at alpha 0.5, the inner at
// 0.3). backFaces: also the inner side, every triangle again with reversed winding,
// darker when opaque (half the tint, dark teal). centre: subtracted from every position;
// nullptr means the origin. Must be called outside glBegin/glEnd.
void drawSurface(const SurfaceObject& surface, bool transparent, bool backFaces,
                 const std::array<double, 3>* centre, const std::array<float, 3>* tint = nullptr);

// The surface about one centre, uploaded once into buffers of the current OpenGL
// context: every point once (position, normal, colour) and the triangles as indices
// into them, for the outer and for the inner side. Drawing from it gives the pixels of
// drawSurface with the same arguments, while the driver lights each point once per side
// instead of once per triangle corner. Where back faces are culled, each frame hands
// each side only the triangles that may face the eye on that side (TriangleFacing), so
// that the driver does not transform and cull every triangle twice; and the inner side
// loses the triangles that the depth buffer, read back after the outer side, hides whole. The buffers belong
// to the context that was current at construction: draw and destroy only with it current.
class SurfaceBuffers {
public:
    SurfaceBuffers(const SurfaceObject& surface, const std::array<double, 3>& centre);
    ~SurfaceBuffers();
    SurfaceBuffers(const SurfaceBuffers&) = delete;
    SurfaceBuffers& operator=(const SurfaceBuffers&) = delete;

    // False when the driver had no room for them: draw with drawSurface instead.
    bool uploaded() const { return uploaded_; }
    // drawSurface(surface, transparent, backFaces, &centre, tint), from the buffers.
    void draw(bool transparent, bool backFaces, const std::array<float, 3>* tint = nullptr) const;

private:
    // The per-point colours at the alphas of the opaque look and of the transparent one's two sides.
    enum Buffer {
        positions,
        normals,
        turnedNormals,
        colors,
        outerSeeThroughColors,
        innerSeeThroughColors,
        outerTriangles,
        innerTriangles,
        facingOuterTriangles,  // this frame's share of each side
        facingInnerTriangles,
        numBuffers
    };
    std::array<unsigned int, numBuffers> buffers_{};  // GL buffer names
    std::vector<float> positions_;                    // as uploaded, and the triangles,
    std::vector<std::int32_t> triangles_;             // for sharing out by facing
    int numIndices_;
    bool hasColors_;
    bool uploaded_ = false;
};
