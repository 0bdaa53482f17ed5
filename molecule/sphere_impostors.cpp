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
constexpr const char* kVertexShader = R"(#version 120
varying vec3 centre;
varying vec3 corner;
varying float radius;
void main()
{
    centre = (gl_ModelViewMatrix * gl_Vertex).xyz;
    radius = gl_MultiTexCoord0.z * length(gl_ModelViewMatrix[0].xyz);
    float d = length(centre);
    gl_FrontColor = gl_Color;
    if (d <= radius * 1.0001) {
        corner = centre;
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    vec3 w = centre / d;
    vec3 up = abs(w.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 u = normalize(cross(w, up));
    vec3 v = cross(u, w);
    float side = radius * d / sqrt(d * d - radius * radius);
    corner = centre + side * (gl_MultiTexCoord0.x * u + gl_MultiTexCoord0.y * v);
    gl_Position = gl_ProjectionMatrix * vec4(corner, 1.0);
}
)";

// The nearest hit of the pixel's ray with the sphere, its depth as the rasteriser would
// give it, and the fixed-function lighting of a directional light pair with the colour
// as ambient and diffuse material (colour tracking).
constexpr const char* kFragmentShader = R"(#version 120
varying vec3 centre;
varying vec3 corner;
varying float radius;
void main()
{
    vec3 ray = normalize(corner);
    float b = dot(ray, centre);
    float discriminant = b * b - dot(centre, centre) + radius * radius;
    if (discriminant < 0.0)
        discard;
    vec3 hit = ray * (b - sqrt(discriminant));
    vec4 clip = gl_ProjectionMatrix * vec4(hit, 1.0);
    float depth = clip.z / clip.w;
    if (depth < -1.0)
        discard;  // in front of the near plane, where clipping cuts a tessellated sphere
    gl_FragDepth = 0.5 * (gl_DepthRange.diff * depth + gl_DepthRange.near + gl_DepthRange.far);

    vec3 normal = (hit - centre) / radius;
    vec3 colour = gl_FrontMaterial.emission.rgb + gl_Color.rgb * gl_LightModel.ambient.rgb;
    for (int i = 0; i < 2; ++i) {
        vec3 toLight = normalize(gl_LightSource[i].position.xyz);
        float diffuse = dot(normal, toLight);
        colour += gl_Color.rgb * gl_LightSource[i].ambient.rgb;
        if (diffuse > 0.0) {
            float facing = max(dot(normal, normalize(gl_LightSource[i].halfVector.xyz)), 0.0);
            float shine = gl_FrontMaterial.shininess == 0.0 ? 1.0 : pow(facing, gl_FrontMaterial.shininess);
            colour += diffuse * gl_Color.rgb * gl_LightSource[i].diffuse.rgb +
                      shine * gl_FrontMaterial.specular.rgb * gl_LightSource[i].specular.rgb;
        }
    }
    gl_FragColor = vec4(colour, gl_Color.a);
}
)";

struct Corner {
    GLfloat centre[3];
    GLfloat color[3];
    GLfloat cornerAndRadius[3];
};

constexpr GLfloat kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // counter-clockwise seen from the eye

GLuint program = 0;
bool enabled = false;

GLuint compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    glDeleteShader(shader);
    return 0;
}

GLuint link()
{
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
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

} // namespace

bool enableSphereImpostors()
{
    if (program == 0 && hasGlsl120())
        program = link();
    enabled = program != 0;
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
        glUseProgram(program);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(corners.size()));
        glUseProgram(0);
        glPopClientAttrib();
    }
    // A colour array leaves the current colour undefined: set it as the last sphere left it.
    const std::array<float, 3>& last = styleOf(structure.atoms.back()).color;
    glColor3f(last[0], last[1], last[2]);
}
