#pragma once
// A small retained-mode toolkit for the "Controls" window, drawn with Dear ImGui.
//
// A window holds a list of controls that is built once and appended to later.
// Every control that edits a value is bound to a live variable: the address of
// a separately allocated value that the control reads and writes directly.
// Every control reports to one callback with its id; around that call the
// window's main graphics window is made the current GLUT window.
//
// Redraw is on demand: a window draws a frame when input arrives or when
// something changed, never in a busy loop. The idle function registered with
// set_glutIdleFunc is called after every input event and every control change,
// so it keeps its meaning (the drawing window shows each change in its next
// frame) without spinning a core.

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
class Panel;

// Screen rectangle of a control in its window, in window pixels (y down).
struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Control {
public:
    virtual ~Control() = default;

    void set_alignment(Alignment alignment);

    const std::string& label() const;
    int id() const;
    // Where the control was drawn in the last frame.
    Rect rect() const;
};

class Panel : public Control {};

class Translation : public Control {
public:
    void set_speed(float speed);
    void set_x(float x);
    void set_y(float y);
    void set_z(float z);
};

class Rotation : public Control {
public:
    // 0: the rotation stops when the button is released; otherwise it keeps turning.
    void set_spin(float damping);
};

class Checkbox : public Control {};
class Button : public Control {};

class EditText : public Control {
public:
    void set_text(const char* text);
};

class Window {
public:
    void set_main_gfx_window(int glutWindowId);

    Panel* add_panel(const char* name, PanelType type = PANEL_EMBOSSED);
    void add_column_to_panel(Panel* panel, bool bar = true);
    Translation* add_translation_to_panel(Panel* panel, const char* name, TranslationType type, float* live,
                                          int id = -1, Callback callback = nullptr);
    Rotation* add_rotation_to_panel(Panel* panel, const char* name, float* live, int id = -1,
                                    Callback callback = nullptr);
    Checkbox* add_checkbox_to_panel(Panel* panel, const char* name, int* live, int id = -1,
                                    Callback callback = nullptr);
    Button* add_button_to_panel(Panel* panel, const char* name, int id = -1, Callback callback = nullptr);
    // live is a buffer of capacity bytes; the box never holds more than capacity - 1 characters.
    // The callback runs when Enter is pressed in the box.
    EditText* add_edittext_to_panel(Panel* panel, const char* name, EditTextType type, char* live,
                                    std::size_t capacity, int id = -1, Callback callback = nullptr);
};

class Master {
public:
    // A top-level window titled title at screen position (x, y), sized to its content.
    Window* create_glui(const char* title, int flags, int x, int y);
    // Registered on the current GLUT window (the drawing window).
    void set_glutReshapeFunc(void (*reshape)(int width, int height));
    void set_glutIdleFunc(void (*idle)());
};

extern Master master;

} // namespace controls
