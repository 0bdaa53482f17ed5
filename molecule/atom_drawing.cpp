#include "molecule/atom_drawing.hpp"

#include "molecule/atom_list.hpp"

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

const AtomStyle& styleOf(const PdbAtom& atom)
{
    const char letter = atom.atomName.empty() ? '\0' : atom.atomName.front();
    for (const AtomStyle& style : kElementStyles)
        if (style.letter == letter)
            return style;
    return kOtherStyle;
}

}  // namespace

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
        glutSolidSphere(radius, slices, stacks);
        if (structure.selected[static_cast<std::size_t>(i)] == 1) {
            glColor3f(0.0f, 1.0f, 0.0f);
            glutWireSphere(radius + 0.3, 15, 13);
        }
        glPopMatrix();
    }
}
