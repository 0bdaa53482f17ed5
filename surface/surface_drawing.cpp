/*
 * Draws a triangulated surface, opaque or see-through, either corner by corner from the arrays
 * (drawSurface) or from buffer objects filled once (SurfaceBuffers). Both ways share the look
 * set-up, the colours and the alphas, and draw the outer side first, then on request the inner
 * side with reversed winding. When back faces are culled, the buffered way sorts the triangles by
 * facing in each draw, and may drop inner ones that the depth buffer already hides. It needs a
 * current OpenGL context from construction to destruction.
 */
#include "surface/surface_drawing.hpp"

#include "surface/triangle_facing.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <span>
#include <utility>

namespace {

constexpr GLfloat transparentAmbientDiffuse[] = {0.2f, 0.5f, 1.0f, 0.1f};
constexpr GLfloat transparentSpecular[] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLfloat transparentShininess = 102.4f;
constexpr GLfloat opaqueEmission[] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr GLfloat opaqueDiffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};

// Holds the surface by reference, so the surface must outlive it. A null centre becomes the
// origin, which leaves the positions unshifted.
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
        // Three doubles per point: point 5 starts at index 15. Widening before the multiplication
        // keeps large point numbers from overflowing 32 bits.
        const double* n = &surface_.normals[3 * static_cast<std::size_t>(point)];
        const double* p = &surface_.points[3 * static_cast<std::size_t>(point)];
        // The normal has to come first, as glVertex takes the normal and colour that are current
        // when it is called.
        glNormal3f(normalSign * static_cast<GLfloat>(n[0]), normalSign * static_cast<GLfloat>(n[1]),
                   normalSign * static_cast<GLfloat>(n[2]));
        glVertex3f(static_cast<GLfloat>(p[0] - centre_[0]), static_cast<GLfloat>(p[1] - centre_[1]),
                   static_cast<GLfloat>(p[2] - centre_[2]));
    }

private:
    const SurfaceObject& surface_;
    std::array<double, 3> centre_;
};

// Sets state directly instead of saving it first: materials and the light model stay as set here
// after the drawing, while finishLook takes back blending and the depth mask. Calls to the two
// must pair up with the same flag.
void setUpLook(bool transparent)
{
    if (transparent) {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, transparentAmbientDiffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, transparentAmbientDiffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, transparentSpecular);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &transparentShininess);
        glEnable(GL_BLEND);
        // See-through triangles are still tested against the depth buffer but do not write to it,
        // so they cannot hide what is drawn behind them later.
        glDepthMask(GL_FALSE);
        // At alpha 0.5 a pixel becomes half surface and half what was there before, so the result
        // depends on the drawing order.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glMaterialfv(GL_FRONT, GL_EMISSION, opaqueEmission);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, opaqueDiffuse);
    }
}

// What every drawing of a surface leaves behind: white, and blending off again.
void finishLook(bool transparent)
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (transparent) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

using Tint = std::array<float, 3>;

// Used by the immediate and the buffered drawing alike; the buffers have these alphas baked in at
// upload, so the two ways stay in step.
constexpr GLfloat opaqueAlpha = 1.0f;
constexpr GLfloat outerSeeThroughAlpha = 0.5f;
constexpr GLfloat innerSeeThroughAlpha = 0.3f;

GLfloat outerAlpha(bool transparent) { return transparent ? outerSeeThroughAlpha : opaqueAlpha; }
GLfloat innerAlpha(bool transparent) { return transparent ? innerSeeThroughAlpha : opaqueAlpha; }

// A tint wins over the look's own colour and takes only its alpha from the look.
void setOuterColour(bool transparent, const Tint* tint)
{
    if (tint != nullptr)
        glColor4f((*tint)[0], (*tint)[1], (*tint)[2], outerAlpha(transparent));
    else if (transparent)
        glColor4f(0.5f, 0.5f, 0.0f, outerSeeThroughAlpha);
    else
        glColor4f(0.0f, 0.5f, 0.5f, opaqueAlpha);
}

