/*
 * Turns user-like actions into events on the window's input queue and runs frames until the window
 * is idle. Actions on a labelled control first look it up, scroll it into view and aim at the
 * centre of its rectangle. Each lookup settles the window first, so that rectangle reflects the
 * events pushed before it.
 */
#include "controls/control_driver.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace controls {
namespace {

constexpr float frameSeconds = 1.0f / 30;
// Enough for any queue a test builds; stops a window that never settles.
constexpr int maxFrames = 10000;
// Drags move in steps of at most this many pixels, as a hand does.
constexpr float dragStep = 8.0f;

} // namespace

ControlDriver::ControlDriver(Window& window) : window_(window) { settle(); }

void ControlDriver::settle()
{
    for (int i = 0; i < maxFrames && window_.needsFrame(); ++i) {
        window_.frame(frameSeconds);
        window_.afterFrame();
    }
    // The loop also ends at the frame limit, about 333 simulated seconds (10000 / 30), so the
    // window is asked again to tell the two endings apart.
    if (window_.needsFrame())
        throw std::runtime_error("the controls window does not settle");
}

const Control& ControlDriver::find(std::string_view label, int nth)
{
    settle();
    for (const Control* control : window_.controls())
        if (control->label() == label && nth-- == 0)
            return *control;
    throw std::out_of_range("no control labelled \"" + std::string(label) + "\"");
}

const Control& ControlDriver::reach(std::string_view label, int nth)
{
    const Control& control = find(label, nth);
    while (!window_.showsWhole(control)) {
        // A copy, because layout rewrites the control's own rectangle while the wheel event
        // settles.
        const Rect before = control.rect();
        const Rect& view = window_.visibleArea();
        const bool above = before.y0 < view.y0, below = before.y1 > view.y1;
        if (above == below)
            break;  // beside the view, or taller than it: the wheel cannot help
        moveTo(window_.width() / 2, window_.height() / 2);
        InputEvent e;
        e.kind = InputEvent::WHEEL;
        e.code = above ? 1 : -1;  // wheel up shows what lies above
        window_.input().push(e);
        settle();
        if (control.rect() == before)
            break;  // the content cannot scroll further that way
    }
    if (!window_.showsWhole(control))
        throw std::runtime_error("control \"" + std::string(label) + "\" cannot be scrolled into view");
    return control;
}

void ControlDriver::moveTo(float x, float y)
{
    InputEvent e;
    e.kind = InputEvent::MOVE;
    e.x = x;
    e.y = y;
    window_.input().push(e);
}

void ControlDriver::button(bool down)
{
    InputEvent e;
    e.kind = InputEvent::BUTTON;
    e.code = 0;
    e.down = down;
    window_.input().push(e);
}

void ControlDriver::key(int code)
{
    InputEvent e;
    e.kind = InputEvent::KEY;
    e.code = code;
    e.down = true;
    window_.input().push(e);
    e.down = false;
    window_.input().push(e);
    settle();
}

void ControlDriver::click(std::string_view label, int nth)
{
    const Rect r = reach(label, nth).rect();
    moveTo((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
    button(true);
    button(false);
    settle();
}

void ControlDriver::type(std::string_view label, std::string_view text, int nth)
{
    click(label, nth);
    for (const char c : text) {
        InputEvent e;
        e.kind = InputEvent::CHARACTER;
        // Through unsigned char, a byte above 127 does not become a negative code where char is
        // signed.
        e.code = static_cast<unsigned char>(c);
        window_.input().push(e);
    }
    settle();
}

void ControlDriver::pressEnter() { key(KEY_ENTER); }

void ControlDriver::pressBackspace() { key(KEY_BACKSPACE); }

void ControlDriver::drag(std::string_view label, float dx, float dy, int nth)
{
    const Rect r = reach(label, nth).rect();
    const float x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
    moveTo(x, y);
    button(true);
    // The press needs a frame of its own: pads ignore movement in the frame that activates them,
    // so the first step would be lost.
    settle();
    // The longer axis sets the count: dx = 20, dy = -5 gives 20 / 8 = 2.5, so 3 steps. A zero drag
    // still makes one.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)) / dragStep)));
    for (int i = 1; i <= steps; ++i) {
        // Each position is computed from the start point, so rounding does not add up over the
        // steps.
        moveTo(x + dx * i / steps, y + dy * i / steps);
        window_.frame(frameSeconds);  // one frame per step, as the pointer moves
        window_.afterFrame();
    }
    button(false);
    settle();
}

} // namespace controls
