// Spheres are exact per-pixel spheres where the OpenGL runs shaders
// (sphere_impostors.hpp), else one GLUT sphere per atom.

#include "molecule/atom_drawing.hpp"

#include "molecule/atom_list.hpp"
#include "molecule/atom_style.hpp"
#include "molecule/sphere_impostors.hpp"

#include <GL/glut.h>

namespace {

// A marked atom's green wire shell, 0.3 larger than its sphere; the caller has moved the
// origin to the atom.
void drawShell(double radius)
{
    glColor3f(0.0f, 1.0f, 0.0f);
    glutWireSphere(radius + 0.3, 15, 13);
}

void translateTo(const PdbAtom& atom, const std::array<double, 3>& centre)
{
    glTranslatef(static_cast<float>(atom.coord[0] - centre[0]), static_cast<float>(atom.coord[1] - centre[1]),
                 static_cast<float>(atom.coord[2] - centre[2]));
}

void drawTessellated(const AtomList& structure, const std::array<double, 3>& centre)
{
    // An atom of an unlisted element takes the tessellation of the atom drawn before it.
    int slices = 16;
    int stacks = 15;
    for (int i = 0; i < structure.numAtoms; ++i) {
        const PdbAtom& atom = structure.atoms[static_cast<std::size_t>(i)];
        const AtomStyle& style = styleOf(atom);
        if (style.slices != 0) {
            slices = style.slices;
            stacks = style.stacks;
        }
        const double radius = style.radius;
        glColor3f(style.color[0], style.color[1], style.color[2]);
        glPushMatrix();
        translateTo(atom, centre);
        glutSolidSphere(radius, slices, stacks);
        if (structure.selected[static_cast<std::size_t>(i)] == 1)
            drawShell(radius);
        glPopMatrix();
    }
}

// All spheres in one batch, then the shells of the marked atoms: the depth test makes
// the picture the same as drawing each shell right after its sphere.
void drawImpostors(const AtomList& structure, const std::array<double, 3>& centre)
{
    drawSphereImpostors(structure, centre);
    bool shells = false;
    for (int i = 0; i < structure.numAtoms; ++i) {
        if (structure.selected[static_cast<std::size_t>(i)] != 1)
            continue;
        const PdbAtom& atom = structure.atoms[static_cast<std::size_t>(i)];
        glPushMatrix();
        translateTo(atom, centre);
        drawShell(styleOf(atom).radius);
        glPopMatrix();
        shells = true;
    }
    // The current colour as the tessellated spheres leave it: the last atom's sphere or shell.
    if (shells && structure.selected.back() != 1) {
        const std::array<float, 3>& last = styleOf(structure.atoms.back()).color;
        glColor3f(last[0], last[1], last[2]);
    }
}

} // namespace

void drawAtoms(const AtomList& structure, const std::array<double, 3>& centre)
{
    if (sphereImpostorsEnabled())
        drawImpostors(structure, centre);
    else
        drawTessellated(structure, centre);
}
