#pragma once
// Input events of a Controls window, applied to ImGui at a pace it can follow.
//
// The window system may deliver a press and its release (or a key and its
// release) before the next frame; written straight into ImGui's state, such a
// pair cancels out and the click is lost. The queue applies pointer moves as
// they come and at most one button or key change per frame, and a change that
// follows a move waits for the next frame, so ImGui sees the pointer arrive,
// the button go down, and the button come up in separate frames.

#include <deque>

struct ImGuiIO;

namespace controls {

struct InputEvent {
    enum Kind { MOVE, BUTTON, WHEEL, KEY, CHARACTER };
    Kind kind = MOVE;
    float x = 0, y = 0;  // MOVE: pointer in window pixels
    int code = 0;        // BUTTON: 0 left, 1 right, 2 middle; WHEEL: +1 or -1; KEY: index into io.KeysDown; CHARACTER: the character
    bool down = false;   // BUTTON, KEY
    bool ctrl = false, shift = false, alt = false;  // KEY, CHARACTER
};

// Key indices of io.KeysDown for keys that are not printable characters.
enum KeyIndex {
    KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_ESCAPE = 27, KEY_DELETE = 127,
    KEY_LEFT = 256, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_HOME, KEY_END, KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_INSERT
};

class InputQueue {
public:
    void push(const InputEvent& event) { events_.push_back(event); }
    bool empty() const { return events_.empty(); }
    // Applies the events that belong to the next frame; true if any was applied.
    bool applyFrame(ImGuiIO& io);

    // Sets the key map of io to the indices above.
    static void mapKeys(ImGuiIO& io);

private:
    std::deque<InputEvent> events_;
};

} // namespace controls
