#include "structure_drawing/sphere_impostors.hpp"

#include "structure_drawing/atom_style.hpp"
#include "structure_drawing/depth_tiles.hpp"
#include "structure_drawing/sphere_set.hpp"
#include "structure_drawing/sphere_view.hpp"
#include "common/parallel_for.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

namespace {

// gl_Vertex: the atom's centre. Each sphere comes as a square that holds its outline:
// either a window-aligned point (POINTS: gl_MultiTexCoord0 holds the square's centre in
// normalized device coordinates, its side in pixels and the radius), or, where a point
// cannot hold the outline, four corners (gl_MultiTexCoord0: the corner, x, y in -1, 1,
// and the radius). The corners' square stands across the line of sight through the
// centre, with the half side r d / sqrt(d^2 - r^2) at distance d: there it holds the
// whole cone of rays that touch the sphere. An eye inside the sphere sees nothing of it
// (the tessellated sphere shows its inside only to back faces, which are culled).
// What stays the same over the sphere is worked out here, once per vertex, rather than
// per pixel, and handed on flat where the OpenGL can (llvmpipe then skips interpolating it).
constexpr const char* kVertexShader = R"(
#ifndef POINTS
varying vec3 corner;       // eye space: the ray through this pixel is t * corner
#endif
FLAT varying vec3 centre;
FLAT varying vec3 sphere;       // |centre|^2 - radius^2, its inverse, 1 / radius
FLAT varying vec2 centreFacing; // centre . toLight[i] / radius
FLAT varying vec4 unlit;        // the colour of a point that faces away from both lights
FLAT varying vec3 lit0, lit1;   // what each light adds where it falls straight on
uniform vec3 toLight[2];
uniform vec3 emission;
uniform vec3 ambient;           // global ambient plus both lights' ambient
uniform vec3 diffuse[2];
void main()
{
    centre = (gl_ModelViewMatrix * gl_Vertex).xyz;
#ifdef POINTS
    float radius = gl_MultiTexCoord0.w * length(gl_ModelViewMatrix[0].xyz);
#else
    float radius = gl_MultiTexCoord0.z * length(gl_ModelViewMatrix[0].xyz);
#endif
    float outside = dot(centre, centre) - radius * radius;
    sphere = vec3(outside, 1.0 / outside, 1.0 / radius);
    centreFacing = vec2(dot(centre, toLight[0]), dot(centre, toLight[1])) * sphere.z;
    unlit = vec4(emission + gl_Color.rgb * ambient, gl_Color.a);
    lit0 = gl_Color.rgb * diffuse[0];
    lit1 = gl_Color.rgb * diffuse[1];
#ifdef POINTS
    gl_Position = vec4(gl_MultiTexCoord0.xy, 0.0, 1.0);
    gl_PointSize = gl_MultiTexCoord0.z;
#else
    if (outside <= 0.0) {
        corner = centre;
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    float d = length(centre);
    vec3 w = centre / d;
    vec3 up = abs(w.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 u = normalize(cross(w, up));
    vec3 v = cross(u, w);
    float side = radius * d * inversesqrt(outside);
    corner = centre + side * (gl_MultiTexCoord0.x * u + gl_MultiTexCoord0.y * v);
    gl_Position = gl_ProjectionMatrix * vec4(corner, 1.0);
#endif
}
)";

// The nearest hit of the pixel's ray with the sphere, its depth as the rasteriser would
// give it, and the fixed-function lighting of the frame's two directional lights with
// the colour as ambient and diffuse material (colour tracking). The light and material
// values come in as uniforms (LightingUniforms) rather than from gl_LightSource and
// gl_FrontMaterial, which cost llvmpipe about as much per pixel as all the rest. The
// specular part is compiled in only where the material shines (SHINY): most frames have
// none, and it is the dearest part per pixel. Every operation counts here: llvmpipe
// spends most of a frame in this shader.
constexpr const char* kFragmentShader = R"(
#ifdef POINTS
uniform vec4 windowRay;        // the eye ray through window (x, y) runs along (x, y) * xy + zw, -1
#else
varying vec3 corner;
#endif
FLAT varying vec3 centre;
FLAT varying vec3 sphere;
FLAT varying vec2 centreFacing;
FLAT varying vec4 unlit;
FLAT varying vec3 lit0, lit1;
uniform vec3 windowDepth;      // at eye depth -t the window depth is x + y / t; z: the near plane's distance
uniform vec3 toLight[2];
#ifdef SHINY
uniform vec3 halfVector[2];
uniform vec3 specular[2];      // material specular times light specular
uniform float shininess;
#endif

void main()
{
    // The ray t * ray, t the eye depth; it meets the sphere where
    // a t^2 - 2 b t + outside = 0, nearest at t = outside / (b + sqrt(b^2 - a outside)).
#ifdef POINTS
    vec3 ray = vec3(gl_FragCoord.xy * windowRay.xy + windowRay.zw, -1.0);
#else
    vec3 ray = corner / -corner.z;
#endif
    float a = dot(ray, ray);
    float b = dot(ray, centre);
    float discriminant = b * b - a * sphere.x;
    if (discriminant < 0.0)
        discard;
    float far = b + sqrt(discriminant);
    float t = sphere.x / far;
#ifndef POINTS
    if (t < windowDepth.z)
        discard;  // in front of the near plane, where clipping cuts a tessellated sphere
#endif
    gl_FragDepth = windowDepth.x + windowDepth.y * far * sphere.y;

    // The normal is (t ray - centre) / radius.
    float k = t * sphere.z;
    float facing0 = k * dot(ray, toLight[0]) - centreFacing.x;
    float facing1 = k * dot(ray, toLight[1]) - centreFacing.y;
    vec3 colour = unlit.rgb + max(facing0, 0.0) * lit0 + max(facing1, 0.0) * lit1;
#ifdef SHINY
    vec3 normal = k * ray - centre * sphere.z;
    if (facing0 > 0.0)
        colour += pow(max(dot(normal, halfVector[0]), 1e-30), shininess) * specular[0];
    if (facing1 > 0.0)
        colour += pow(max(dot(normal, halfVector[1]), 1e-30), shininess) * specular[1];
#endif
    gl_FragColor = vec4(colour, unlit.a);
}
)";

struct Corner {
    GLfloat centre[3];
    GLfloat color[3];
    GLfloat cornerAndRadius[3];
};

struct Point {
    GLfloat centre[3];
    GLfloat color[3];
    GLfloat square[4];  // centre x, y in normalized device coordinates, side in pixels, radius
};

constexpr GLfloat kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // counter-clockwise seen from the eye

// The two ways of drawing a sphere's square, for one material.
struct Programs {
    GLuint corners = 0, points = 0;
};

// Without and with the specular part: a material without shine, and one with it.
std::array<Programs, 2> programs{};
bool enabled = false;

GLuint compile(GLenum kind, const char* source, const char* defines)
{
    const GLuint shader = glCreateShader(kind);
    // Flat varyings came with GLSL 1.30; 1.20 has them by an extension, where there is one.
    constexpr const char* kFlat =
        "#extension GL_EXT_gpu_shader4 : enable\n#ifdef GL_EXT_gpu_shader4\n#define FLAT flat\n#else\n#define FLAT\n#endif\n";
    const std::array<const char*, 4> parts{"#version 120\n", kFlat, defines, source};
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    glDeleteShader(shader);
    return 0;
}

GLuint link(const char* defines)
{
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader, defines);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader, defines);
    GLuint linked = 0;
    if (vertex != 0 && fragment != 0) {
        linked = glCreateProgram();
        glAttachShader(linked, vertex);
        glAttachShader(linked, fragment);
        glLinkProgram(linked);
        GLint ok = GL_FALSE;
        glGetProgramiv(linked, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            glDeleteProgram(linked);
            linked = 0;
        }
    }
    glDeleteShader(vertex);  // the program keeps what it needs
    glDeleteShader(fragment);
    return linked;
}

