#include "viewer/pick_marks_drawing.hpp"

#include "viewer/atom_picks.hpp"
#include "viewer/viewer_state.hpp"

#include <GL/freeglut.h>

#include <string>

namespace {

// Pixels from the atom's centre to the start of its text: right of and above it.
constexpr float kLabelOffset = 8;

// GLUT's bitmap fonts hold Latin-1: two-byte UTF-8 sequences in its range become one byte.
std::string latin1(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void drawText(const std::array<double, 3>& at, const std::string& text)
{
    glRasterPos3d(at[0], at[1], at[2]);
    // Moves the raster position in pixels; a position outside the view stays invalid,
    // and nothing is drawn.
    glBitmap(0, 0, 0, 0, kLabelOffset, kLabelOffset, nullptr);
    glutBitmapString(GLUT_BITMAP_HELVETICA_12, reinterpret_cast<const unsigned char*>(latin1(text).c_str()));
}

} // namespace

void drawPickMarks()
{
    if (pickLabels().empty() && measurements().empty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    // Yellow on black, dark blue on white.
    if (backgroundState == 0)
        glColor3f(1, 1, 0);
    else
        glColor3f(0, 0, 0.6f);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(2, 0x00FF);
    glLineWidth(2);
    glBegin(GL_LINES);
    for (const Measurement& m : measurements()) {
        glVertex3d(m.from[0], m.from[1], m.from[2]);
        glVertex3d(m.to[0], m.to[1], m.to[2]);
    }
    glEnd();
    for (const PickLabel& label : pickLabels())
        drawText(label.at, label.text);
    for (const Measurement& m : measurements())
        drawText({(m.from[0] + m.to[0]) / 2, (m.from[1] + m.to[1]) / 2, (m.from[2] + m.to[2]) / 2}, m.text);
    glPopAttrib();
}
