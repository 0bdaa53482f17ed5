#include "surface/surface_drawing.hpp"

#include <GL/gl.h>

namespace {

constexpr GLfloat transparentAmbientDiffuse[] = {0.2f, 0.5f, 1.0f, 0.1f};
constexpr GLfloat transparentSpecular[] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLfloat transparentShininess = 102.4f;
constexpr GLfloat opaqueEmission[] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr GLfloat opaqueDiffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};

class PointEmitter {
public:
    PointEmitter(const SurfaceObject& surface, const std::array<double, 3>* centre)
        : surface_(surface), centre_(centre ? *centre : std::array<double, 3>{})
    {
    }

    // Normal, then position minus the centre; the subtraction stays in double so
    // that far-off coordinates keep their detail before the cut to float.
    void emit(std::int32_t point, float normalSign) const
    {
        const double* n = &surface_.normals[3 * static_cast<std::size_t>(point)];
        const double* p = &surface_.points[3 * static_cast<std::size_t>(point)];
        glNormal3f(normalSign * static_cast<GLfloat>(n[0]), normalSign * static_cast<GLfloat>(n[1]),
                   normalSign * static_cast<GLfloat>(n[2]));
        glVertex3f(static_cast<GLfloat>(p[0] - centre_[0]), static_cast<GLfloat>(p[1] - centre_[1]),
                   static_cast<GLfloat>(p[2] - centre_[2]));
    }

private:
    const SurfaceObject& surface_;
    std::array<double, 3> centre_;
};

} // namespace

void drawSurface(const SurfaceObject& surface, bool transparent, bool backFaces,
                 const std::array<double, 3>* centre)
{
    if (transparent) {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, transparentAmbientDiffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, transparentAmbientDiffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, transparentSpecular);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &transparentShininess);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glMaterialfv(GL_FRONT, GL_EMISSION, opaqueEmission);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, opaqueDiffuse);
    }

    const PointEmitter points(surface, centre);
    const std::int32_t* corners = surface.triangles.data();
    const std::size_t numTriangles = static_cast<std::size_t>(surface.numTriangles);
    const bool pointColours = !transparent && surface.hasColors();

    glBegin(GL_TRIANGLES);
    // Outer side, in stored winding.
    for (std::size_t t = 0; t < numTriangles; ++t) {
        const std::int32_t* corner = corners + 3 * t;
        if (pointColours) {
            for (int k = 0; k < 3; ++k) {
                const double* c = &surface.colors[3 * static_cast<std::size_t>(corner[k])];
                glColor4f(static_cast<GLfloat>(c[0]), static_cast<GLfloat>(c[1]), static_cast<GLfloat>(c[2]), 1.0f);
                points.emit(corner[k], 1.0f);
            }
            continue;
        }
        if (transparent)
            glColor4f(0.5f, 0.5f, 0.0f, 0.5f);
        else
            glColor4f(0.0f, 0.5f, 0.5f, 1.0f);
        for (int k = 0; k < 3; ++k)
            points.emit(corner[k], 1.0f);
    }
    // Inner side: corners a, c, b face the other way, so culling keeps them where it
    // removes the outer side. The transparent look turns the normals with them.
    if (backFaces) {
        const float normalSign = transparent ? -1.0f : 1.0f;
        for (std::size_t t = 0; t < numTriangles; ++t) {
            const std::int32_t* corner = corners + 3 * t;
            if (transparent)
                glColor4f(0.5f, 0.5f, 0.0f, 0.3f);
            else
                glColor4f(0.0f, 0.25f, 0.25f, 1.0f);
            points.emit(corner[0], normalSign);
            points.emit(corner[2], normalSign);
            points.emit(corner[1], normalSign);
        }
    }
    glEnd();

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (transparent) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}