void deletePrograms()
{
    for (const Programs& material : programs) {
        glDeleteProgram(material.corners);
        glDeleteProgram(material.points);
    }
    programs = {};
}

// GLSL 1.20 came with OpenGL 2.1; before 2.0 there is no shading language string at all.
bool hasGlsl120()
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    int major = 0, minor = 0;
    return text != nullptr && std::sscanf(text, "%d.%d", &major, &minor) == 2 && major * 100 + minor >= 120;
}

using Vec3 = std::array<GLfloat, 3>;

Vec3 normalized(Vec3 v)
{
    const GLfloat length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}

// The fixed-function state that the shaders' lighting reads, as it stands now:
// the frame's two directional lights (positions are kept in eye coordinates), the
// global ambient and the front material; and for points, the eye ray through each
// window pixel. Returns the programs for it.
Programs useLighting(const SphereView& view)
{
    std::array<GLfloat, 4> emission{}, specular{}, global{};
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission.data());
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular.data());
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, global.data());
    const bool shiny = specular[0] > 0 || specular[1] > 0 || specular[2] > 0;

    Vec3 ambient{global[0], global[1], global[2]};
    std::array<Vec3, 2> toLight{}, diffuse{}, halfVector{}, lightSpecular{};
    for (std::size_t i = 0; i < 2; ++i) {
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
        std::array<GLfloat, 4> position{}, lightAmbient{}, lightDiffuse{}, lightShine{};
        glGetLightfv(light, GL_POSITION, position.data());
        glGetLightfv(light, GL_AMBIENT, lightAmbient.data());
        glGetLightfv(light, GL_DIFFUSE, lightDiffuse.data());
        glGetLightfv(light, GL_SPECULAR, lightShine.data());
        toLight[i] = normalized({position[0], position[1], position[2]});
        // The viewer is taken at infinity (GL_LIGHT_MODEL_LOCAL_VIEWER off): it looks down -z.
        halfVector[i] = normalized({toLight[i][0], toLight[i][1], toLight[i][2] + 1});
        for (std::size_t k = 0; k < 3; ++k) {
            ambient[k] += lightAmbient[k];
            diffuse[i][k] = lightDiffuse[k];
            lightSpecular[i][k] = specular[k] * lightShine[k];
        }
    }
    const Programs material = programs[shiny ? 1 : 0];
    const std::array<double, 4> ray = view.windowRay();
    const std::array<double, 3> depth = view.windowDepth();
    const std::array<GLfloat, 3> windowDepth{static_cast<GLfloat>(depth[0]), static_cast<GLfloat>(depth[1]),
                                             static_cast<GLfloat>(depth[2])};
    const std::array<GLfloat, 4> windowRay{static_cast<GLfloat>(ray[0]), static_cast<GLfloat>(ray[1]),
                                           static_cast<GLfloat>(ray[2]), static_cast<GLfloat>(ray[3])};
    for (const GLuint program : {material.corners, material.points}) {
        glUseProgram(program);
        const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
        glUniform3fv(at("windowDepth"), 1, windowDepth.data());
        glUniform3fv(at("emission"), 1, emission.data());
        glUniform3fv(at("ambient"), 1, ambient.data());
        glUniform3fv(at("toLight"), 2, toLight[0].data());
        glUniform3fv(at("diffuse"), 2, diffuse[0].data());
        if (shiny) {
            glUniform3fv(at("halfVector"), 2, halfVector[0].data());
            glUniform3fv(at("specular"), 2, lightSpecular[0].data());
            glUniform1f(at("shininess"), shininess);
        }
        if (program == material.points)
            glUniform4fv(at("windowRay"), 1, windowRay.data());
    }
    return material;
}

