// A real Controls window under X: clicks and keys sent by xdotool, fast ones
// included, reach the controls through the GLUT callbacks and the input queue.

#include "controls/control_window.hpp"

#include <GL/freeglut.h>
#include <gtest/gtest.h>
// After the test framework: Xlib defines macros (None, Bool) that clash with its names.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace controls;

namespace {

int drawingWindow = 0;
std::vector<std::pair<int, int>> calls;  // id, current GLUT window during the call

void record(int id) { calls.emplace_back(id, glutGetWindow()); }

void drawNothing() { glutSwapBuffers(); }

// Runs xdotool with the arguments while GLUT keeps handling events, then keeps
// handling them until done() holds or five seconds have passed.
bool xdotool(const std::vector<std::string>& arguments, const std::function<bool()>& done)
{
    std::vector<char*> argv{const_cast<char*>("xdotool")};
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    bool running = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        glutMainLoopEvent();
        if (running && waitpid(pid, nullptr, WNOHANG) == pid)
            running = false;
        if (!running && done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (running)
        waitpid(pid, nullptr, 0);
    return done();
}

void pump(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::vector<std::string> clickAt(const Control& control, const std::vector<std::string>& clickArguments)
{
    const Rect r = control.rect();
    std::vector<std::string> arguments{"mousemove", std::to_string(400 + static_cast<int>((r.x0 + r.x1) / 2)),
                                       std::to_string(100 + static_cast<int>((r.y0 + r.y1) / 2)), "click"};
    arguments.insert(arguments.end(), clickArguments.begin(), clickArguments.end());
    return arguments;
}

// The colour shown on screen at a point of the Controls window (window pixels, from the top).
std::array<unsigned char, 3> shownColour(const controls::Window& window, float x, float y)
{
    const int previous = glutGetWindow();
    glutSetWindow(window.glutWindow());
    const ::Window xWindow = glXGetCurrentDrawable();
    glutSetWindow(previous);
    // Read from the X server, as a screenshot does: what the window really shows.
    static Display* const display = XOpenDisplay(nullptr);
    XImage* image = XGetImage(display, xWindow, static_cast<int>(x), static_cast<int>(y), 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
            static_cast<unsigned char>(pixel)};
}

} // namespace

TEST(ControlHostWindowTest, RealClicksAndKeysReachTheControls)
{
    char name[] = "control_host_window_test";
    char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(200, 200);
    drawingWindow = glutCreateWindow("drawing");
    glutDisplayFunc(drawNothing);

    int ticked = 1;
    char text[8] = "";
    master.setHeadless(false);
    controls::Window* window = master.create_glui("Controls", 0, 400, 100);
    EXPECT_EQ(glutGetWindow(), drawingWindow);  // creating the window leaves the current one current
    window->set_main_gfx_window(drawingWindow);
    Panel* panel = window->add_panel("Panel");
    window->add_checkbox_to_panel(panel, "tick", &ticked, 5, record);
    Button* button = window->add_button_to_panel(panel, "press", 7, record);
    EditText* box = window->add_edittext_to_panel(panel, "name", EDITTEXT_TEXT, text, sizeof text, 9, record);
    const Control& checkbox = *window->controls()[1];
    pump(500);
    ASSERT_GT(button->rect().x1, 0);

    // Pointer motion reaches the screen when it changes the picture: a hovered button
    // is lit, and unlit once the pointer has moved on to another control.
    const float edgeX = button->rect().x0 + 3;
    const float middleY = (button->rect().y0 + button->rect().y1) / 2;
    const std::array<unsigned char, 3> plain = shownColour(*window, edgeX, middleY);
    const auto hovered = [&] { return shownColour(*window, edgeX, middleY) != plain; };
    EXPECT_TRUE(xdotool({"mousemove", std::to_string(400 + static_cast<int>(edgeX)),
                         std::to_string(100 + static_cast<int>(middleY))},
                        hovered));
    const Rect other = checkbox.rect();
    EXPECT_TRUE(xdotool({"mousemove", std::to_string(400 + static_cast<int>((other.x0 + other.x1) / 2)),
                         std::to_string(100 + static_cast<int>((other.y0 + other.y1) / 2))},
                        [&] { return !hovered(); }));
    EXPECT_TRUE(calls.empty());

    // The callback runs with the drawing window current.
    EXPECT_TRUE(xdotool(clickAt(*button, {"1"}), [] { return !calls.empty(); }));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(7, drawingWindow));

    // Three quick clicks are three toggles (each press and release lands before the next frame).
    calls.clear();
    EXPECT_TRUE(xdotool(clickAt(checkbox, {"--repeat", "3", "--delay", "20", "1"}), [] { return calls.size() == 3; }));
    EXPECT_EQ(ticked, 0);

    // Typed keys and Enter; the buffer holds at most 7 characters, and a longer text
    // is refused whole at Enter: no callback, the box emptied.
    calls.clear();
    pump(400);
    EXPECT_TRUE(xdotool(clickAt(*box, {"1"}), [] { return true; }));
    EXPECT_TRUE(xdotool({"type", "--delay", "5", "abcdefghij"}, [&] { return std::string(text) == "abcdefg"; }));
    EXPECT_TRUE(xdotool({"key", "BackSpace", "Return"}, [&] { return std::string(text).empty(); }));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(xdotool(clickAt(*box, {"1"}), [] { return true; }));
    EXPECT_TRUE(xdotool({"type", "--delay", "5", "abcdefg"}, [&] { return std::string(text) == "abcdefg"; }));
    EXPECT_TRUE(xdotool({"key", "BackSpace", "Return"}, [] { return !calls.empty(); }));
    EXPECT_STREQ(text, "abcdef");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 9);
}
