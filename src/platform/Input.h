// Pointer and keyboard input, fed by a backend (window events) or a script (the headless driver).
// Positions are in canvas units: 720 x 1280 design space, origin bottom-left, y up.
#pragma once

#include <string_view>

#include "platform/Math.h"

namespace platform {

enum class KeyCode {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Count
};
KeyCode KeyCodeFromName(std::string_view name);  // "A", "space", "escape", "F12"... KeyCode::None if unknown
const char* KeyCodeName(KeyCode key);

class Input {
public:
    // What game code reads (button 0 = primary pointer: left mouse button or the first finger).
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonUp(int button);    // released this frame
    static Vector3 mousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    // What backends and scripts feed. Events between two frames are seen by the next frame.
    static void FeedPointerDown(Vector2 position);
    static void FeedPointerMove(Vector2 position);
    static void FeedPointerUp(Vector2 position);
    static void FeedKeyDown(KeyCode key);
    static void FeedKeyUp(KeyCode key);
    // Engine: latch fed events into this frame's state / clear the per-frame flags.
    static void BeginFrame();
    static void EndFrame();
    static void Reset();
};

}  // namespace platform