// An atom in view, shifted by -centre.
struct Sphere {
    std::uint32_t atom;  // in its set
    std::array<GLfloat, 3> place;
    const AtomStyle* style;
    GLfloat radius;  // the style's, scaled
    std::optional<SphereFootprint> footprint;
};

// What a batch of spheres is drawn with in this frame.
struct Batch {
    Programs programs;
    std::array<int, 4> viewport;
    double largestPoint;  // side in pixels
};

// The point square that holds the sphere's outline, when there is one: a point is
// dropped whole once its centre leaves the view, and cannot be larger than the largest
// point. A pixel of margin for the rounding of the point's position and side.
std::optional<std::array<GLfloat, 4>> pointSquare(const Sphere& sphere, const Batch& batch)
{
    if (!sphere.footprint)
        return std::nullopt;
    const SphereFootprint& f = *sphere.footprint;
    const std::array<int, 4>& v = batch.viewport;
    const double side = std::max(f.right - f.left, f.top - f.bottom) + 1;
    const double x = 0.5 * (f.left + f.right), y = 0.5 * (f.bottom + f.top);
    if (side > batch.largestPoint || x - 0.5 * side < v[0] || x + 0.5 * side > v[0] + v[2] || y - 0.5 * side < v[1] ||
        y + 0.5 * side > v[1] + v[3])
        return std::nullopt;
    return std::array<GLfloat, 4>{static_cast<GLfloat>(2 * (x - v[0]) / v[2] - 1),
                                  static_cast<GLfloat>(2 * (y - v[1]) / v[3] - 1), static_cast<GLfloat>(side),
                                  sphere.radius};
}

