/*
 * Runs the controls of each window in an ImGui context of its own. Adding a control stores it in
 * controls_, which owns it, and in a panel, which only points to it. frame() applies input and
 * lays out the panels, during which controls queue their callbacks; afterFrame() must follow, to
 * run that queue and then the idle function. settleFrames_ and changedSinceIdle_ carry the need
 * for more frames from one call to the next, and needsFrame() reads them.
 */
#include "controls/control_window.hpp"

#include "common/program_messages.hpp"
#include "controls/glut_host.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <utility>

namespace controls {

Master master;

namespace {

// Frames drawn after each input event and each change, so ImGui's hover,
// activation and release states settle.
constexpr int settleFrameCount = 3;

} // namespace

Window::Window(std::string title, bool headless) : title_(std::move(title)), headless_(headless)
{
    // The caller's context is put back at the end, so a window can be created while another
    // context is in use.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The display is exactly the largest window allowed: no margin kept inside it.
    ImGui::GetStyle().DisplaySafeAreaPadding = ImVec2(0, 0);
    InputQueue::mapKeys(io);
    if (headless_) {
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Asking for the pixels builds the font atlas, which a renderer would otherwise do and
        // which ImGui needs before its first frame. The pixels themselves are not used.
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    }
    if (previous != nullptr)
        ImGui::SetCurrentContext(previous);
}

// Members are destroyed after this body, so the controls outlive the context and their destructors
// must not call ImGui.
Window::~Window() { ImGui::DestroyContext(context_); }

std::vector<const Control*> Window::controls() const
{
    std::vector<const Control*> all;
    for (const auto& control : controls_)
        all.push_back(control.get());
    return all;
}

template <class T, class... Args>
T* Window::addTo(Panel* panel, Args&&... args)
{
    auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T* added = control.get();
    // The control is stored before any panel made for it below, so it comes first in creation
    // order. Growing controls_ moves only the owning pointers; added stays valid.
    controls_.push_back(std::move(control));
    if (panel == nullptr) {
        // A control outside any panel gets a plain panel of its own.
        panel = add_panel("", PANEL_NONE);
    }
    panel->add(added);
    valueSet();
    return added;
}

Panel* Window::add_panel(const char* name, PanelType type)
{
    auto panel = std::make_unique<Panel>(*this, name, type);
    Panel* added = panel.get();
    controls_.push_back(std::move(panel));
    panels_.push_back(added);
    valueSet();
    return added;
}

NumberField* Window::add_number_to_panel(Panel* panel, const char* name, std::unique_ptr<NumberBinding> binding,
                                         int id, Callback callback)
{
    return addTo<NumberField>(panel, name, std::move(binding), id, callback);
}

StatusLine* Window::add_status_line()
{
    auto line = std::make_unique<StatusLine>(*this);
    // The line is not put in panels_, so frame() can lay it out after all of them, including
    // panels added later.
    statusLine_ = line.get();
    controls_.push_back(std::move(line));
    onMessage([] { master.messageSaid(); });
    valueSet();
    return statusLine_;
}

void Window::add_column_to_panel(Panel* panel, bool bar)
{
    if (panel != nullptr)
        panel->addColumn(bar);
    valueSet();
}

Translation* Window::add_translation_to_panel(Panel* panel, const char* name, TranslationType type, float* live,
                                              int id, Callback callback)
{
    return addTo<Translation>(panel, name, type, live, id, callback);
}

Rotation* Window::add_rotation_to_panel(Panel* panel, const char* name, float* live, int id, Callback callback)
{
    return addTo<Rotation>(panel, name, live, id, callback);
}

Checkbox* Window::add_checkbox_to_panel(Panel* panel, const char* name, int* live, int id, Callback callback)
{
    return addTo<Checkbox>(panel, name, live, id, callback);
}

RadioButton* Window::add_radiobutton_to_panel(Panel* panel, const char* name, int* live, int value, int id,
                                              Callback callback)
{
    return addTo<RadioButton>(panel, name, live, value, id, callback);
}

Button* Window::add_button_to_panel(Panel* panel, const char* name, int id, Callback callback)
{
    return addTo<Button>(panel, name, id, callback);
}

EditText* Window::add_edittext_to_panel(Panel* panel, const char* name, EditTextType, char* live,
                                        std::size_t capacity, int id, Callback callback)
{
    return addTo<EditText>(panel, name, live, capacity, id, callback);
}

// Called while frame() is still laying out, so the callback is only queued. A null callback is
// queued too and skipped later; the change still reaches the idle function.
void Window::controlChanged(Callback callback, int id)
{
    pendingCallbacks_.emplace_back(callback, id);
    changedSinceIdle_ = true;
    settleFrames_ = settleFrameCount;
}

void Window::valueSet()
{
    changedSinceIdle_ = true;
    settleFrames_ = settleFrameCount;
    // A value can be set between frames, when nothing else would wake the host. glutWindow_ is
    // still 0 while the window is being created.
    if (!headless_ && glutWindow_ != 0)
        requestHostFrame(glutWindow_);
}

void Window::setMaxSize(float width, float height)
{
    maxWidth_ = width;
    maxHeight_ = height;
    settleFrames_ = settleFrameCount;
}

bool Window::showsWhole(const Control& control) const
{
    const Rect r = control.rect();
    return r.x0 >= visible_.x0 && r.y0 >= visible_.y0 && r.x1 <= visible_.x1 && r.y1 <= visible_.y1;
}

// changedSinceIdle_ is cleared only in afterFrame(), so calling frame() alone would keep this
// true.
bool Window::needsFrame() const { return !input_.empty() || settleFrames_ > 0 || changedSinceIdle_; }

void Window::frame(float deltaTime)
{
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = deltaTime;
    // The window fits its content up to the display, which is the largest window allowed;
    // ImGui then adds scrollbars and scrolls by the mouse wheel.
    io.DisplaySize = ImVec2(maxWidth_, maxHeight_);
    // Input restarts the count at 3, and each frame without input takes one off: 3, 2, 1, 0. A
    // control that changes during the layout below sets it back to 3.
    if (input_.applyFrame(io)) {
        settleFrames_ = settleFrameCount;
    } else if (settleFrames_ > 0) {
        --settleFrames_;
    }

    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    // Fitting the content may add room for scrollbars beyond the display; the window stays within it.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), io.DisplaySize);
    ImGui::Begin(title_.c_str(), nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_HorizontalScrollbar);
    float right = 0;
    for (Panel* panel : panels_) {
        if (panel->hidden())
            continue;
        panel->layout();
        // Read after layout(), so that it is this frame's edge. Panels ending at 210 and 340 make
        // the status line wrap at 340.
        right = std::max(right, panel->rect().x1);
    }
    if (statusLine_ != nullptr) {
        statusLine_->wrapRight = right;
        statusLine_->layout();
    }
    // Both values belong to the current ImGui window and must be read before End().
    const ImVec2 size = ImGui::GetWindowSize();
    const ImRect inner = ImGui::GetCurrentWindow()->InnerRect;
    ImGui::End();
    ImGui::Render();

    std::vector<Rect> rects;
    for (const auto& control : controls_)
        rects.push_back(control->rect());
    // Compared before the old values are overwritten below. An added control makes the lists
    // differ in length, which also counts as a change.
    layoutChanged_ = rects != lastRects_ || size.x != width_ || size.y != height_;
    // Automatic sizing follows the content measured a frame earlier, so a changed layout needs at
    // least one more frame. max() keeps a longer count that is already running.
    if (layoutChanged_)
        settleFrames_ = std::max(settleFrames_, 1);
    lastRects_ = std::move(rects);
    width_ = size.x;
    height_ = size.y;
    visible_ = {inner.Min.x, inner.Min.y, inner.Max.x, inner.Max.y};
}

void Window::afterFrame()
{
    // Callbacks may append controls, so they run after the frame's walk over them.
    std::vector<std::pair<Callback, int>> callbacks;
    // Swapping empties the queue first, so a change reported while the callbacks run waits for the
    // next call and does not disturb this loop.
    callbacks.swap(pendingCallbacks_);
    for (const auto& [callback, id] : callbacks)
        runCallback(callback, id);
    // Tested after the callbacks, so values they set are covered by the same single idle call,
    // however many controls changed.
    if (changedSinceIdle_) {
        // Cleared before the idle function runs: a value it sets through a control counts as a new
        // change and brings another frame.
        changedSinceIdle_ = false;
        if (auto idle = master.idleFunc()) {
            if (headless_)
                idle();
            else
                runInGlutWindow(glutWindow_, idle);
        }
    }
}

void Window::runCallback(Callback callback, int id)
{
    if (callback == nullptr)
        return;
    // Without a main graphics window, the callback runs in whichever GLUT window is current.
    if (headless_ || mainGfxWindow_ == 0)
        callback(id);
    else
        runInGlutWindow(mainGfxWindow_, [&] { callback(id); });
}

// The callback runs at once, not through the queue, while the idle function waits for the next
// frame. If two controls share id 5 and the first has no callback, the second one's runs.
void Window::activate(int id)
{
    const auto found = std::find_if(controls_.begin(), controls_.end(), [id](const auto& control) {
        return control->id() == id && control->callback() != nullptr;
    });
    if (found == controls_.end())
        return;
    // The callback may add controls and so invalidate found, which must not be used after this
    // call.
    runCallback((*found)->callback(), id);
    valueSet();
}

Window* Master::create_glui(const char* title, int, int x, int y)
{
    // The constructor is private to Window and its friend Master, so make_unique cannot call it.
    // The headless setting is copied here; changing it later does not affect this window.
    windows_.push_back(std::unique_ptr<Window>(new Window(title, headless_)));
    Window* window = windows_.back().get();
    if (!headless_)
        window->glutWindow_ = openHostWindow(*window, x, y);
    return window;
}

void Master::set_glutReshapeFunc(void (*reshape)(int width, int height))
{
    if (!headless_)
        setHostReshape(reshape);
}

// changedSinceIdle_ is left alone, so a message redraws the status line without calling the idle
// function.
void Master::messageSaid()
{
    for (const auto& window : windows_)
        if (window->statusLine_ != nullptr) {
            window->settleFrames_ = std::max(window->settleFrames_, 1);
            if (!window->headless_ && window->glutWindow_ != 0)
                requestHostFrame(window->glutWindow_);
        }
}

// One idle function serves all windows; null turns the calls off.
void Master::set_glutIdleFunc(void (*idle)()) { idle_ = idle; }

} // namespace controls
