#include "controls/glut_host.hpp"

#include "controls/control_window.hpp"
#include "controls/widget_report.hpp"

#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_impl_opengl2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace controls {
namespace {

constexpr int screenMargin = 32;
constexpr int minimumSide = 120;  // even when placed near the screen's edge

struct Host {
    Window* window = nullptr;
    int width = 1, height = 1;           // current size of the GLUT window
    int appliedWidth = 0, appliedHeight = 0;  // last size asked of GLUT to fit the content
    int lastFrameMs = 0;
    std::vector<char> shown;             // what the window shows: the draw data last presented
};

std::map<int, Host> hosts;

Host* currentHost()
{
    const auto found = hosts.find(glutGetWindow());
    return found == hosts.end() ? nullptr : &found->second;
}

void push(const InputEvent& event)
{
    Host* host = currentHost();
    if (host == nullptr)
        return;
    host->window->input().push(event);
    glutPostRedisplay();
}

InputEvent moveTo(int x, int y)
{
    InputEvent e;
    e.kind = InputEvent::MOVE;
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    return e;
}

void onMotion(int x, int y) { push(moveTo(x, y)); }

void onMouse(int button, int state, int x, int y)
{
    push(moveTo(x, y));
    InputEvent e;
    if (button == 3 || button == 4) {
        // freeglut reports the wheel as buttons 3 (up) and 4 (down).
        if (state != GLUT_DOWN)
            return;
        e.kind = InputEvent::WHEEL;
        e.code = button == 3 ? 1 : -1;
    } else if (button == GLUT_LEFT_BUTTON || button == GLUT_RIGHT_BUTTON || button == GLUT_MIDDLE_BUTTON) {
        e.kind = InputEvent::BUTTON;
        e.code = button == GLUT_LEFT_BUTTON ? 0 : button == GLUT_RIGHT_BUTTON ? 1 : 2;
        e.down = state == GLUT_DOWN;
    } else {
        return;
    }
    push(e);
}

void withModifiers(InputEvent& e)
{
    const int mods = glutGetModifiers();
    e.ctrl = (mods & GLUT_ACTIVE_CTRL) != 0;
    e.shift = (mods & GLUT_ACTIVE_SHIFT) != 0;
    e.alt = (mods & GLUT_ACTIVE_ALT) != 0;
}

void onKey(unsigned char c, bool down)
{
    InputEvent e;
    withModifiers(e);
    if (c == KEY_BACKSPACE || c == KEY_TAB || c == KEY_ENTER || c == KEY_ESCAPE || c == KEY_DELETE) {
        e.kind = InputEvent::KEY;
        e.code = c;
    } else if (e.ctrl && c >= 1 && c <= 26) {
        e.kind = InputEvent::KEY;
        e.code = 'A' + c - 1;
    } else if (!down && std::isalpha(c)) {
        // Control may be released before the letter: release the shortcut key as well.
        e.kind = InputEvent::KEY;
        e.code = std::toupper(c);
    } else if (c >= 32 && down) {
        e.kind = InputEvent::CHARACTER;
        e.code = c;
    } else {
        return;  // the release of a character key changes nothing
    }
    e.down = down;
    push(e);
}

void onKeyDown(unsigned char c, int, int) { onKey(c, true); }
void onKeyUp(unsigned char c, int, int) { onKey(c, false); }

void onSpecial(int key, bool down)
{
    static const std::map<int, int> keys = {
        {GLUT_KEY_LEFT, KEY_LEFT}, {GLUT_KEY_RIGHT, KEY_RIGHT}, {GLUT_KEY_UP, KEY_UP},
        {GLUT_KEY_DOWN, KEY_DOWN}, {GLUT_KEY_HOME, KEY_HOME}, {GLUT_KEY_END, KEY_END},
        {GLUT_KEY_PAGE_UP, KEY_PAGE_UP}, {GLUT_KEY_PAGE_DOWN, KEY_PAGE_DOWN}, {GLUT_KEY_INSERT, KEY_INSERT},
    };
    const auto found = keys.find(key);
    if (found == keys.end())
        return;
    InputEvent e;
    withModifiers(e);
    e.kind = InputEvent::KEY;
    e.code = found->second;
    e.down = down;
    push(e);
}

void onSpecialDown(int key, int, int) { onSpecial(key, true); }
void onSpecialUp(int key, int, int) { onSpecial(key, false); }

void onReshape(int width, int height)
{
    if (Host* host = currentHost()) {
        host->width = width;
        host->height = height;
    }
    glutPostRedisplay();
}

// Appends the bytes of `count` values to `out`.
template <class T>
void appendBytes(std::vector<char>& out, const T* values, std::size_t count)
{
    const auto* bytes = reinterpret_cast<const char*>(values);
    out.insert(out.end(), bytes, bytes + count * sizeof(T));
}

// Everything a frame's draw data puts on the screen, as one block of bytes: two frames
// with the same block draw the same pixels.
std::vector<char> pictureOf(const ImDrawData& data, int width, int height)
{
    std::vector<char> picture;
    const int size[2] = {width, height};
    appendBytes(picture, size, 2);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        appendBytes(picture, list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.Size));
        appendBytes(picture, list.IdxBuffer.Data, static_cast<std::size_t>(list.IdxBuffer.Size));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            appendBytes(picture, &cmd.ClipRect, 1);
            appendBytes(picture, &cmd.TextureId, 1);
            const unsigned int counts[3] = {cmd.VtxOffset, cmd.IdxOffset, cmd.ElemCount};
            appendBytes(picture, counts, 3);
        }
    }
    return picture;
}