void setInnerColour(bool transparent, const Tint* tint)
{
    // Opaque, the inner side is the outer colour at half brightness.
    const GLfloat shade = transparent ? 1.0f : 0.5f;
    // An opaque tint of (0.8, 0.4, 0.2) gives (0.4, 0.2, 0.1) here; see-through it stays as it is
    // and only the alpha differs from the outer side.
    if (tint != nullptr)
        glColor4f(shade * (*tint)[0], shade * (*tint)[1], shade * (*tint)[2], innerAlpha(transparent));
    else if (transparent)
        glColor4f(0.5f, 0.5f, 0.0f, innerSeeThroughAlpha);
    else
        glColor4f(0.0f, 0.25f, 0.25f, opaqueAlpha);
}

// Only for a surface that has colours: the index is not checked.
void setPointColour(const SurfaceObject& surface, std::int32_t point, GLfloat alpha)
{
    const double* c = &surface.colors[3 * static_cast<std::size_t>(point)];
    glColor4f(static_cast<GLfloat>(c[0]), static_cast<GLfloat>(c[1]), static_cast<GLfloat>(c[2]), alpha);
}

} // namespace

void drawSurface(const SurfaceObject& surface, bool transparent, bool backFaces,
                 const std::array<double, 3>* centre, const std::array<float, 3>* tint)
{
    setUpLook(transparent);

    const PointEmitter points(surface, centre);
    const std::int32_t* corners = surface.triangles.data();
    const std::size_t numTriangles = static_cast<std::size_t>(surface.numTriangles);
    // A tint replaces the colours of the points, even where the surface has them.
    const bool pointColours = tint == nullptr && surface.hasColors();

    glBegin(GL_TRIANGLES);
    // Outer side, in stored winding.
    for (std::size_t t = 0; t < numTriangles; ++t) {
        const std::int32_t* corner = corners + 3 * t;
        // One call serves the whole triangle, since the current colour holds until it is changed.
        if (!pointColours)
            setOuterColour(transparent, tint);
        for (int k = 0; k < 3; ++k) {
            if (pointColours)
                setPointColour(surface, corner[k], outerAlpha(transparent));
            points.emit(corner[k], 1.0f);
        }
    }
    // Inner side: corners a, c, b face the other way, so culling keeps them where it
    // removes the outer side. The transparent look turns the normals with them and keeps
    // the per-point colours, so that a see-through surface shows them all round.
    if (backFaces) {
        const float normalSign = transparent ? -1.0f : 1.0f;
        // An opaque surface with point colours therefore gets the plain dark inner colour from
        // setInnerColour, as tint is null in that case.
        const bool innerPointColours = pointColours && transparent;
        for (std::size_t t = 0; t < numTriangles; ++t) {
            const std::int32_t* corner = corners + 3 * t;
            if (!innerPointColours)
                setInnerColour(transparent, tint);
            // A triangle stored as 4, 7, 9 goes out as 4, 9, 7, which reverses its winding without
            // moving a corner.
            for (const int k : {0, 2, 1}) {
                if (innerPointColours)
                    setPointColour(surface, corner[k], innerSeeThroughAlpha);
                points.emit(corner[k], normalSign);
            }
        }
    }
    glEnd();

    finishLook(transparent);
}

namespace {

template <class Value>
void upload(GLenum target, GLuint buffer, const std::vector<Value>& values, GLenum usage = GL_STATIC_DRAW)
{
    // The buffer stays bound to the target afterwards. glBufferData copies the values, so a
    // temporary vector may be passed, and it replaces whatever the buffer held.
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(values.size() * sizeof(Value)), values.data(), usage);
}

// The values that PointEmitter passes, point by point.
std::vector<GLfloat> toFloats(const std::vector<double>& values, const std::array<double, 3>& shift, float sign)
{
    std::vector<GLfloat> floats(values.size());
    // The index modulo 3 picks the axis. The shift is taken off in double: 1000.125 with a centre
    // of 1000 becomes 0.125 before the cut to float. Normals come with a zero shift, and a sign of
    // -1 turns them round.
    for (std::size_t i = 0; i < values.size(); ++i)
        floats[i] = sign * static_cast<GLfloat>(values[i] - shift[i % 3]);
    return floats;
}