// Draws the vertices through `program`: centre, colour, and `shape` as the texture
// coordinates.
template <class Vertex, std::size_t Size>
void drawVertices(GLuint program, GLenum mode, const std::vector<Vertex>& vertices, GLfloat (Vertex::*shape)[Size])
{
    if (vertices.empty())
        return;
    glUseProgram(program);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), vertices.data()->centre);
    glColorPointer(3, GL_FLOAT, sizeof(Vertex), vertices.data()->color);
    glTexCoordPointer(static_cast<GLint>(Size), GL_FLOAT, sizeof(Vertex), vertices.data()->*shape);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
}

// Draws the spheres, each as a point where one holds it, else as four corners.
void drawSpheres(const std::vector<const Sphere*>& spheres, const Batch& batch)
{
    // Kept from call to call: a frame of a large structure should not allocate.
    static std::vector<Corner> corners;
    static std::vector<Point> points;
    corners.clear();
    points.clear();
    for (const Sphere* sphere : spheres) {
        const std::array<GLfloat, 3>& place = sphere->place;
        const std::array<float, 3>& color = sphere->style->color;
        if (const std::optional<std::array<GLfloat, 4>> square = pointSquare(*sphere, batch)) {
            points.push_back({{place[0], place[1], place[2]}, {color[0], color[1], color[2]},
                              {(*square)[0], (*square)[1], (*square)[2], (*square)[3]}});
            continue;
        }
        for (const GLfloat* xy : kCorners)
            corners.push_back({{place[0], place[1], place[2]}, {color[0], color[1], color[2]},
                               {xy[0], xy[1], sphere->radius}});
    }
    drawVertices(batch.programs.points, GL_POINTS, points, &Point::square);
    drawVertices(batch.programs.corners, GL_QUADS, corners, &Corner::cornerAndRadius);
}

// Whether the depth test would reject every pixel of a sphere that lies wholly beyond
// what the depth buffer holds under it.
bool depthTestHides()
{
    GLint function = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    return glIsEnabled(GL_DEPTH_TEST) == GL_TRUE && (function == GL_LESS || function == GL_LEQUAL);
}

// One block of the set that lies in view, with the outline of its holding sphere.
struct BlockInView {
    const SphereSet::Block* block;
    std::optional<SphereFootprint> footprint;
    bool whole;  // wholly in view: its atoms need no test of their own
};

constexpr std::size_t kShares = 2;

// Runs body(part, share) on shares of the blocks, one per core where there are many;
// returns how many shares there were.
template <class Item, class Body>
std::size_t shareOut(std::span<const Item> blocks, Body body)
{
    const std::size_t shares = blocks.size() < 64 ? 1 : kShares;
    parallelFor(shares, [&](std::size_t first, std::size_t last) {
        for (std::size_t share = first; share < last; ++share) {
            const std::size_t begin = blocks.size() * share / shares, end = blocks.size() * (share + 1) / shares;
            body(blocks.subspan(begin, end - begin), share);
        }
    });
    return shares;
}

