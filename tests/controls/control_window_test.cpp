// Operates every kind of control of a headless Controls window through the
// driver, which feeds the same input queue as the window system.

#include "controls/control_driver.hpp"
#include "controls/control_window.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace controls;

namespace {

std::vector<int> calls;
int idleCalls = 0;
void record(int id) { calls.push_back(id); }
void countIdle() { ++idleCalls; }

class ControlWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        idleCalls = 0;
        master.setHeadless(true);
        master.set_glutIdleFunc(countIdle);
        window = master.create_glui("Controls", 0, 807, 200);
        Panel* global = window->add_panel("Global Controls");
        xy = window->add_translation_to_panel(global, "XY Control", TRANSLATION_XY, translation.data(), 11, record);
        xy->set_speed(0.1f);
        window->add_column_to_panel(global, false);
        z = window->add_translation_to_panel(global, "Z Control", TRANSLATION_Z, &translation[2], 12, record);
        z->set_speed(0.2f);
        window->add_column_to_panel(global, false);
        window->add_rotation_to_panel(global, "Rotation", rotation.data(), 13, record)->set_spin(0);
        window->add_column_to_panel(global, false);
        window->add_button_to_panel(global, "background", 4000, record);
        window->add_checkbox_to_panel(global, "draw ", &drawFlag, 14, record);
        Panel* files = window->add_panel("Files");
        name = window->add_edittext_to_panel(files, "new protein", EDITTEXT_TEXT, text.data(), text.size(), 2000,
                                             record);
    }

    Window* window = nullptr;
    Translation* xy = nullptr;
    Translation* z = nullptr;
    EditText* name = nullptr;
    std::array<float, 3> translation{};
    std::array<float, 16> rotation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int drawFlag = 1;
    std::array<char, 8> text{};
};

} // namespace

TEST_F(ControlWindowTest, ButtonAndCheckboxReportTheirIds)
{
    ControlDriver driver(*window);
    driver.click("background");
    EXPECT_EQ(calls, std::vector<int>{4000});
    // Each click is one toggle, also when clicks follow each other at once.
    const int expected[] = {0, 1, 0};
    for (int value : expected) {
        driver.click("draw ");
        EXPECT_EQ(drawFlag, value);
    }
    EXPECT_EQ(calls, (std::vector<int>{4000, 14, 14, 14}));
    EXPECT_GT(idleCalls, 0);
}

// The idle function is the program's redraw hook: every change of a bound value,
// every command and every value set by the program calls it; input that changes
// nothing (clicking into a box, typing without Enter) does not.
TEST_F(ControlWindowTest, IdleFollowsEveryChangeAndNothingElse)
{
    ControlDriver driver(*window);
    driver.settle();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"xy drag", [&] { driver.drag("XY Control", 10, 0); }},
        {"z drag", [&] { driver.drag("Z Control", 0, 10); }},
        {"rotation drag", [&] { driver.drag("Rotation", 10, 5); }},
        {"check box", [&] { driver.click("draw "); }},
        {"button", [&] { driver.click("background"); }},
        {"enter", [&] {
             driver.type("new protein", "a");
             driver.pressEnter();
         }},
        {"set by the program", [&] { xy->set_x(3); }},
        {"command run by id", [&] { window->activate(4000); }},
    };
    for (const auto& [what, change] : changes) {
        idleCalls = 0;
        change();
        driver.settle();
        EXPECT_GT(idleCalls, 0) << what;
    }
    name->set_text("");
    driver.settle();
    idleCalls = 0;
    driver.type("new protein", "ab");
    driver.settle();
    EXPECT_EQ(idleCalls, 0);
    EXPECT_STREQ(text.data(), "ab");
}

// activate runs what pressing the control runs; ids without a callback do nothing.
TEST_F(ControlWindowTest, ActivateRunsTheCallbackOfTheControlMadeWithTheId)
{
    window->add_checkbox_to_panel(nullptr, "silent", &drawFlag, 77);
    for (int id : {4000, 2000, 77, 999})
        window->activate(id);
    EXPECT_EQ(calls, (std::vector<int>{4000, 2000}));
    EXPECT_EQ(drawFlag, 1);
}

TEST_F(ControlWindowTest, TranslationsAddDragDistanceTimesSpeed)
{
    ControlDriver driver(*window);
    driver.drag("XY Control", 30, -20);  // right and up
    EXPECT_NEAR(translation[0], 3.0f, 1e-4f);
    EXPECT_NEAR(translation[1], 2.0f, 1e-4f);
    EXPECT_EQ(translation[2], 0.0f);
    driver.drag("Z Control", 0, 25);  // down
    EXPECT_NEAR(translation[2], -5.0f, 1e-4f);
    driver.drag("Z Control", 40, 0);  // sideways does nothing to a Z control
    EXPECT_NEAR(translation[2], -5.0f, 1e-4f);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), 11);
    EXPECT_EQ(calls.back(), 12);

    xy->set_x(7);
    xy->set_y(8);
    z->set_z(9);
    EXPECT_EQ(translation, (std::array<float, 3>{7, 8, 9}));
}

TEST_F(ControlWindowTest, RotationTurnsTheMatrixAndStopsOnRelease)
{
    ControlDriver driver(*window);
    driver.drag("Rotation", 25, 0);
    // A drag to the right turns about y, and the matrix stays a rotation.
    EXPECT_LT(rotation[0], 0.99f);
    EXPECT_NEAR(rotation[1], 0, 1e-5f);
    EXPECT_NEAR(rotation[5], 1, 1e-5f);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            float d = 0;
            for (int r = 0; r < 3; ++r)
                d += rotation[4 * a + r] * rotation[4 * b + r];
            EXPECT_NEAR(d, a == b ? 1.0f : 0.0f, 1e-5f);
        }
    // Spin 0: no further turn after the release.
    const auto released = rotation;
    driver.settle();
    EXPECT_EQ(rotation, released);
    EXPECT_EQ(calls.back(), 13);
}

