#include "controls/input_queue.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

using namespace controls;

// A quick press and release, or a key and its release, must reach ImGui in
// separate frames, and a press must come a frame after the move that brought
// the pointer there.
TEST(InputQueue, AppliesMovesThenOneChangePerFrame)
{
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    InputQueue queue;
    auto move = [](float x, float y) { InputEvent e; e.kind = InputEvent::MOVE; e.x = x; e.y = y; return e; };
    auto press = [](bool down) { InputEvent e; e.kind = InputEvent::BUTTON; e.down = down; return e; };
    auto key = [](bool down) { InputEvent e; e.kind = InputEvent::KEY; e.code = KEY_ENTER; e.down = down; return e; };
    for (const InputEvent& e : {move(1, 1), move(5, 6), press(true), press(false), key(true), key(false), move(7, 7)})
        queue.push(e);

    EXPECT_TRUE(queue.applyFrame(io));  // both moves, the press waits
    EXPECT_EQ(io.MousePos.x, 5);
    EXPECT_EQ(io.MousePos.y, 6);
    EXPECT_FALSE(io.MouseDown[0]);
    queue.applyFrame(io);
    EXPECT_TRUE(io.MouseDown[0]);
    queue.applyFrame(io);
    EXPECT_FALSE(io.MouseDown[0]);
    EXPECT_FALSE(io.KeysDown[KEY_ENTER]);
    queue.applyFrame(io);
    EXPECT_TRUE(io.KeysDown[KEY_ENTER]);
    queue.applyFrame(io);
    EXPECT_FALSE(io.KeysDown[KEY_ENTER]);
    EXPECT_EQ(io.MousePos.x, 5);
    queue.applyFrame(io);
    EXPECT_EQ(io.MousePos.x, 7);
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.applyFrame(io));
    ImGui::DestroyContext(context);
}