// The atoms of the blocks as spheres to draw: those in view, and with `depth` only those
// that may still show a pixel somewhere over what it holds, and none that `skip` marks.
void spheresOf(const SphereSet& set, const std::vector<const BlockInView*>& blocks, const SphereView& view,
               const DepthTiles* depth, const std::vector<std::uint8_t>* skip, std::vector<Sphere>& spheres)
{
    // A few steps of the 24-bit depth buffer of margin for rounding.
    const auto hidden = [depth](const SphereFootprint& f) {
        return depth != nullptr && f.nearestDepth > depth->farthest(f.left, f.bottom, f.right, f.top) + 1e-6;
    };
    // Kept from call to call: a frame of a large structure should not allocate.
    static std::array<std::vector<Sphere>, kShares> shares;
    for (std::vector<Sphere>& found : shares)
        found.clear();
    shareOut(std::span(blocks), [&](std::span<const BlockInView* const> share, std::size_t number) {
        std::vector<Sphere>& found = shares[number];
        for (const BlockInView* inView : share) {
            if (inView->footprint && hidden(*inView->footprint))
                continue;
            for (std::uint32_t i = inView->block->begin; i < inView->block->end; ++i) {
                if (skip != nullptr && (*skip)[i] != 0)
                    continue;
                const std::array<float, 3>& place = set.place(i);
                const GLfloat radius = set.radius(i);
                const std::array<double, 3> p{place[0], place[1], place[2]};
                if (!inView->whole && !view.inView(p, radius))
                    continue;
                std::optional<SphereFootprint> footprint = view.footprint(p, radius);
                if (footprint && hidden(*footprint))
                    continue;
                found.push_back({i, place, &set.style(i), radius, footprint});
            }
        }
    });
    for (const std::vector<Sphere>& found : shares)
        spheres.insert(spheres.end(), found.begin(), found.end());
}

void drawAll(const std::vector<Sphere>& spheres, const Batch& batch)
{
    std::vector<const Sphere*> all;
    all.reserve(spheres.size());
    for (const Sphere& sphere : spheres)
        all.push_back(&sphere);
    drawSpheres(all, batch);
}

// The atom nearest the eye around each spot of the window, spots `spot` pixels wide, and
// every atom in view that reaches the near plane.
std::vector<std::uint32_t> nearestAtEachSpot(const SphereSet& set, const std::vector<const BlockInView*>& blocks,
                                             const SphereView& view, double spot)
{
    const std::array<int, 4> viewport = view.viewport();
    const int columns = static_cast<int>(viewport[2] / spot) + 1, rows = static_cast<int>(viewport[3] / spot) + 1;
    struct Nearest {
        double nearest = std::numeric_limits<double>::infinity();
        std::uint32_t atom = 0;
    };
    std::array<std::vector<Nearest>, kShares> grids;
    std::array<std::vector<std::uint32_t>, kShares> unplaced;
    for (std::vector<Nearest>& grid : grids)
        grid.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    const auto at = [spot](double window, int origin, int count) {
        return static_cast<std::size_t>(std::clamp(static_cast<int>((window - origin) / spot), 0, count - 1));
    };
    shareOut(std::span(blocks), [&](std::span<const BlockInView* const> share, std::size_t number) {
        std::vector<Nearest>& grid = grids[number];
        for (const BlockInView* inView : share)
            for (std::uint32_t i = inView->block->begin; i < inView->block->end; ++i) {
                const std::array<float, 3>& place = set.place(i);
                const double radius = set.radius(i);
                const std::array<double, 3> p{place[0], place[1], place[2]};
                if (!inView->whole && !view.inView(p, radius))
                    continue;
                const std::optional<SphereSpot> s = view.spot(p, radius);
                if (!s) {
                    unplaced[number].push_back(i);
                    continue;
                }
                Nearest& kept = grid[at(s->y, viewport[1], rows) * static_cast<std::size_t>(columns) +
                                     at(s->x, viewport[0], columns)];
                if (s->nearest < kept.nearest)
                    kept = {s->nearest, i};
            }
    });
    std::vector<std::uint32_t> atoms;
    for (std::size_t cell = 0; cell < grids[0].size(); ++cell) {
        const Nearest* best = &grids[0][cell];
        for (std::size_t k = 1; k < kShares; ++k)
            if (grids[k][cell].nearest < best->nearest)
                best = &grids[k][cell];
        if (best->nearest != std::numeric_limits<double>::infinity())
            atoms.push_back(best->atom);
    }
    for (const std::vector<std::uint32_t>& share : unplaced)
        atoms.insert(atoms.end(), share.begin(), share.end());
    return atoms;
}

