#pragma once
// Drives a Controls window as a user would, through the same input queue that
// the window system feeds, and runs its frames. Meant for headless windows in
// tests (Master::setHeadless(true) before create_glui).

#include "controls/control_window.hpp"

#include <string>
#include <string_view>

namespace controls {

class ControlDriver {
public:
    explicit ControlDriver(Window& window);

    // The nth control (0 first) whose label is label, in creation order; throws
    // std::out_of_range when there is none.
    const Control& find(std::string_view label, int nth = 0);

    // The controls below act on a control as a user does: when it is scrolled out of
    // view, the pointer goes over the window and the mouse wheel turns until the
    // control is wholly in view (std::runtime_error when the wheel cannot get it there).

    // Press and release the left button at the control's centre.
    void click(std::string_view label, int nth = 0);
    // Click into a text box, then type text (one character event per character).
    void type(std::string_view label, std::string_view text, int nth = 0);
    void pressEnter();
    void pressBackspace();
    // Press at the control's centre, move by (dx, dy) pixels in steps, release.
    void drag(std::string_view label, float dx, float dy, int nth = 0);

    // Runs frames until the window has nothing left to do.
    void settle();

private:
    const Control& reach(std::string_view label, int nth);
    void moveTo(float x, float y);
    void button(bool down);
    void key(int code);

    Window& window_;
};

} // namespace controls
