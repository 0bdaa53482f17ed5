#pragma once
// The controls of a "Controls" window: one class per kind, each bound to its
// live variable. A window owns its controls; panels group them in columns.

#include "controls/trackball.hpp"

#include <cstddef>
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

private:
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

class Button : public Control {
public:
    Button(Window& window, std::string label, int id, Callback callback);
    const char* kind() const override { return "button"; }
    void layout() override;
};

class EditText : public Control {
public:
    EditText(Window& window, std::string label, char* live, std::size_t capacity, int id, Callback callback);
    const char* kind() const override { return "edittext"; }
    void layout() override;

    // Copies at most capacity - 1 characters of text into the live buffer.
    void set_text(const char* text);

private:
    char* live_;
    std::size_t capacity_;
    bool replaced_ = false;  // set_text while the box is being edited: the box drops its edit copy
};

} // namespace controls