void onDisplay()
{
    Host* host = currentHost();
    if (host == nullptr)
        return;
    Window& window = *host->window;
    const int self = glutGetWindow();
    // A frame asked for by the window system (an exposed or resized window) is always
    // drawn; one that input or settling asked for only when the picture changed, so that
    // a pointer moving over the window costs ImGui frames but not pixels.
    const bool ownFrame = window.needsFrame();

    const int now = glutGet(GLUT_ELAPSED_TIME);
    const float deltaTime = host->lastFrameMs == 0 ? 1.0f / 60 : std::max(1, now - host->lastFrameMs) / 1000.0f;
    host->lastFrameMs = now;
    ImGui::SetCurrentContext(window.context());
    ImGui_ImplOpenGL2_NewFrame();
    window.frame(deltaTime);

    ImDrawData* drawData = ImGui::GetDrawData();
    std::vector<char> picture = pictureOf(*drawData, host->width, host->height);
    if (!ownFrame || picture != host->shown) {
        glViewport(0, 0, host->width, host->height);
        const ImVec4 background = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
        glClearColor(background.x, background.y, background.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Draw in the window's real pixels (the layout ran on the largest size allowed).
        drawData->DisplaySize = ImVec2(static_cast<float>(host->width), static_cast<float>(host->height));
        ImGui_ImplOpenGL2_RenderDrawData(drawData);
        glutSwapBuffers();
        host->shown = std::move(picture);
    }

    const int width = static_cast<int>(std::ceil(window.width()));
    const int height = static_cast<int>(std::ceil(window.height()));
    if (width > 0 && height > 0 && (width != host->appliedWidth || height != host->appliedHeight)) {
        host->appliedWidth = width;
        host->appliedHeight = height;
        glutReshapeWindow(width, height);
    }
    if (window.layoutChanged() && widgetReportEnabled())
        writeWidgetReport(window, glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y));

    window.afterFrame();
    glutSetWindow(self);
    if (window.needsFrame())
        glutPostRedisplay();
}

} // namespace

int openHostWindow(Window& window, int x, int y)
{
    const int previous = glutGetWindow();
    const unsigned int previousMode = static_cast<unsigned int>(glutGet(GLUT_INIT_DISPLAY_MODE));
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowPosition(x, y);
    glutInitWindowSize(100, 100);
    const int id = glutCreateWindow(window.title().c_str());
    glutInitDisplayMode(previousMode);

    // The window grows with its content only as far as the screen allows, keeping
    // a margin at the right and bottom; beyond that the content scrolls.
    const int maxWidth = std::max(minimumSide, glutGet(GLUT_SCREEN_WIDTH) - x - screenMargin);
    const int maxHeight = std::max(minimumSide, glutGet(GLUT_SCREEN_HEIGHT) - y - screenMargin);
    window.setMaxSize(static_cast<float>(maxWidth), static_cast<float>(maxHeight));
    hosts[id].window = &window;
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutPassiveMotionFunc(onMotion);
    glutKeyboardFunc(onKeyDown);
    glutKeyboardUpFunc(onKeyUp);
    glutSpecialFunc(onSpecialDown);
    glutSpecialUpFunc(onSpecialUp);

    ImGuiContext* previousContext = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(window.context());
    ImGui_ImplOpenGL2_Init();
    ImGui::SetCurrentContext(previousContext);

    if (previous != 0)
        glutSetWindow(previous);
    return id;
}

void requestHostFrame(int glutWindow) { glutPostWindowRedisplay(glutWindow); }

void runInGlutWindow(int glutWindow, const std::function<void()>& work)
{
    const int previous = glutGetWindow();
    glutSetWindow(glutWindow);
    work();
    if (previous != 0)
        glutSetWindow(previous);
}

void setHostReshape(void (*reshape)(int width, int height)) { glutReshapeFunc(reshape); }

} // namespace controls
