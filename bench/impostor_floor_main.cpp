// The impostor floor for frame_rate_bench.py: about the least a frame of spheres can cost
// on this renderer. One point per atom from a buffer filled once, sized to the sphere's
// outline; per pixel a normal and a depth, lit by two directional lights; nothing else
// (no view test, no material from the frame). The camera is the viewer's: 600 x 600,
// 30 degrees, the atoms' centroid 200 units in front of the eye. A frame is drawn for
// each Expose, as freeglut does.
// Usage: pv_impostor_floor FILE.pdb

#include "bench/floor_window.hpp"
#include "molecule/atom_list.hpp"
#include "structure_drawing/atom_style.hpp"
#include "molecule/pdb_parser.hpp"

#include <array>
#include <memory>
#include <vector>

namespace {

// gl_MultiTexCoord0.x: the radius. The point's side is the outline's width at the centre's depth.
constexpr const char* kVertexShader = R"(#version 120
varying vec3 centre;
varying float radius;
void main()
{
    centre = (gl_ModelViewMatrix * gl_Vertex).xyz;
    radius = gl_MultiTexCoord0.x;
    gl_Position = gl_ProjectionMatrix * vec4(centre, 1.0);
    gl_PointSize = 600.0 * gl_ProjectionMatrix[1][1] * radius / -centre.z;
    gl_FrontColor = gl_Color;
}
)";

constexpr const char* kFragmentShader = R"(#version 120
varying vec3 centre;
varying float radius;
void main()
{
    vec2 xy = 2.0 * gl_PointCoord - 1.0;
    float squared = dot(xy, xy);
    if (squared > 1.0)
        discard;
    vec3 normal = vec3(xy.x, -xy.y, sqrt(1.0 - squared));
    float z = centre.z + radius * normal.z;
    gl_FragDepth = 0.5 * (-gl_ProjectionMatrix[2][2] - gl_ProjectionMatrix[3][2] / z) + 0.5;
    float light = 0.8 + max(dot(normal, vec3(0.57735)), 0.0) + max(dot(normal, vec3(-0.57735, 0.57735, 0.57735)), 0.0);
    gl_FragColor = vec4(gl_Color.rgb * light, 1.0);
}
)";

struct Point {
    std::array<GLfloat, 3> place, color;
    GLfloat radius;
};

GLsizei points = 0;

GLuint compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void drawPoints() { glDrawArrays(GL_POINTS, 0, points); }

} // namespace

int main(int argc, char** argv)
{
    const char* file = floorFile(argc, argv, "usage: pv_impostor_floor FILE.pdb\n");
    if (!file)
        return 1;
    pdbParser parser(file);
    const std::unique_ptr<AtomList> structure = parser.takeAtomList();
    if (!structure || structure->numAtoms == 0)
        return 1;
    const std::array<double, 3> centroid = structure->centroid();
    std::vector<Point> buffer;
    for (const PdbAtom& atom : structure->atoms) {
        const AtomStyle& style = styleOf(atom);
        buffer.push_back({{static_cast<GLfloat>(atom.coord[0] - centroid[0]), static_cast<GLfloat>(atom.coord[1] - centroid[1]),
                           static_cast<GLfloat>(atom.coord[2] - centroid[2])},
                          style.color, style.radius});
    }
    points = static_cast<GLsizei>(buffer.size());

    openFloorWindow("impostor floor", drawPoints);

    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glLinkProgram(program);
    glUseProgram(program);
    GLuint vertices = 0;
    glGenBuffers(1, &vertices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.size() * sizeof(Point)), buffer.data(), GL_STATIC_DRAW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Point), reinterpret_cast<const void*>(offsetof(Point, place)));
    glColorPointer(3, GL_FLOAT, sizeof(Point), reinterpret_cast<const void*>(offsetof(Point, color)));
    glTexCoordPointer(1, GL_FLOAT, sizeof(Point), reinterpret_cast<const void*>(offsetof(Point, radius)));
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    glEnable(GL_POINT_SPRITE);
    glEnable(GL_DEPTH_TEST);

    runFloorWindow();
    return 0;
}
