/*
 * Moves queued input into ImGui's io fields, one batch per call of applyFrame. Both functions
 * share one set of key indices: mapKeys tells ImGui which KeysDown entries to watch, and
 * applyFrame sets those entries, so the map must be in place first.
 */
#include "controls/input_queue.hpp"

#include <imgui.h>

namespace controls {

void InputQueue::mapKeys(ImGuiIO& io)
{
    io.KeyMap[ImGuiKey_Tab] = KEY_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = KEY_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = KEY_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = KEY_UP;
    io.KeyMap[ImGuiKey_DownArrow] = KEY_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = KEY_PAGE_UP;
    io.KeyMap[ImGuiKey_PageDown] = KEY_PAGE_DOWN;
    io.KeyMap[ImGuiKey_Home] = KEY_HOME;
    io.KeyMap[ImGuiKey_End] = KEY_END;
    io.KeyMap[ImGuiKey_Insert] = KEY_INSERT;
    io.KeyMap[ImGuiKey_Delete] = KEY_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = KEY_BACKSPACE;
    io.KeyMap[ImGuiKey_Enter] = KEY_ENTER;
    io.KeyMap[ImGuiKey_KeyPadEnter] = KEY_ENTER;
    io.KeyMap[ImGuiKey_Escape] = KEY_ESCAPE;
    // Shortcuts of the text boxes (select all, copy, paste, cut, undo, redo) by capital letter.
    io.KeyMap[ImGuiKey_A] = 'A';
    io.KeyMap[ImGuiKey_C] = 'C';
    io.KeyMap[ImGuiKey_V] = 'V';
    io.KeyMap[ImGuiKey_X] = 'X';
    io.KeyMap[ImGuiKey_Y] = 'Y';
    io.KeyMap[ImGuiKey_Z] = 'Z';
}

// With move, move, press, release queued, the first call applies both moves and stops at the
// press, the second applies the press, the third the release; a fourth finds nothing and returns
// false.
bool InputQueue::applyFrame(ImGuiIO& io)
{
    bool applied = false;
    bool moved = false;
    while (!events_.empty()) {
        const InputEvent e = events_.front();
        if (e.kind == InputEvent::MOVE) {
            io.MousePos = ImVec2(e.x, e.y);
            moved = applied = true;
            events_.pop_front();
            continue;
        }
        if (moved)
            break;  // the change waits until ImGui has seen the pointer where it happened
        switch (e.kind) {
        case InputEvent::BUTTON:
            io.MouseDown[e.code] = e.down;
            break;
        case InputEvent::WHEEL:
            io.MouseWheel += static_cast<float>(e.code);
            break;
        case InputEvent::KEY:
            // Modifiers come from the event, so a shortcut that waited in the queue keeps the Ctrl
            // it was pushed with.
            io.KeyCtrl = e.ctrl;
            io.KeyShift = e.shift;
            io.KeyAlt = e.alt;
            io.KeysDown[e.code] = e.down;
            break;
        case InputEvent::CHARACTER:
            io.KeyCtrl = e.ctrl;
            io.KeyShift = e.shift;
            io.KeyAlt = e.alt;
            io.AddInputCharacter(static_cast<unsigned int>(e.code));
            break;
        case InputEvent::MOVE:
            break;
        }
        events_.pop_front();
        applied = true;
        // Unlike the breaks inside the switch, this one leaves the loop and ends the batch after
        // one change.
        break;
    }
    return applied;
}

} // namespace controls
