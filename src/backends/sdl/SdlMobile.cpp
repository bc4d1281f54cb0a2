/*
 * Turns SDL's mouse, finger and life-cycle events into one pointer and a few app steps, and also
 * picks the data folder and paints a phone's safe-area borders. Route keeps the owner of the
 * current press between calls, so it has to see the events in order, releases included. The other
 * functions keep no state of their own, but DrawSafeAreaMask changes that of the current GL
 * context.
 */
#include "backends/sdl/SdlMobile.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace desktop {

PointerSources::Action PointerSources::Route(const SDL_Event& e, int width, int height) {
    Action a;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return a;
            a.x = static_cast<float>(e.button.x);
            a.y = static_cast<float>(e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN && owner_ == Owner::None) {
                owner_ = Owner::Mouse;
                a.kind = Kind::Down;
            } else if (e.type == SDL_MOUSEBUTTONUP && owner_ == Owner::Mouse) {
                owner_ = Owner::None;
                a.kind = Kind::Up;
            }
            return a;
        case SDL_MOUSEMOTION:
            // A hovering mouse still moves the pointer; during a touch the finger alone does.
            if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::Finger) return a;
            a.x = static_cast<float>(e.motion.x);
            a.y = static_cast<float>(e.motion.y);
            a.kind = Kind::Move;
            return a;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window: 0.5 in a width of 720 becomes
            // 360. They are filled in even for an ignored finger, so callers must go by kind.
            a.x = e.tfinger.x * static_cast<float>(width);
            a.y = e.tfinger.y * static_cast<float>(height);
            // Both ids have to match, as a finger id belongs to its touch device.
            bool mine = owner_ == Owner::Finger && e.tfinger.touchId == touch_ && e.tfinger.fingerId == finger_;
            if (e.type == SDL_FINGERDOWN && owner_ == Owner::None) {
                owner_ = Owner::Finger;
                touch_ = e.tfinger.touchId;
                finger_ = e.tfinger.fingerId;
                a.kind = Kind::Down;
            } else if (e.type == SDL_FINGERMOTION && mine) {
                a.kind = Kind::Move;
            } else if (e.type == SDL_FINGERUP && mine) {
                owner_ = Owner::None;
                a.kind = Kind::Up;
            }
            return a;
        }
        default: return a;
    }
}

LifeStep LifeStepOf(const SDL_Event& e) {
    switch (e.type) {
        // One departure can send both events, so whoever handles Background must cope with getting
        // it twice.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: return LifeStep::Background;
        case SDL_APP_LOWMEMORY: return LifeStep::LowMemory;
        case SDL_APP_DIDENTERFOREGROUND: return LifeStep::Foreground;
        case SDL_APP_TERMINATING: return LifeStep::Terminate;
        default: return LifeStep::None;
    }
}

bool PlatformHasXdgFolders() {
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return false;
#else
    return true;
#endif
}

// The result is also empty when SDL finds no folder. Trailing separators are cut, but a lone "/"
// survives.
std::string DefaultDataFolder(bool platformHasXdgFolders) {
    if (platformHasXdgFolders) return {};
    char* pref = SDL_GetPrefPath("", "Stride");
    if (!pref) return {};
    std::string path = pref;
    SDL_free(pref);
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

void DrawSafeAreaMask(const Viewport& viewport, const platform::SafeAreaInsets& insets) {
    const float sx = static_cast<float>(viewport.width) / 720.0f, sy = static_cast<float>(viewport.height) / 1280.0f;
    auto fill = [&](float x, float y, float w, float h, float grey) {  // design units, bottom-left origin
        // Without this, the minimum of one pixel below would paint a line for an inset of zero.
        if (w <= 0 || h <= 0) return;
        int px = viewport.x + static_cast<int>(std::lround(x * sx)), py = viewport.y + static_cast<int>(std::lround(y * sy));
        glScissor(px, py, std::max(1, static_cast<int>(std::lround(w * sx))), std::max(1, static_cast<int>(std::lround(h * sy))));
        glClearColor(grey, grey, grey, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    // glClear obeys the scissor box, so rectangles can be filled without a shader. The clear
    // colour stays changed afterwards, so later clears must set their own.
    glEnable(GL_SCISSOR_TEST);
    // Insets are in a 720 x 1280 design space: in a 360 x 640 viewport, a top inset of 80 becomes
    // 40 pixels starting 600 above its bottom.
    fill(0, 1280 - insets.top, 720, insets.top, 0);
    fill(0, 0, 720, insets.bottom, 0);
    fill(0, 0, insets.left, 1280, 0);
    fill(720 - insets.right, 0, insets.right, 1280, 0);
    // Painted after the black strip, which would cover it. An inset of 34 puts the 10-unit pill at
    // 12 to 22, in the middle of the strip; below 12 there is no room for it.
    if (insets.bottom >= 12) fill(260, insets.bottom * 0.5f - 5, 200, 10, 0.85f);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace desktop
