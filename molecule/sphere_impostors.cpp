#include "molecule/sphere_impostors.hpp"

#include "molecule/atom_list.hpp"
#include "molecule/atom_style.hpp"
#include "molecule/depth_tiles.hpp"
#include "molecule/sphere_view.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// gl_Vertex: the atom's centre; gl_MultiTexCoord0: the corner of the square (x, y in
// -1, 1) and the radius. The square stands across the line of sight through the
// centre, with the half side r d / sqrt(d^2 - r^2) at distance d: there it holds the
// whole cone of rays that touch the sphere. An eye inside the sphere sees nothing of
// it (the tessellated sphere shows its inside only to back faces, which are culled).
constexpr const char* kVertexShader = R"(
varying vec3 corner;       // eye space: the ray through this pixel is t * corner
varying vec3 centre;
varying float outside;     // |centre|^2 - radius^2
varying float inverseRadius;
void main()
{
    centre = (gl_ModelViewMatrix * gl_Vertex).xyz;
    float radius = gl_MultiTexCoord0.z * length(gl_ModelViewMatrix[0].xyz);
    inverseRadius = 1.0 / radius;
    outside = dot(centre, centre) - radius * radius;
    gl_FrontColor = gl_Color;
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
}
)";

// The nearest hit of the pixel's ray with the sphere, its depth as the rasteriser would
// give it, and the fixed-function lighting of the frame's two directional lights with
// the colour as ambient and diffuse material (colour tracking). The light and material
// values come in as uniforms (LightingUniforms) rather than from gl_LightSource and
// gl_FrontMaterial, which cost llvmpipe about as much per pixel as all the rest. The
// specular part is compiled in only where the material shines (SHINY): most frames have
// none, and it is the dearest part per pixel.
constexpr const char* kFragmentShader = R"(
varying vec3 corner;
varying vec3 centre;
varying float outside;
varying float inverseRadius;
uniform vec3 emission;
uniform vec3 ambient;          // global ambient plus both lights' ambient
uniform vec3 toLight[2];
uniform vec3 diffuse[2];
#ifdef SHINY
uniform vec3 halfVector[2];
uniform vec3 specular[2];      // material specular times light specular
uniform float shininess;
#endif

void main()
{
    float a = dot(corner, corner);
    float b = dot(corner, centre);
    float discriminant = b * b - a * outside;
    if (discriminant < 0.0)
        discard;
    vec3 hit = corner * ((b - sqrt(discriminant)) / a);
    float depth = -gl_ProjectionMatrix[2][2] - gl_ProjectionMatrix[3][2] / hit.z;
    if (depth < -1.0)
        discard;  // in front of the near plane, where clipping cuts a tessellated sphere
    gl_FragDepth = 0.5 * (gl_DepthRange.diff * depth + gl_DepthRange.near + gl_DepthRange.far);

    vec3 normal = (hit - centre) * inverseRadius;
    float facing0 = dot(normal, toLight[0]);
    float facing1 = dot(normal, toLight[1]);
    vec3 colour = emission + gl_Color.rgb * (ambient + max(facing0, 0.0) * diffuse[0] + max(facing1, 0.0) * diffuse[1]);
#ifdef SHINY
    if (facing0 > 0.0)
        colour += pow(max(dot(normal, halfVector[0]), 1e-30), shininess) * specular[0];
    if (facing1 > 0.0)
        colour += pow(max(dot(normal, halfVector[1]), 1e-30), shininess) * specular[1];
#endif
    gl_FragColor = vec4(colour, gl_Color.a);
}
)";

struct Corner {
    GLfloat centre[3];
    GLfloat color[3];
    GLfloat cornerAndRadius[3];
};

constexpr GLfloat kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // counter-clockwise seen from the eye

// Without and with the specular part: a material without shine, and one with it.
std::array<GLuint, 2> programs{};
bool enabled = false;

GLuint compile(GLenum kind, const char* source, bool shiny)
{
    const GLuint shader = glCreateShader(kind);
    const std::array<const char*, 3> parts{"#version 120\n", shiny ? "#define SHINY\n" : "", source};
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    glDeleteShader(shader);
    return 0;
}