// The values that setPointColour passes, point by point.
std::vector<GLfloat> withAlpha(const std::vector<double>& rgb, GLfloat alpha)
{
    std::vector<GLfloat> rgba;
    rgba.reserve(rgb.size() / 3 * 4);
    // Needs a length that is a multiple of 3; 9 values, three points, become 12.
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        rgba.insert(rgba.end(), {static_cast<GLfloat>(rgb[i]), static_cast<GLfloat>(rgb[i + 1]),
                                 static_cast<GLfloat>(rgb[i + 2]), alpha});
    return rgba;
}

} // namespace

// Positions and indices are also kept in main memory, because draw sorts the triangles by facing
// from them.
SurfaceBuffers::SurfaceBuffers(const SurfaceObject& surface, const std::array<double, 3>& centre)
    : positions_(toFloats(surface.points, centre, 1.0f)), triangles_(surface.triangles),
      numIndices_(static_cast<GLsizei>(surface.triangles.size())), hasColors_(surface.hasColors())
{
    // Clears errors left by earlier calls, so that the check at the end speaks for this
    // constructor's calls alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Names are made for the whole set at once. The two facing buffers get their contents in draw,
    // and the colour buffers stay unfilled when the surface has no colours.
    glGenBuffers(numBuffers, buffers_.data());
    upload(GL_ARRAY_BUFFER, buffers_[positions], positions_);
    upload(GL_ARRAY_BUFFER, buffers_[normals], toFloats(surface.normals, {}, 1.0f));
    upload(GL_ARRAY_BUFFER, buffers_[turnedNormals], toFloats(surface.normals, {}, -1.0f));
    if (hasColors_) {
        upload(GL_ARRAY_BUFFER, buffers_[colors], withAlpha(surface.colors, opaqueAlpha));
        upload(GL_ARRAY_BUFFER, buffers_[outerSeeThroughColors], withAlpha(surface.colors, outerSeeThroughAlpha));
        upload(GL_ARRAY_BUFFER, buffers_[innerSeeThroughColors], withAlpha(surface.colors, innerSeeThroughAlpha));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    upload(GL_ELEMENT_ARRAY_BUFFER, buffers_[outerTriangles], surface.triangles);
    // The inner side's corners a, c, b, as drawSurface emits them.
    std::vector<std::int32_t> inner(surface.triangles);
    for (std::size_t t = 0; t < inner.size(); t += 3)
        std::swap(inner[t + 1], inner[t + 2]);
    upload(GL_ELEMENT_ARRAY_BUFFER, buffers_[innerTriangles], inner);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Turns false if any call above raised an error, such as running out of memory for a large
    // surface.
    uploaded_ = glGetError() == GL_NO_ERROR;
}

SurfaceBuffers::~SurfaceBuffers() { glDeleteBuffers(numBuffers, buffers_.data()); }

namespace {

// Projection times modelview, as OpenGL applies them to a position.
std::array<double, 16> clipFromObject()
{
    std::array<double, 16> projection{}, modelview{}, product{};
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    // OpenGL matrices are stored column by column, so row r of column c sits at 4 * c + r. The
    // sums rely on product starting at zero.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                product[4 * column + row] += projection[4 * k + row] * modelview[4 * column + k];
    return product;
}

// What a frame's sharing out works with, one for all surfaces, as they are drawn one
// after another: each surface keeping its own would hold a window's depth buffer.
struct FacingScratch {
    TriangleFacing facing;
    std::vector<float> depth;
};

FacingScratch& facingScratch()
{
    // Made at the first call and kept until the program ends. The next surface overwrites its
    // contents, so a draw must finish with the triangle lists and the depth values before another
    // begins.
    static FacingScratch scratch;
    return scratch;
}

bool depthTestRejectsFarther()
{
    GLint function = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    // Under another depth function, or with the test off, triangles lying farther away could still
    // show, and leaving them out would change the picture.
    return glIsEnabled(GL_DEPTH_TEST) && (function == GL_LESS || function == GL_LEQUAL);
}

std::array<double, 2> depthRange()
{
    std::array<double, 2> range{};
    glGetDoublev(GL_DEPTH_RANGE, range.data());
    return range;
}

// The viewport's depth buffer, as 0..1 values, into `depth`.
std::span<const float> readDepth(std::vector<float>& depth)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // One float per pixel: an 800 by 600 viewport needs 480000. The vector keeps its memory
    // between frames of the same size.
    depth.resize(static_cast<std::size_t>(viewport[2]) * static_cast<std::size_t>(viewport[3]));
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Rows must be packed tightly from the start of the vector to fit the size just given; a row
    // length or skip left by other code would make the read run past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glPopClientAttrib();
    // The span looks into the caller's vector and holds only until that is resized.
    return depth;
}

bool backFacesCulled()
{
    GLint mode = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &mode);
    // With culling off, or with front faces culled, the sorting by facing would remove triangles
    // that show, so draw then uses the full index buffers.
    return glIsEnabled(GL_CULL_FACE) && mode == GL_BACK;
}

} // namespace