// Of the candidates in view, the nearest first, each that hides some part of the window
// that those before it do not (a sphere surely hides the square inside its outline):
// so the first round does not draw what it has covered already.
void coverOf(const SphereSet& set, const std::vector<std::uint32_t>& candidates, const SphereView& view,
             std::vector<Sphere>& spheres)
{
    constexpr double kCell = 2;  // pixels
    const std::array<int, 4> viewport = view.viewport();
    const int columns = static_cast<int>(viewport[2] / kCell) + 1, rows = static_cast<int>(viewport[3] / kCell) + 1;
    std::vector<std::uint8_t> hidden(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    std::vector<Sphere> inView;
    for (const std::uint32_t i : candidates) {
        const std::array<float, 3>& place = set.place(i);
        const GLfloat radius = set.radius(i);
        const std::array<double, 3> p{place[0], place[1], place[2]};
        if (view.inView(p, radius))
            inView.push_back({i, place, &set.style(i), radius, view.footprint(p, radius)});
    }
    // Those that reach the near plane first, then by nearness.
    std::ranges::sort(inView, [](const Sphere& a, const Sphere& b) {
        if (!a.footprint || !b.footprint)
            return !a.footprint && b.footprint;
        return a.footprint->nearestDepth < b.footprint->nearestDepth;
    });
    for (const Sphere& sphere : inView) {
        if (!sphere.footprint) {
            spheres.push_back(sphere);
            continue;
        }
        const SphereFootprint& f = *sphere.footprint;
        // The cells wholly inside the square within the outline.
        const double x = 0.5 * (f.left + f.right), y = 0.5 * (f.bottom + f.top);
        const double half = 0.5 * std::min(f.right - f.left, f.top - f.bottom) / std::numbers::sqrt2;
        const int x0 = std::max(static_cast<int>(std::ceil((x - half - viewport[0]) / kCell)), 0),
                  x1 = std::min(static_cast<int>(std::floor((x + half - viewport[0]) / kCell)) - 1, columns - 1);
        const int y0 = std::max(static_cast<int>(std::ceil((y - half - viewport[1]) / kCell)), 0),
                  y1 = std::min(static_cast<int>(std::floor((y + half - viewport[1]) / kCell)) - 1, rows - 1);
        int fresh = 0;
        for (int row = y0; row <= y1; ++row)
            for (int column = x0; column <= x1; ++column) {
                std::uint8_t& cell = hidden[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                                            static_cast<std::size_t>(column)];
                fresh += cell == 0 ? 1 : 0;
                cell = 1;
            }
        if (fresh > 0)
            spheres.push_back(sphere);
    }
}

// Spheres overlap many layers deep in a large structure, and every layer costs its
// pixels in full: the shader writes depth, so the depth test can reject a pixel only
// after shading it. So the spheres come in two rounds. The first draws spheres that
// should hide most of the rest: those the set's last frame drew, or in a first frame
// the nearest sphere around each spot of the window (spots about one sphere's radius
// wide), of which only as many as cover the window about once. Then, with the depth
// buffer read back, a block of atoms goes on to the second round only when it may
// still show a pixel somewhere, and of its atoms only those that may. The picture is the
// one a single round would draw, but where two spheres meet within one step of the
// depth buffer: there the one drawn later wins, and the order is no longer the file's.
// A second read of the depth buffer and its stall cost about what a third round saves.
void drawInRounds(SphereSet& set, const std::vector<BlockInView>& blocks, const SphereView& view,
                  const Batch& batch, double spot)
{
    std::vector<const BlockInView*> all;
    all.reserve(blocks.size());
    for (const BlockInView& block : blocks)
        all.push_back(&block);
    std::vector<std::uint32_t>& shown = set.lastShown();
    if (shown.empty())
        shown = nearestAtEachSpot(set, all, view, spot);

    static std::vector<Sphere> spheres;
    spheres.clear();
    coverOf(set, shown, view, spheres);
    drawAll(spheres, batch);
    static std::vector<std::uint8_t> first;
    first.resize(set.size());
    shown.clear();
    for (const Sphere& sphere : spheres) {
        first[sphere.atom] = 1;
        shown.push_back(sphere.atom);
    }

    static DepthTiles depth;
    depth.read(batch.viewport);
    spheres.clear();
    spheresOf(set, all, view, &depth, &first, spheres);
    drawAll(spheres, batch);
    for (const std::uint32_t atom : shown)
        first[atom] = 0;
    for (const Sphere& sphere : spheres)
        shown.push_back(sphere.atom);
}

} // namespace

