#include "scene_view/drawing_input.hpp"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdlib>

namespace {

DrawingInput input{};

enum class Drag { none, turn, move, zoom };

struct DragState {
    Drag kind = Drag::none;
    int x = 0, y = 0;   // pointer at the last event
    ViewSphere shown;   // taken when the button went down: the drag turns about one centre
    int pressX = 0, pressY = 0;  // where the left button went down
    bool left = false;           // the left button went down, with Shift or without
    bool dragged = false;        // the pointer moved away from there before release
};

// Farther than this (in pixels) from where it was pressed, a press is a drag, not a click.
constexpr int kClickSlack = 2;

DragState drag;

int windowWidth() { return glutGet(GLUT_WINDOW_WIDTH); }
int windowHeight() { return glutGet(GLUT_WINDOW_HEIGHT); }
double windowAspect() { return static_cast<double>(windowWidth()) / std::max(1, windowHeight()); }

void changed()
{
    glutPostRedisplay();
    if (input.viewChanged != nullptr)
        input.viewChanged();
}

// freeglut reports the wheel as buttons 3 (towards the scene) and 4.
constexpr int wheelTowards = 3;
constexpr int wheelAway = 4;

void onMouse(int button, int state, int x, int y)
{
    if (button == wheelTowards || button == wheelAway) {
        if (state == GLUT_DOWN) {
            moveViewNearer(*input.camera, input.shown(), button == wheelTowards ? wheelStepFactor : 1 / wheelStepFactor);
            changed();
        }
        return;
    }
    if (state == GLUT_UP) {
        const bool click = button == GLUT_LEFT_BUTTON && drag.left && drag.kind != Drag::none && !drag.dragged;
        // A left press with Shift moves the scene when it drags.
        void (*const handler)(int, int) = drag.kind == Drag::move ? input.shiftClicked : input.clicked;
        drag.kind = Drag::none;
        if (click && handler != nullptr) {
            handler(x, y);
            changed();
        }
        return;
    }
    const bool shift = (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0;
    if (button == GLUT_LEFT_BUTTON)
        drag.kind = shift ? Drag::move : Drag::turn;
    else if (button == GLUT_RIGHT_BUTTON)
        drag.kind = Drag::move;
    else if (button == GLUT_MIDDLE_BUTTON)
        drag.kind = Drag::zoom;
    else
        return;
    drag.x = drag.pressX = x;
    drag.y = drag.pressY = y;
    drag.left = button == GLUT_LEFT_BUTTON;
    drag.dragged = false;
    drag.shown = input.shown();
}

void onMotion(int x, int y)
{
    const double dx = x - drag.x, dy = y - drag.y;
    drag.x = x;
    drag.y = y;
    if (std::abs(x - drag.pressX) > kClickSlack || std::abs(y - drag.pressY) > kClickSlack)
        drag.dragged = true;
    switch (drag.kind) {
    case Drag::none:
        return;
    case Drag::turn:
        turnView(*input.camera, drag.shown, dx, dy, windowWidth());
        break;
    case Drag::move:
        moveViewAcross(*input.camera, drag.shown, dx, dy, windowHeight());
        break;
    case Drag::zoom:
        moveViewNearer(*input.camera, drag.shown, dragZoomFactor(dy, windowHeight()));
        break;
    }
    changed();
}

void onKey(unsigned char key, int, int)
{
    switch (key) {
    case 'f':
    case 'F':
        fitDrawing();
        break;
    case 'r':
    case 'R':
        if (input.reset != nullptr)
            input.reset(*input.camera, windowAspect());
        else
            resetView(*input.camera);
        changed();
        break;
    case 'b':
    case 'B':
        input.switchBackground();
        changed();
        break;
    case 'a':
    case 'A':
        input.switchAxes();
        changed();
        break;
    case 'p':
    case 'P':
        input.writePicture();
        break;
    case 'v':
    case 'V':
        if (input.writeView != nullptr)
            input.writeView();
        break;
    case 'c':
    case 'C':
        if (input.clearMarks != nullptr) {
            input.clearMarks();
            changed();
        }
        break;
    default:
        break;  // Escape included: the window is closed only as a window
    }
}

} // namespace

void handleDrawingInput(const DrawingInput& given)
{
    input = given;
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutKeyboardFunc(onKey);
}

void fitDrawing()
{
    fitView(*input.camera, input.shown(), windowAspect());
    changed();
}
