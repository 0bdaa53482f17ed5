#pragma once
// A small retained-mode toolkit for the "Controls" window, drawn with Dear ImGui.
//
// A window holds a list of controls that is built once and appended to later.
// Every control that edits a value is bound to a live variable: the address of
// a separately allocated value that the control reads and writes directly.
// A control made with a callback calls it with its id when it is used (a press,
// Enter, a change of its value); around that call the window's main graphics
// window is made the current GLUT window.
//
// Redraw is on demand: a window draws a frame when input arrives or when
// something changed, never in a busy loop. The window watches every bound value
// for the program: the idle function registered with set_glutIdleFunc is called
// after every frame in which a control changed its live variable or ran its
// callback, and after every value that the program set through a control. So the
// drawing window can redraw exactly when what it shows may have changed; pointer
// movement alone calls nothing.
//
// In headless mode (Master::setHeadless before create_glui) windows run their
// ImGui frames without GLUT or OpenGL; controls/control_driver.hpp drives them.

#include "controls/control_tree.hpp"
#include "controls/input_queue.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct ImGuiContext;

namespace controls {

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void set_main_gfx_window(int glutWindowId) { mainGfxWindow_ = glutWindowId; }

    Panel* add_panel(const char* name, PanelType type = PANEL_EMBOSSED);
    void add_column_to_panel(Panel* panel, bool bar = true);
    Translation* add_translation_to_panel(Panel* panel, const char* name, TranslationType type, float* live,
                                          int id = -1, Callback callback = nullptr);
    Rotation* add_rotation_to_panel(Panel* panel, const char* name, float* live, int id = -1,
                                    Callback callback = nullptr);
    Checkbox* add_checkbox_to_panel(Panel* panel, const char* name, int* live, int id = -1,
                                    Callback callback = nullptr);
    // One choice of several bound to live: a click sets *live to value.
    RadioButton* add_radiobutton_to_panel(Panel* panel, const char* name, int* live, int value, int id = -1,
                                          Callback callback = nullptr);
    Button* add_button_to_panel(Panel* panel, const char* name, int id = -1, Callback callback = nullptr);
    // live is a buffer of capacity bytes; the box never holds more than capacity - 1 characters.
    // The callback runs when Enter is pressed in the box.
    EditText* add_edittext_to_panel(Panel* panel, const char* name, EditTextType type, char* live,
                                    std::size_t capacity, int id = -1, Callback callback = nullptr);

    NumberField* add_number_to_panel(Panel* panel, const char* name, std::unique_ptr<NumberBinding> binding,
                                     int id = -1, Callback callback = nullptr);

    // The status line, kept below every panel, later ones included; call once.
    StatusLine* add_status_line();

    // Toolkit internals, used by the GLUT host, the layout code and the test driver.
    const std::string& title() const { return title_; }
    int glutWindow() const { return glutWindow_; }
    InputQueue& input() { return input_; }
    // Every control in creation order.
    std::vector<const Control*> controls() const;
    ImGuiContext* context() const { return context_; }
    // One ImGui frame: applies queued input and lays the controls out (ImGui::Render
    // included; drawing the result is the host's business).
    void frame(float deltaTime);
    // After a frame: runs the callbacks of the controls that changed, then the idle function.
    void afterFrame();
    // True while queued input, settling or a spinning rotation needs more frames.
    bool needsFrame() const;
    // The window is sized to its content up to this size; beyond it the content scrolls.
    void setMaxSize(float width, float height);
    // Size of the window in pixels after the last frame.
    float width() const { return width_; }
    float height() const { return height_; }
    // The part of the window that showed content in the last frame (scrollbars excluded).
    const Rect& visibleArea() const { return visible_; }
    // True if the control was wholly inside the visible area in the last frame.
    bool showsWhole(const Control& control) const;
    // True after a frame whose control rectangles or window size differ from the frame before.
    bool layoutChanged() const { return layoutChanged_; }

    // Runs the callback of the first control made with id that has one, as pressing
    // that control (or Enter in it) does; any other id does nothing.
    void activate(int id);

    // Called by controls.
    void controlChanged(Callback callback, int id);
    void valueSet();

private:
    friend class Master;
    Window(std::string title, bool headless);
    template <class T, class... Args>
    T* addTo(Panel* panel, Args&&... args);
    void runCallback(Callback callback, int id);

    std::string title_;
    bool headless_;
    int glutWindow_ = 0;
    int mainGfxWindow_ = 0;
    ImGuiContext* context_ = nullptr;
    InputQueue input_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Panel*> panels_;
    StatusLine* statusLine_ = nullptr;
    std::vector<std::pair<Callback, int>> pendingCallbacks_;
    bool changedSinceIdle_ = false;
    int settleFrames_ = 0;
    float maxWidth_ = 4096, maxHeight_ = 4096;
    float width_ = 0, height_ = 0;
    Rect visible_;
    bool layoutChanged_ = false;
    std::vector<Rect> lastRects_;
};

class Master {
public:
    // A top-level window titled title at screen position (x, y), sized to its content
    // as far as the screen allows.
    Window* create_glui(const char* title, int flags, int x, int y);
    // Registered on the current GLUT window (the drawing window).
    void set_glutReshapeFunc(void (*reshape)(int width, int height));
    void set_glutIdleFunc(void (*idle)());

    // Windows created afterwards run without GLUT and OpenGL (tests).
    void setHeadless(bool headless) { headless_ = headless; }
    bool headless() const { return headless_; }
    void (*idleFunc() const)() { return idle_; }
    // A message was said: every window with a status line draws it.
    void messageSaid();

private:
    bool headless_ = false;
    void (*idle_)() = nullptr;
    std::vector<std::unique_ptr<Window>> windows_;
};

extern Master master;

} // namespace controls
