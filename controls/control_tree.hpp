#pragma once
// The controls of a "Controls" window: one class per kind, each bound to its
// live variable. A window owns its controls; panels group them in columns.

#include "controls/trackball.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace controls {

using Callback = void (*)(int id);

enum PanelType { PANEL_NONE, PANEL_EMBOSSED };
enum TranslationType { TRANSLATION_XY, TRANSLATION_Z };
enum Alignment { ALIGN_LEFT, ALIGN_CENTER, ALIGN_RIGHT };
enum EditTextType { EDITTEXT_TEXT };

class Window;

// Screen rectangle of a control in its window, in window pixels (y down).
struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Rect&) const = default;
};

class Control {
public:
    virtual ~Control() = default;

    void set_alignment(Alignment alignment);

    Alignment alignment() const { return alignment_; }
    const std::string& label() const { return label_; }
    int id() const { return id_; }
    Callback callback() const { return callback_; }
    // Where the control's interactive part was drawn in the last frame.
    Rect rect() const { return rect_; }
    // A short name of the kind, for reports: "panel", "button", ...
    virtual const char* kind() const = 0;

    // Lays the control out in the current ImGui frame (controls/control_layout.cpp).
    virtual void layout() = 0;

protected:
    Control(Window& window, std::string label, int id, Callback callback);
    // Reports a change of the live variable: the callback runs after the frame.
    void changed();

    Window& window_;
    std::string label_;
    int id_;
    Callback callback_;
    Alignment alignment_ = ALIGN_LEFT;

public:
    // Layout results of the last frame, kept by the layout code.
    Rect rect_;          // interactive part
    float width_ = 0;    // whole extent, label included, for alignment in a column
};

class Panel : public Control {
public:
    Panel(Window& window, std::string label, PanelType type);
    const char* kind() const override { return "panel"; }
    void layout() override;

    // bar: a vertical line separates the new column from the one before.
    void addColumn(bool bar) { columns_.push_back({{}, bar, 0.0f}); }
    void add(Control* control) { columns_.back().controls.push_back(control); }

    // The title shown above the columns.
    void set_name(const char* name);
    // Takes the panel and its controls out of the window for good.
    void hide();
    bool hidden() const { return hidden_; }

private:
    bool hidden_ = false;
    struct Column {
        std::vector<Control*> controls;
        bool bar = false;
        float width = 0;  // widest control in the last frame
    };
    PanelType type_;
    std::vector<Column> columns_{1};
};

class Translation : public Control {
public:
    Translation(Window& window, std::string label, TranslationType type, float* live, int id, Callback callback);
    const char* kind() const override { return type_ == TRANSLATION_XY ? "translation_xy" : "translation_z"; }
    void layout() override;

    void set_speed(float speed) { speed_ = speed; }
    // For an XY control: elements 0 and 1 of the live variable; for a Z control: its only element.
    void set_x(float x);
    void set_y(float y);
    void set_z(float z);

private:
    void setElement(int element, float value);
    TranslationType type_;
    float* live_;
    float speed_ = 1.0f;
};

class Rotation : public Control {
public:
    Rotation(Window& window, std::string label, float* live, int id, Callback callback);
    const char* kind() const override { return "rotation"; }
    void layout() override;

    // 0: the rotation stops when the button is released; otherwise the last turn goes on,
    // its angle multiplied by damping at every frame (1: forever).
    void set_spin(float damping) { spin_ = damping; }

private:
    void apply(const AxisAngle& turn);
    float* live_;
    float spin_ = 0.0f;
    AxisAngle lastTurn_;  // the turn of the last dragged frame
    AxisAngle spinTurn_;  // the turn applied at each frame after release; angle 0 when still
};

class Checkbox : public Control {
public:
    Checkbox(Window& window, std::string label, int* live, int id, Callback callback);
    const char* kind() const override { return "checkbox"; }
    void layout() override;

private:
    int* live_;
};

// One of a set of choices that share a live variable: ticked while the variable holds
// this choice's value, which a click sets.
class RadioButton : public Control {
public:
    RadioButton(Window& window, std::string label, int* live, int value, int id, Callback callback);
    const char* kind() const override { return "radio"; }
    void layout() override;

private:
    int* live_;
    int value_;
};

class Button : public Control {
public:
    Button(Window& window, std::string label, int id, Callback callback);
    const char* kind() const override { return "button"; }
    void layout() override;
};

// The last message the program said (common/program_messages.hpp), below every
// panel of its window, wrapped to their width; an error in red.
class StatusLine : public Control {
public:
    explicit StatusLine(Window& window);
    const char* kind() const override { return "status"; }
    void layout() override;

    // Where the text wraps, in window pixels; set by the window before each layout.
    float wrapRight = 0;
};

// How a number field reads and writes the program's value: the value it shows need
// not be a variable of its own (a position shifted into another frame, an edge
// that the program keeps as half its length).
class NumberBinding {
public:
    virtual ~NumberBinding() = default;
    virtual double get() const = 0;
    virtual void set(double value) = 0;
};

// A number shown with three decimals, followed by its label. It shows the bound value
// afresh in every frame; a number typed into it is set when Enter is pressed.
class NumberField : public Control {
public:
    NumberField(Window& window, std::string label, std::unique_ptr<NumberBinding> binding, int id,
                Callback callback);
    const char* kind() const override { return "number"; }
    void layout() override;

    // The value shown in the last frame.
    double shown() const { return shown_; }

private:
    std::unique_ptr<NumberBinding> binding_;
    double shown_ = 0;
};

class EditText : public Control {
public:
    EditText(Window& window, std::string label, char* live, std::size_t capacity, int id, Callback callback);
    const char* kind() const override { return "edittext"; }
    void layout() override;

    // Copies at most capacity - 1 characters of text into the live buffer.
    void set_text(const char* text);
    // Width of the text box in pixels (the label comes on top).
    void set_w(float width);

private:
    // Enter: the text goes to the callback when the live buffer can hold it; a longer
    // one is refused with a message that gives the limit, and the box is emptied.
    void enter();

    char* live_;
    std::size_t capacity_;
    // What the box shows. It takes any length, so that a name too long for the live
    // buffer is refused as a whole instead of being cut as it is typed; the live
    // buffer holds as much of it as fits.
    std::string shown_;
    bool replaced_ = false;  // set_text while the box is being edited: the box drops its edit copy
    float boxWidth_ = 160.0f;
};

} // namespace controls
