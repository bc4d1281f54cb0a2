// What a phone adds to the window: fingers beside the mouse, and the system sending the app to the
// background, bringing it back or ending it. DesktopApp routes SDL's events through these.
#pragma once

#include <SDL.h>

#include <string>

#include "backends/sdl/SceneRenderer.h"
#include "platform/UI.h"

namespace desktop {

// The game reads one pointer. The mouse and every finger may drive it: the first source to press owns it
// until it lifts, and presses of other sources meanwhile (a second finger, the mouse during a touch) are
// ignored, so nothing is pressed twice. The mouse events SDL makes up from touches are ignored outright.
class PointerSources {
public:
    enum class Kind { None, Down, Move, Up };
    struct Action {
        Kind kind = Kind::None;
        float x = 0, y = 0;  // window coordinates, from the top-left
    };
    // What `e` does to the pointer in a window of `width` x `height` (SDL's window coordinates).
    Action Route(const SDL_Event& e, int width, int height);
    bool pressed() const { return owner_ != Owner::None; }
    // Forgets a press whose release will not come (the app left the foreground).
    void Cancel() { owner_ = Owner::None; }

private:
    enum class Owner { None, Mouse, Finger };
    Owner owner_ = Owner::None;
    SDL_TouchID touch_ = 0;
    SDL_FingerID finger_ = 0;
};

// The life-cycle events of a phone, as the game sees them.
enum class LifeStep {
    None,
    Background,  // about to leave or has left the screen: pause (which saves), audio and ads pause
    LowMemory,   // the system may end the app soon: save now
    Foreground,  // back on the screen: resume
    Terminate,   // the system ends the app: quit (which saves)
};
LifeStep LifeStepOf(const SDL_Event& e);

// The data folder when none is given. Empty where the platform has XDG folders (the desktop keeps
// ~/.local/share/stride, where existing saves are); elsewhere (phones) the app's own folder from SDL.
std::string DefaultDataFolder(bool platformHasXdgFolders);
bool PlatformHasXdgFolders();

// A desktop stand-in for a phone's screen furniture: the insets painted as the device's black border,
// with a home-bar pill in the bottom one, over the game area of `viewport` (drawable pixels).
void DrawSafeAreaMask(const Viewport& viewport, const platform::SafeAreaInsets& insets);

}  // namespace desktop