GLuint link(bool shiny)
{
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader, false);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader, shiny);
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

// The fixed-function state that the fragment shader's lighting reads, as it stands now:
// the frame's two directional lights (positions are kept in eye coordinates), the
// global ambient and the front material. Returns the program for it.
GLuint useLighting()
{
    std::array<GLfloat, 4> emission{}, specular{}, global{};
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission.data());
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular.data());
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, global.data());
    const bool shiny = specular[0] > 0 || specular[1] > 0 || specular[2] > 0;
    const GLuint program = programs[shiny ? 1 : 0];
    glUseProgram(program);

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
    const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    glUniform3fv(at("emission"), 1, emission.data());
    glUniform3fv(at("ambient"), 1, ambient.data());
    glUniform3fv(at("toLight"), 2, toLight[0].data());
    glUniform3fv(at("diffuse"), 2, diffuse[0].data());
    if (shiny) {
        glUniform3fv(at("halfVector"), 2, halfVector[0].data());
        glUniform3fv(at("specular"), 2, lightSpecular[0].data());
        glUniform1f(at("shininess"), shininess);
    }
    return program;
}

// An atom in view, shifted by -centre.
struct Sphere {
    std::array<GLfloat, 3> place;
    const AtomStyle* style;
    std::optional<SphereFootprint> footprint;
};

// Draws the spheres as squares through the bound program.
void drawSquares(const std::vector<const Sphere*>& spheres)
{
    // Kept from call to call: a frame of a large structure should not allocate.
    static std::vector<Corner> corners;
    corners.clear();
    for (const Sphere* sphere : spheres)
        for (const GLfloat* xy : kCorners)
            corners.push_back({{sphere->place[0], sphere->place[1], sphere->place[2]},
                               {sphere->style->color[0], sphere->style->color[1], sphere->style->color[2]},
                               {xy[0], xy[1], sphere->style->radius}});
    if (corners.empty())
        return;
    glVertexPointer(3, GL_FLOAT, sizeof(Corner), corners.data()->centre);
    glColorPointer(3, GL_FLOAT, sizeof(Corner), corners.data()->color);
    glTexCoordPointer(3, GL_FLOAT, sizeof(Corner), corners.data()->cornerAndRadius);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(corners.size()));
}

// Whether the depth test would reject every pixel of a sphere that lies wholly beyond
// what the depth buffer holds under it.
bool depthTestHides()
{
    GLint function = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    return glIsEnabled(GL_DEPTH_TEST) == GL_TRUE && (function == GL_LESS || function == GL_LEQUAL);
}

// The nearest sphere around each spot of the window, spots `spot` pixels wide.
std::vector<const Sphere*> nearestAtEachSpot(const std::vector<const Sphere*>& spheres, double spot,
                                             const std::array<int, 4>& viewport)
{
    const int columns = static_cast<int>(viewport[2] / spot) + 1, rows = static_cast<int>(viewport[3] / spot) + 1;
    std::vector<const Sphere*> nearest(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), nullptr);
    const auto at = [spot](double window, int origin, int count) {
        return static_cast<std::size_t>(std::clamp(static_cast<int>((window - origin) / spot), 0, count - 1));
    };
    for (const Sphere* sphere : spheres) {
        const SphereFootprint& f = *sphere->footprint;
        const Sphere*& kept = nearest[at(0.5 * (f.bottom + f.top), viewport[1], rows) * static_cast<std::size_t>(columns) +
                                      at(0.5 * (f.left + f.right), viewport[0], columns)];
        if (kept == nullptr || f.nearestDepth < kept->footprint->nearestDepth)
            kept = sphere;
    }
    std::erase(nearest, nullptr);
    return nearest;
}

