/*
 * Draws one structure in the look asked for, with fixed-function OpenGL in the current context.
 * draw picks the look; the atom list, bonds, sphere sets and cartoon mesh behind it are built at
 * first use and kept in optionals, so later frames reuse them. Sticks and ball and stick share one
 * joined atom list and one set of bonds. What is kept is not rebuilt when the source atoms change.
 */
#include "structure_drawing/structure_looks.hpp"

#include "structure_drawing/atom_drawing.hpp"
#include "structure_drawing/atom_style.hpp"
#include "molecule/backbone.hpp"
#include "molecule/covalent_bonds.hpp"
#include "molecule/secondary_structure.hpp"
#include "molecule/water.hpp"
#include "structure_drawing/solid_sphere.hpp"
#include "structure_drawing/sphere_impostors.hpp"
#include "structure_drawing/cartoon_mesh.hpp"

#include <GL/gl.h>

namespace {

constexpr float kLonePointSize = 5.0f;

// Unlit lines and points, each end in its colour, as the residues' sticks are drawn.
void drawLines(const LineSet& set, GLenum mode)
{
    if (set.positions.empty())
        return;
    // The current colour is undefined after a draw from a colour array, so it is saved here along
    // with the lighting switch, line width and point size.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(StructureLooks::kStickWidth);
    glPointSize(kLonePointSize);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, set.positions.data());
    glColorPointer(3, GL_FLOAT, 0, set.colours.data());
    // Three floats make a vertex: 12 floats are 4 vertices, which give two lines under GL_LINES or
    // four points under GL_POINTS.
    glDrawArrays(mode, 0, static_cast<GLsizei>(set.positions.size() / 3));
    glPopClientAttrib();
    glPopAttrib();
}

void drawSticks(const StructureLooks::Sticks& sticks)
{
    drawLines(sticks.bonds, GL_LINES);
    drawLines(sticks.lone, GL_POINTS);
}

StructureLooks::Sticks sticksOf(std::span<const PdbAtom> atoms)
{
    // Both sets come from the same bond list, so the atoms taken as lone agree with the lines
    // drawn.
    const std::vector<std::pair<int, int>> bonds = covalentBonds(atoms);
    return {bondLines(atoms, bonds), lonePoints(atoms, bonds)};
}

void drawMesh(const ColouredMesh& mesh)
{
    if (mesh.triangles.empty())
        return;
    glPushAttrib(GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
    glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
    glColorPointer(3, GL_FLOAT, 0, mesh.colours.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.triangles.size()), GL_UNSIGNED_INT, mesh.triangles.data());
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace

StructureLooks::StructureLooks(const AtomList& atoms, const std::vector<PdbAtom>* hetAtoms)
    : atoms_(atoms), hetAtoms_(hetAtoms)
{
}

const AtomList& StructureLooks::everyAtom()
{
    if (!everyAtom_) {
        const std::size_t het = hetAtoms_ ? hetAtoms_->size() : 0;
        // The list gets its full size first, because the copies below overwrite entries rather
        // than append. With 100 ATOM and 20 HETATM records it holds 120, the latter from index
        // 100; this needs numAtoms to equal the size of atoms_.atoms.
        everyAtom_.emplace(static_cast<int>(atoms_.atoms.size() + het));
        std::copy(atoms_.atoms.begin(), atoms_.atoms.end(), everyAtom_->atoms.begin());
        if (hetAtoms_)
            std::copy(hetAtoms_->begin(), hetAtoms_->end(), everyAtom_->atoms.begin() + atoms_.numAtoms);
    }
    return *everyAtom_;
}

const StructureLooks::Sticks& StructureLooks::sticks()
{
    if (!sticks_)
        sticks_ = sticksOf(everyAtom().atoms);
    return *sticks_;
}

void StructureLooks::drawCartoon()
{
    // cartoon_ and ligands_ are filled together, so this one test covers both dereferences below.
    if (!cartoon_) {
        const std::vector<BackboneResidue> residues = backboneResidues(atoms_.atoms);
        cartoon_ = cartoonMesh(residues, assignSecondaryStructure(residues));
        std::vector<PdbAtom> ligands;
        if (hetAtoms_)
            for (const PdbAtom& atom : *hetAtoms_)
                if (!isWater(atom.resName))
                    ligands.push_back(atom);
        // Bonds are sought among these atoms alone, so no line joins a ligand to the chain.
        ligands_ = sticksOf(ligands);
    }
    drawMesh(*cartoon_);
    drawSticks(*ligands_);
}

void StructureLooks::draw(StructureLook look)
{
    switch (look) {
    case StructureLook::spheres:
        if (!spheres_)
            spheres_.emplace(atoms_, std::array<double, 3>{0, 0, 0});
        drawAtoms(atoms_, {0, 0, 0}, *spheres_);
        return;
    case StructureLook::sticks:
        drawSticks(sticks());
        return;
    case StructureLook::ballAndStick:
        // Asked on each draw, so switching the impostors on or off takes effect at the next one;
        // balls_ stays for a later return.
        if (sphereImpostorsEnabled()) {
            if (!balls_)
                balls_.emplace(everyAtom(), std::array<double, 3>{0, 0, 0}, kBallScale);
            drawSphereImpostors(*balls_);
        } else {
            for (const PdbAtom& atom : everyAtom().atoms) {
                const AtomStyle& style = styleOf(atom);
                glColor3f(style.color[0], style.color[1], style.color[2]);
                glPushMatrix();
                glTranslated(atom.coord[0], atom.coord[1], atom.coord[2]);
                drawSolidSphere(style.radius * kBallScale, 12, 10);
                glPopMatrix();
            }
        }
        // The lone points are left out, since an atom without a bond already shows as a ball.
        drawLines(sticks().bonds, GL_LINES);
        return;
    case StructureLook::cartoon:
        drawCartoon();
        return;
    }
}
