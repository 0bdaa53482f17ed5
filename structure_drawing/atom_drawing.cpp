// Spheres are exact per-pixel spheres where the OpenGL runs shaders
// (sphere_impostors.hpp), else one tessellated sphere per atom (solid_sphere.hpp).

#include "structure_drawing/atom_drawing.hpp"

#include "molecule/atom_list.hpp"
#include "structure_drawing/atom_style.hpp"
#include "structure_drawing/solid_sphere.hpp"
#include "structure_drawing/sphere_set.hpp"
#include "structure_drawing/sphere_impostors.hpp"

#include <GL/glut.h>

namespace {

constexpr std::array<GLfloat, 3> kLigandCarbon = {0.2f, 0.75f, 0.2f};
constexpr double kBondLength = 1.9;

bool sameResidue(const PdbAtom& a, const PdbAtom& b)
{
    return a.resNum == b.resNum && a.chainId.view() == b.chainId.view() && a.resName.view() == b.resName.view();
}

bool bonded(const PdbAtom& a, const PdbAtom& b)
{
    double squared = 0;
    for (int k = 0; k < 3; ++k)
        squared += (a.coord[k] - b.coord[k]) * (a.coord[k] - b.coord[k]);
    return squared < kBondLength * kBondLength;
}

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
        drawSolidSphere(radius, slices, stacks);
        if (structure.selected[static_cast<std::size_t>(i)] == 1)
            drawShell(radius);
        glPopMatrix();
    }
}

// All spheres in one batch, then the shells of the marked atoms: the depth test makes
// the picture the same as drawing each shell right after its sphere.
void drawImpostors(const AtomList& structure, const std::array<double, 3>& centre, SphereSet& spheres)
{
    drawSphereImpostors(spheres);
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

void drawBallAndStick(const std::vector<PdbAtom>& atoms, std::size_t firstLigandAtom,
                      const std::array<float, 3>* carbon)
{
    const auto colourOf = [&](std::size_t i) {
        const AtomStyle& style = elementStyleOf(atoms[i]);
        if (style.letter != 'C')
            return style.color;
        if (i >= firstLigandAtom)
            return kLigandCarbon;
        return carbon != nullptr ? *carbon : style.color;
    };
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const std::array<GLfloat, 3> colour = colourOf(i);
        glColor3f(colour[0], colour[1], colour[2]);
        glPushMatrix();
        glTranslated(atoms[i].coord[0], atoms[i].coord[1], atoms[i].coord[2]);
        drawSolidSphere(ballRadius(atoms[i]), 12, 10);
        glPopMatrix();
    }
    // Sticks are unlit lines, each half in the colour of its atom.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(4);
    glBegin(GL_LINES);
    for (std::size_t i = 0; i < atoms.size(); ++i)
        for (std::size_t j = i + 1; j < atoms.size() && sameResidue(atoms[i], atoms[j]); ++j) {
            if (!bonded(atoms[i], atoms[j]))
                continue;
            std::array<double, 3> middle{};
            for (int k = 0; k < 3; ++k)
                middle[k] = (atoms[i].coord[k] + atoms[j].coord[k]) / 2;
            for (const std::size_t end : {i, j}) {
                const std::array<GLfloat, 3> colour = colourOf(end);
                glColor3f(colour[0], colour[1], colour[2]);
                glVertex3d(atoms[end].coord[0], atoms[end].coord[1], atoms[end].coord[2]);
                glVertex3d(middle[0], middle[1], middle[2]);
            }
        }
    glEnd();
    glPopAttrib();
}

void drawAtoms(const AtomList& structure, const std::array<double, 3>& centre)
{
    if (sphereImpostorsEnabled()) {
        SphereSet spheres(structure, centre);
        drawImpostors(structure, centre, spheres);
    } else {
        drawTessellated(structure, centre);
    }
}

void drawAtoms(const AtomList& structure, const std::array<double, 3>& centre, SphereSet& spheres)
{
    if (sphereImpostorsEnabled())
        drawImpostors(structure, centre, spheres);
    else
        drawTessellated(structure, centre);
}
