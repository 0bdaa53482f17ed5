/*
 * Setters and constructors through which a program builds controls and changes them between
 * frames. Each setter stores its value, in the control or straight in the bound memory, then calls
 * valueSet() on the window, which marks the change and so leads to a new frame and a call of the
 * idle function. Setters queue no callback; only changed() does that.
 */
#include "controls/control_tree.hpp"

#include "common/program_messages.hpp"
#include "controls/control_window.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace controls {

Control::Control(Window& window, std::string label, int id, Callback callback)
    : window_(window), label_(std::move(label)), id_(id), callback_(callback)
{
}

void Control::set_alignment(Alignment alignment)
{
    alignment_ = alignment;
    window_.valueSet();
}

void Control::changed() { window_.controlChanged(callback_, id_); }

Panel::Panel(Window& window, std::string label, PanelType type)
    : Control(window, std::move(label), -1, nullptr), type_(type)
{
}

void Panel::set_name(const char* name)
{
    label_ = name;
    window_.valueSet();
}

// Layout skips a hidden panel and so never refreshes these rectangles. They are zeroed here, or
// the panel and its controls would keep reporting where they were last drawn.
void Panel::hide()
{
    hidden_ = true;
    rect_ = {};
    for (Column& column : columns_)
        for (Control* control : column.controls)
            control->rect_ = {};
    window_.valueSet();
}

NumberField::NumberField(Window& window, std::string label, std::unique_ptr<NumberBinding> binding, int id,
                         Callback callback)
    : Control(window, std::move(label), id, callback), binding_(std::move(binding))
{
}

Translation::Translation(Window& window, std::string label, TranslationType type, float* live, int id,
                         Callback callback)
    : Control(window, std::move(label), id, callback), type_(type), live_(live)
{
}

void Translation::setElement(int element, float value)
{
    live_[element] = value;
    window_.valueSet();
}

void Translation::set_x(float x)
{
    if (type_ == TRANSLATION_XY)
        setElement(0, x);
}

void Translation::set_y(float y)
{
    if (type_ == TRANSLATION_XY)
        setElement(1, y);
}

// A Z control's live variable is a single float, so z goes to element 0. On an XY control that
// would overwrite x, hence the type test; a call for the wrong type changes nothing.
void Translation::set_z(float z)
{
    if (type_ == TRANSLATION_Z)
        setElement(0, z);
}

Rotation::Rotation(Window& window, std::string label, float* live, int id, Callback callback)
    : Control(window, std::move(label), id, callback), live_(live)
{
}

Checkbox::Checkbox(Window& window, std::string label, int* live, int id, Callback callback)
    : Control(window, std::move(label), id, callback), live_(live)
{
}

RadioButton::RadioButton(Window& window, std::string label, int* live, int value, int id, Callback callback)
    : Control(window, std::move(label), id, callback), live_(live), value_(value)
{
}

Button::Button(Window& window, std::string label, int id, Callback callback)
    : Control(window, std::move(label), id, callback)
{
}

StatusLine::StatusLine(Window& window) : Control(window, "status line", -1, nullptr) {}

EditText::EditText(Window& window, std::string label, char* live, std::size_t capacity, int id, Callback callback)
    : Control(window, std::move(label), id, callback), live_(live), capacity_(capacity)
{
}

void EditText::set_w(float width)
{
    boxWidth_ = width;
    window_.valueSet();
}

void EditText::set_text(const char* text)
{
    if (capacity_ == 0)
        return;
    // One byte is kept for the terminator: with capacity 4, "abcdef" gives n = 3 and the buffer
    // holds "abc". The test above keeps capacity_ - 1 from wrapping around at 0.
    const std::size_t n = std::min(std::strlen(text), capacity_ - 1);
    // memmove allows text to point into the live buffer itself.
    std::memmove(live_, text, n);
    live_[n] = '\0';
    // The box shows the shortened copy, so a later Enter finds a text that fits.
    shown_.assign(live_, n);
    replaced_ = true;
    window_.valueSet();
}

void EditText::enter()
{
    // With capacity 8, 7 characters pass and 8 are refused.
    if (capacity_ > 0 && shown_.size() <= capacity_ - 1) {
        changed();
        return;
    }
    say("ERROR: The text typed into \"%s\" is %zu characters long; the box takes at most %zu. Nothing was "
        "done.\n",
        label_.c_str(), shown_.size(), capacity_ > 0 ? capacity_ - 1 : 0);
    set_text("");
}

} // namespace controls
