#include "molecule/atom_drawing.hpp"

#include "molecule/atom_list.hpp"
#include "molecule/solid_sphere.hpp"

#include <GL/glut.h>

#include <array>

namespace {

struct AtomStyle {
    char letter;                    // first character of the atom name; 0 for the rest
    std::array<GLfloat, 3> color;
    float radius;                   // single precision, widened for the sphere call
    int slices;                     // 0: keep the tessellation of the atom before
    int stacks;
};

constexpr std::array<AtomStyle, 5> kElementStyles{{
    {'C', {0.4f, 0.4f, 0.4f}, 1.7f, 18, 14},
    {'H', {1.0f, 1.0f, 1.0f}, 1.2f, 16, 15},
    {'N', {0.4f, 0.4f, 0.6f}, 1.55f, 17, 13},
    {'O', {0.8f, 0.0f, 0.0f}, 1.52f, 17, 13},
    {'S', {0.6f, 0.5f, 0.2f}, 1.85f, 16, 13},
}};
constexpr AtomStyle kOtherStyle{0, {0.5f, 0.0f, 0.5f}, 1.7f, 0, 0};

const AtomStyle& styleOf(char letter)
{
    for (const AtomStyle& style : kElementStyles)
        if (style.letter == letter)
            return style;
    return kOtherStyle;
}

const AtomStyle& styleOf(const PdbAtom& atom) { return styleOf(atom.atomName.empty() ? '\0' : atom.atomName.front()); }

// By the element symbol where the atom has one (a chlorine named CL1 is no carbon).
const AtomStyle& elementStyleOf(const PdbAtom& atom)
{
    if (atom.element.empty())
        return styleOf(atom);
    return styleOf(atom.element.size() == 1 ? atom.element.front() : '\0');
}

constexpr std::array<GLfloat, 3> kLigandCarbon = {0.2f, 0.75f, 0.2f};
constexpr double kBallScale = 0.25;  // of the space-filling radius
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

}  // namespace

void drawBallAndStick(const std::vector<PdbAtom>& atoms, std::size_t firstLigandAtom)
{
    const auto colourOf = [&](std::size_t i) {
        const AtomStyle& style = elementStyleOf(atoms[i]);
        return i >= firstLigandAtom && style.letter == 'C' ? kLigandCarbon : style.color;
    };
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const AtomStyle& style = elementStyleOf(atoms[i]);
        const std::array<GLfloat, 3> colour = colourOf(i);
        glColor3f(colour[0], colour[1], colour[2]);
        glPushMatrix();
        glTranslated(atoms[i].coord[0], atoms[i].coord[1], atoms[i].coord[2]);
        glutSolidSphere(kBallScale * style.radius, 12, 10);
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
        glTranslatef(static_cast<float>(atom.coord[0] - centre[0]), static_cast<float>(atom.coord[1] - centre[1]),
                     static_cast<float>(atom.coord[2] - centre[2]));
        drawSolidSphere(radius, slices, stacks);
        if (structure.selected[static_cast<std::size_t>(i)] == 1) {
            glColor3f(0.0f, 1.0f, 0.0f);
            glutWireSphere(radius + 0.3, 15, 13);
        }
        glPopMatrix();
    }
}