void SurfaceBuffers::draw(bool transparent, bool backFaces, const std::array<float, 3>* tint) const
{
    const bool pointColours = tint == nullptr && hasColors_;
    setUpLook(transparent);
    // Saves the index buffer's binding too, so that the uploads below leave it as it was.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // Each side gets the triangles that may face the eye; culling removes the others
    // anyway, and every side keeps its order, so the pixels stay as they were.
    const bool byFacing = backFacesCulled();
    TriangleFacing& facing = facingScratch().facing;
    GLsizei outerIndices = numIndices_;
    GLsizei innerIndices = numIndices_;
    if (byFacing) {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLint frontFace = GL_CCW;
        glGetIntegerv(GL_FRONT_FACE, &frontFace);
        // The split works on the same float positions that the buffer holds and with the matrices
        // of this moment, so the modelview, projection and viewport must be set before draw is
        // called.
        facing.split(positions_, triangles_, clipFromObject(), {double(viewport[2]), double(viewport[3])},
                      frontFace == GL_CCW);
        // Refilled in each culled draw, hence the streaming hint. The count has to follow the
        // list, which is usually shorter than the full one.
        upload(GL_ELEMENT_ARRAY_BUFFER, buffers_[facingOuterTriangles], facing.front(), GL_STREAM_DRAW);
        outerIndices = static_cast<GLsizei>(facing.front().size());
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[positions]);
    // With a buffer bound, the pointer is an offset into it, here its start. The call takes the
    // buffer bound at that moment, so each bind must come before its pointer call.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_NORMAL_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[normals]);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    if (pointColours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[transparent ? outerSeeThroughColors : colors]);
        glColorPointer(4, GL_FLOAT, 0, nullptr);
    } else {
        setOuterColour(transparent, tint);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[byFacing ? facingOuterTriangles : outerTriangles]);
    glDrawElements(GL_TRIANGLES, outerIndices, GL_UNSIGNED_INT, nullptr);
    if (backFaces) {
        if (byFacing) {
            // Most of the inner side lies behind the outer one: what the depth buffer
            // now rejects whole is left out.
            if (depthTestRejectsFarther())
                facing.dropHiddenBack(readDepth(facingScratch().depth), depthRange());
            // The list is read after the drop, so the upload and the count agree. In the
            // see-through look the outer side has written no depth, so only things drawn earlier
            // can have hidden triangles.
            upload(GL_ELEMENT_ARRAY_BUFFER, buffers_[facingInnerTriangles], facing.back(), GL_STREAM_DRAW);
            innerIndices = static_cast<GLsizei>(facing.back().size());
        }
        if (pointColours && transparent) {
            glBindBuffer(GL_ARRAY_BUFFER, buffers_[innerSeeThroughColors]);
            glColorPointer(4, GL_FLOAT, 0, nullptr);
        } else {
            // While the colour array is on, the draw ignores the current colour, and after the
            // outer draw that colour is undefined; so the array goes off first and the colour is
            // set afresh.
            glDisableClientState(GL_COLOR_ARRAY);
            setInnerColour(transparent, tint);
        }
        // The opaque inner side keeps the outward normals that are still bound, as drawSurface
        // does with its normal sign of 1.
        if (transparent) {
            glBindBuffer(GL_ARRAY_BUFFER, buffers_[turnedNormals]);
            glNormalPointer(GL_FLOAT, 0, nullptr);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[byFacing ? facingInnerTriangles : innerTriangles]);
        glDrawElements(GL_TRIANGLES, innerIndices, GL_UNSIGNED_INT, nullptr);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glPopClientAttrib();
    // Popping client state does not bring back the current colour, which a colour array leaves
    // undefined; this gives it a known value again.
    finishLook(transparent);
}