bool enableSphereImpostors()
{
    if (programs[0].corners == 0 && hasGlsl120()) {
        programs = {Programs{link(""), link("#define POINTS\n")},
                    Programs{link("#define SHINY\n"), link("#define SHINY\n#define POINTS\n")}};
        if (std::ranges::any_of(programs, [](const Programs& p) { return p.corners == 0 || p.points == 0; }))
            deletePrograms();
    }
    enabled = programs[0].corners != 0;
    return enabled;
}

void disableSphereImpostors() { enabled = false; }

bool sphereImpostorsEnabled() { return enabled; }

void drawSphereImpostors(SphereSet& set)
{
    if (set.size() == 0)
        return;
    const SphereView view;
    // The blocks in view, with the pixels of their atoms' outlines' rectangles and their
    // mean side, told from the blocks' own; both cores take a share of a large set.
    struct Share {
        std::vector<BlockInView> blocks;
        double covered = 0, sides = 0, placed = 0;
    };
    // Kept from call to call, as the corners.
    static std::array<Share, kShares> shares;
    const std::size_t numShares =
        shareOut(std::span(set.blocks()), [&](std::span<const SphereSet::Block> part, std::size_t number) {
            Share& share = shares[number];
            share.blocks.clear();
            share.covered = share.sides = share.placed = 0;
            for (const SphereSet::Block& block : part) {
                const std::array<double, 3> c{block.centre[0], block.centre[1], block.centre[2]};
                if (!view.inView(c, block.radius))
                    continue;
                const std::optional<SphereFootprint> footprint = view.footprint(c, block.radius);
                if (footprint) {
                    const double side = (footprint->right - footprint->left) * block.meanRadius / block.radius;
                    const double count = block.end - block.begin;
                    share.covered += count * side * side;
                    share.sides += count * side;
                    share.placed += count;
                }
                share.blocks.push_back({&block, footprint, view.wholeInView(c, block.radius)});
            }
        });
    static std::vector<BlockInView> blocks;
    blocks.clear();
    double covered = 0, sides = 0, placed = 0;
    for (std::size_t number = 0; number < numShares; ++number) {
        blocks.insert(blocks.end(), shares[number].blocks.begin(), shares[number].blocks.end());
        covered += shares[number].covered;
        sides += shares[number].sides;
        placed += shares[number].placed;
    }

    if (!blocks.empty()) {
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glPushAttrib(GL_ENABLE_BIT);
        // Square points of the side the vertex shader gives, whatever the smoothing.
        glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
        glEnable(GL_POINT_SPRITE);
        std::array<GLfloat, 2> pointSides{}, spriteSides{};
        glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, pointSides.data());
        glGetFloatv(GL_POINT_SIZE_RANGE, spriteSides.data());
        const std::array<int, 4> viewport = view.viewport();
        const Batch batch{useLighting(view), viewport, std::min(pointSides[1], spriteSides[1])};
        // Rounds pay where the spheres cover the window several times over.
        if (depthTestHides() && covered > 2.0 * viewport[2] * viewport[3]) {
            drawInRounds(set, blocks, view, batch, std::max(2.0, 0.5 * sides / std::max(placed, 1.0)));
        } else {
            std::vector<const BlockInView*> all;
            for (const BlockInView& block : blocks)
                all.push_back(&block);
            static std::vector<Sphere> spheres;
            spheres.clear();
            spheresOf(set, all, view, nullptr, nullptr, spheres);
            drawAll(spheres, batch);
        }
        glUseProgram(0);
        glPopAttrib();
        glPopClientAttrib();
    }
    // A colour array leaves the current colour undefined: set it as the last sphere left it.
    const std::array<float, 3>& last = set.style(set.size() - 1).color;
    glColor3f(last[0], last[1], last[2]);
}
