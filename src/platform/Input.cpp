/*
 * Turns fed pointer and key events into state that game code polls once per frame. The Feed calls
 * only append to a queue; BeginFrame replays it in order into the held, down and up flags, the
 * getters read those, and EndFrame clears the one-frame flags. Held state and the pointer position
 * carry over from frame to frame. Everything sits in one static InputState with no locking, so
 * feeding and reading belong on one thread.
 */
#include "platform/Input.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace platform {

namespace {
// Pointer kinds use position and leave key at None; key kinds carry an empty position that
// BeginFrame ignores.
struct Fed {
    enum Kind { Down, Move, Up, KeyDown, KeyUp } kind;
    Vector2 position;
    KeyCode key = KeyCode::None;
};
struct InputState {
    std::vector<Fed> queue;
    bool held = false, down = false, up = false;
    Vector2 position{360, 640};
    // Indexed directly by the KeyCode value, so a key passed in must be below KeyCode::Count.
    std::array<bool, static_cast<int>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
};
InputState& S() {
    static InputState s;
    return s;
}
// Entries follow the enum's order, since the enum value is the index: Alpha0 is 27, and kNames[27]
// is "0".
constexpr const char* kNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Space", "Return", "Escape",
    "Backspace", "Tab", "Left", "Right", "Up", "Down", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
    "F11", "F12"};
// Catches a missing or extra name, but not two names in swapped places.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<int>(KeyCode::Count));
std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char above 127 may be, hence the
    // unsigned cast.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    std::string n = Lower(name);
    if (n == "enter") n = "return";
    if (n == "esc") n = "escape";
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        if (Lower(kNames[i]) == n) return static_cast<KeyCode>(i);
    }
    return KeyCode::None;
}
const char* KeyCodeName(KeyCode key) {
    int i = static_cast<int>(key);
    return (i >= 0 && i < static_cast<int>(KeyCode::Count)) ? kNames[i] : "None";
}

bool Input::GetMouseButtonDown(int b) { return b == 0 && S().down; }
bool Input::GetMouseButton(int b) { return b == 0 && S().held; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && S().up; }
Vector3 Input::mousePosition() { return {S().position.x, S().position.y, 0}; }
bool Input::GetKeyDown(KeyCode k) { return S().keyDown[static_cast<int>(k)]; }
bool Input::GetKey(KeyCode k) { return S().keyHeld[static_cast<int>(k)]; }
bool Input::GetKeyUp(KeyCode k) { return S().keyUp[static_cast<int>(k)]; }
bool Input::anyKeyDown() {
    for (bool b : S().keyDown)
        if (b) return true;
    return S().down;
}

void Input::FeedPointerDown(Vector2 p) { S().queue.push_back({Fed::Down, p}); }
void Input::FeedPointerMove(Vector2 p) { S().queue.push_back({Fed::Move, p}); }
void Input::FeedPointerUp(Vector2 p) { S().queue.push_back({Fed::Up, p}); }
void Input::FeedKeyDown(KeyCode k) { S().queue.push_back({Fed::KeyDown, {}, k}); }
void Input::FeedKeyUp(KeyCode k) { S().queue.push_back({Fed::KeyUp, {}, k}); }

void Input::BeginFrame() {
    auto& s = S();
    for (const Fed& e : s.queue) {
        switch (e.kind) {
            case Fed::Down:
                s.position = e.position;
                // A press counts only when nothing was held. Down and Up in one queue leave down
                // and up both true and held false, so a quick tap is not lost.
                if (!s.held) s.down = true;
                s.held = true;
                break;
            case Fed::Move: s.position = e.position; break;
            case Fed::Up:
                s.position = e.position;
                if (s.held) s.up = true;
                s.held = false;
                break;
            case Fed::KeyDown: {
                int i = static_cast<int>(e.key);
                // Repeated KeyDown events while the key is held raise no second keyDown.
                if (!s.keyHeld[i]) s.keyDown[i] = true;
                s.keyHeld[i] = true;
                break;
            }
            case Fed::KeyUp: {
                int i = static_cast<int>(e.key);
                if (s.keyHeld[i]) s.keyUp[i] = true;
                s.keyHeld[i] = false;
                break;
            }
        }
    }
    s.queue.clear();
}

// Leaves the queue alone, so events fed during the frame wait for the next BeginFrame.
void Input::EndFrame() {
    auto& s = S();
    s.down = s.up = false;
    s.keyDown.fill(false);
    s.keyUp.fill(false);
}

// Also drops queued events and held keys without raising any up flag.
void Input::Reset() { S() = InputState{}; }

}  // namespace platform
