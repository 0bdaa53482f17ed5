#include "molecule/sphere_impostors.hpp"

#include "molecule/atom_list.hpp"
#include "molecule/atom_style.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdio>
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

// The six planes of the view volume in the structure's own coordinates, each scaled to
// unit normal so that a point's value is its distance (Gribb and Hartmann: rows of
// projection times modelview).
std::array<std::array<double, 4>, 6> viewPlanes()
{
    GLdouble modelview[16], projection[16], m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += projection[4 * k + row] * modelview[4 * column + k];
            m[4 * column + row] = sum;
        }
    std::array<std::array<double, 4>, 6> planes{};
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const double sign = side == 0 ? 1.0 : -1.0;
            std::array<double, 4>& plane = planes[static_cast<std::size_t>(2 * axis + side)];
            for (int column = 0; column < 4; ++column)
                plane[static_cast<std::size_t>(column)] = m[4 * column + 3] + sign * m[4 * column + axis];
            const double length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            for (double& p : plane)
                p /= length;
        }
    return planes;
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
    const std::array<std::array<double, 4>, 6> planes = viewPlanes();
    // Kept from call to call: a frame of a large structure should not allocate.
    static std::vector<Corner> corners;
    corners.clear();
    for (const PdbAtom& atom : structure.atoms) {
        const AtomStyle& style = styleOf(atom);
        // The shift is formed in double so that far-off coordinates keep their detail.
        const std::array<double, 3> p{atom.coord[0] - centre[0], atom.coord[1] - centre[1], atom.coord[2] - centre[2]};
        bool inView = true;
        for (const std::array<double, 4>& plane : planes)
            inView = inView && plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3] >= -style.radius;
        if (!inView)
            continue;
        for (const GLfloat* xy : kCorners)
            corners.push_back({{static_cast<GLfloat>(p[0]), static_cast<GLfloat>(p[1]), static_cast<GLfloat>(p[2])},
                               {style.color[0], style.color[1], style.color[2]},
                               {xy[0], xy[1], style.radius}});
    }

    if (!corners.empty()) {
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(Corner), corners.data()->centre);
        glColorPointer(3, GL_FLOAT, sizeof(Corner), corners.data()->color);
        glTexCoordPointer(3, GL_FLOAT, sizeof(Corner), corners.data()->cornerAndRadius);
        useLighting();
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(corners.size()));
        glUseProgram(0);
        glPopClientAttrib();
    }
    // A colour array leaves the current colour undefined: set it as the last sphere left it.
    const std::array<float, 3>& last = styleOf(structure.atoms.back()).color;
    glColor3f(last[0], last[1], last[2]);
}