TEST_F(ControlWindowTest, SpinKeepsTurningAfterReleaseAndDiesDown)
{
    Rotation* spinning = window->add_rotation_to_panel(nullptr, "Spinning", rotation.data(), 15, record);
    spinning->set_spin(0.9f);
    ControlDriver driver(*window);
    driver.drag("Spinning", 20, 0);
    // settle() only returns once the turn has died down: the matrix turned further than the drag.
    const std::size_t dragCalls = calls.size();
    EXPECT_GT(calls.size(), 10u);
    EXPECT_EQ(calls.back(), 15);
    const auto stopped = rotation;
    driver.settle();
    EXPECT_EQ(rotation, stopped);
    EXPECT_EQ(calls.size(), dragCalls);
}

TEST_F(ControlWindowTest, TextBoxCallsBackOnEnterAndKeepsToItsCapacity)
{
    ControlDriver driver(*window);
    driver.type("new protein", "abc");
    EXPECT_STREQ(text.data(), "abc");
    EXPECT_TRUE(calls.empty());
    driver.pressEnter();
    EXPECT_EQ(calls, std::vector<int>{2000});

    // The buffer holds 8 bytes: 7 characters at most, whatever is typed or set.
    driver.type("new protein", "defghijkl");
    EXPECT_EQ(std::strlen(text.data()), 7u);
    EXPECT_STREQ(text.data(), "abcdefg");
    name->set_text("0123456789");
    EXPECT_STREQ(text.data(), "0123456");
    name->set_text("");
    driver.settle();
    EXPECT_STREQ(text.data(), "");
    driver.type("new protein", "x.pdb");
    driver.pressEnter();
    EXPECT_STREQ(text.data(), "x.pdb");
    EXPECT_EQ(calls, (std::vector<int>{2000, 2000}));
}

TEST_F(ControlWindowTest, LaterPanelsGoBelowAndSameLabelsAreFoundByOccurrence)
{
    ControlDriver driver(*window);
    int first = 1, second = 1;
    Panel* a = window->add_panel("a.pdb");
    window->add_checkbox_to_panel(a, "draw ", &first, -1, record);
    Panel* b = window->add_panel("b.pdb");
    window->add_checkbox_to_panel(b, "draw ", &second, -1, record);
    const Rect files = driver.find("Files").rect();
    const Rect panelA = driver.find("a.pdb").rect();
    const Rect panelB = driver.find("b.pdb").rect();
    EXPECT_GE(panelA.y0, files.y1);
    EXPECT_GE(panelB.y0, panelA.y1);
    // Columns of a panel sit side by side.
    EXPECT_GE(driver.find("Z Control").rect().x0, driver.find("XY Control").rect().x1);

    // Right alignment puts a narrow control flush with the widest one of its column.
    Panel* c = window->add_panel("aligned");
    window->add_column_to_panel(c, true);
    window->add_button_to_panel(c, "a much wider button");
    window->add_checkbox_to_panel(c, "narrow", &first)->set_alignment(ALIGN_RIGHT);
    EXPECT_NEAR(driver.find("narrow").rect().x1, driver.find("a much wider button").rect().x1, 1.0f);
    EXPECT_GT(driver.find("narrow").rect().x0, driver.find("a much wider button").rect().x0 + 20);

    driver.click("draw ", 2);
    EXPECT_EQ(drawFlag, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_THROW(driver.find("draw ", 3), std::out_of_range);
}

TEST_F(ControlWindowTest, WindowStopsAtItsLargestSizeAndScrollsControlsIntoView)
{
    window->setMaxSize(500, 400);
    ControlDriver driver(*window);
    EXPECT_LT(window->height(), 400);  // sized to its content while it fits
    const float fitted = window->height();

    constexpr int panels = 40;
    std::array<int, panels> flags{};
    for (int i = 0; i < panels; ++i)
        window->add_checkbox_to_panel(window->add_panel(("f" + std::to_string(i) + ".pdb").c_str()), "draw ",
                                      &flags[i], 100 + i, record);
    driver.settle();
    EXPECT_GT(window->height(), fitted);
    EXPECT_LE(window->height(), 400);
    EXPECT_LE(window->width(), 500);
    // Further frames change nothing: no frame asks for another.
    const float width = window->width(), height = window->height();
    window->frame(1.0f / 30);
    window->afterFrame();
    EXPECT_FALSE(window->layoutChanged());
    EXPECT_FALSE(window->needsFrame());
    EXPECT_EQ(window->width(), width);
    EXPECT_EQ(window->height(), height);

    // The last checkbox lies below the window: the driver turns the wheel until it shows.
    const Control& last = driver.find("draw ", panels);
    EXPECT_FALSE(window->showsWhole(last));
    driver.click("draw ", panels);
    EXPECT_TRUE(window->showsWhole(last));
    EXPECT_EQ(flags[panels - 1], 1);
    EXPECT_EQ(calls, std::vector<int>{100 + panels - 1});
    // The first controls went out of view above and come back the same way.
    EXPECT_FALSE(window->showsWhole(driver.find("background")));
    driver.click("background");
    EXPECT_EQ(calls.back(), 4000);
    EXPECT_EQ(drawFlag, 1);

    // Too wide a control widens the window only up to its largest width; the wheel,
    // which scrolls up and down, cannot bring its far end into view.
    window->add_button_to_panel(nullptr, std::string(100, 'w').c_str());
    driver.settle();
    EXPECT_LE(window->width(), 500);
    EXPECT_THROW(driver.click(std::string(100, 'w')), std::runtime_error);
}