// Spheres overlap many layers deep in a large structure, and every layer costs its
// pixels in full: the shader writes depth, so the depth test can reject a pixel only
// after shading it. So the spheres come in rounds. Each round draws the nearest sphere
// around each spot of the window (spots about one sphere's radius wide), which hide
// most of the rest; then, with the depth buffer read back, only those of the rest that
// may still show a pixel somewhere go on to the next round. The picture is the one a
// single round would draw, but where two spheres meet within one step of the depth
// buffer: there the one drawn later wins, and the order is no longer the file's.
void drawInRounds(const std::vector<Sphere>& spheres, const std::array<int, 4>& viewport)
{
    constexpr int kRounds = 3;  // a fourth read of the depth buffer costs about what it saves
    // Spheres that reach the near plane have no footprint: they go with the first round.
    std::vector<const Sphere*> rest, unplaced;
    double diameters = 0;
    for (const Sphere& sphere : spheres) {
        (sphere.footprint ? rest : unplaced).push_back(&sphere);
        diameters += sphere.footprint ? sphere.footprint->right - sphere.footprint->left : 0;
    }
    const double spot = std::max(2.0, 0.5 * diameters / static_cast<double>(std::max<std::size_t>(rest.size(), 1)));
    for (int round = 1; !rest.empty(); ++round) {
        if (round == kRounds) {
            drawSquares(rest);
            break;
        }
        std::vector<const Sphere*> nearest = nearestAtEachSpot(rest, spot, viewport);
        if (round == 1)
            nearest.insert(nearest.end(), unplaced.begin(), unplaced.end());
        drawSquares(nearest);
        std::sort(nearest.begin(), nearest.end());
        // Kept from call to call, as the corners.
        static DepthTiles depth;
        depth.read(viewport);
        // A few steps of the 24-bit depth buffer of margin for rounding.
        std::erase_if(rest, [&](const Sphere* sphere) {
            const SphereFootprint& f = *sphere->footprint;
            return f.nearestDepth > depth.farthest(f.left, f.bottom, f.right, f.top) + 1e-6 ||
                   std::binary_search(nearest.begin(), nearest.end(), sphere);
        });
    }
}

} // namespace

bool enableSphereImpostors()
{
    if (programs[0] == 0 && hasGlsl120()) {
        programs = {link(false), link(true)};
        if (programs[0] == 0 || programs[1] == 0) {
            glDeleteProgram(programs[0]);
            glDeleteProgram(programs[1]);
            programs = {};
        }
    }
    enabled = programs[0] != 0;
    return enabled;
}

void disableSphereImpostors() { enabled = false; }

bool sphereImpostorsEnabled() { return enabled; }

void drawSphereImpostors(const AtomList& structure, const std::array<double, 3>& centre)
{
    if (structure.numAtoms == 0)
        return;
    const SphereView view;
    // Kept from call to call, as the corners.
    static std::vector<Sphere> spheres;
    spheres.clear();
    double covered = 0;  // pixels of the footprints' rectangles
    for (const PdbAtom& atom : structure.atoms) {
        const AtomStyle& style = styleOf(atom);
        // The shift is formed in double so that far-off coordinates keep their detail.
        const std::array<double, 3> p{atom.coord[0] - centre[0], atom.coord[1] - centre[1], atom.coord[2] - centre[2]};
        if (!view.inView(p, style.radius))
            continue;
        const std::optional<SphereFootprint> footprint = view.footprint(p, style.radius);
        if (footprint)
            covered += (footprint->right - footprint->left) * (footprint->top - footprint->bottom);
        spheres.push_back({{static_cast<GLfloat>(p[0]), static_cast<GLfloat>(p[1]), static_cast<GLfloat>(p[2])}, &style,
                           footprint});
    }

    if (!spheres.empty()) {
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        useLighting();
        const std::array<int, 4> viewport = view.viewport();
        // Rounds pay where the spheres cover the window several times over.
        if (depthTestHides() && covered > 2.0 * viewport[2] * viewport[3]) {
            drawInRounds(spheres, viewport);
        } else {
            std::vector<const Sphere*> all;
            for (const Sphere& sphere : spheres)
                all.push_back(&sphere);
            drawSquares(all);
        }
        glUseProgram(0);
        glPopClientAttrib();
    }
    // A colour array leaves the current colour undefined: set it as the last sphere left it.
    const std::array<float, 3>& last = styleOf(structure.atoms.back()).color;
    glColor3f(last[0], last[1], last[2]);
}
