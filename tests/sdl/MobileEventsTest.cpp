// The phone's side of the SDL backend, fed synthetic SDL events: fingers and the mouse sharing the one
// pointer, the life cycle (background, low memory, foreground, termination), and where files go.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/DesktopApp.h"
#include "backends/sdl/SdlAudioDevice.h"
#include "backends/sdl/SdlMobile.h"
#include "local/SimulatedAdNetwork.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/sdk/AdNetwork.h"
#include "support/Harness.h"

namespace {

using desktop::PointerSources;
using testing_support::GameHarness;
using Kind = PointerSources::Kind;

// SDL gives finger positions as fractions of the window, 0 to 1, not pixels, so the router has to
// scale them. The touch device stays 1 throughout; fingers here differ by their fingerId alone.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    return e;
}

// The default `which` of 0 stands for an ordinary mouse. Passing SDL_TOUCH_MOUSEID makes the event
// look like one SDL synthesised from a touch.
SDL_Event MouseEvent(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union and the motion and button structs lay out their fields differently, so
    // the coordinates must go into the member that matches the type or the reader would pick up
    // other bytes.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The routing rules alone, without a window: every source may press, only the owner moves and lifts.
TEST(PointerSourcesRoute, TheFirstSourceToPressOwnsThePointer) {
    // want[i] is the kind expected for events[i], so events that must be ignored still need a None
    // entry.
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<Kind> want;
    };
    const Uint32 touchMouse = SDL_TOUCH_MOUSEID;
    const std::vector<Case> cases = {
        {"one finger: down, motion, up",
         {FingerEvent(SDL_FINGERDOWN, 7, 0.5f, 0.5f), FingerEvent(SDL_FINGERMOTION, 7, 0.6f, 0.5f),
          FingerEvent(SDL_FINGERUP, 7, 0.6f, 0.5f)},
         {Kind::Down, Kind::Move, Kind::Up}},
        {"a second finger neither presses, moves nor lifts the pointer",
         {FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f), FingerEvent(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
          FingerEvent(SDL_FINGERMOTION, 2, 0.2f, 0.1f), FingerEvent(SDL_FINGERUP, 2, 0.2f, 0.1f),
          FingerEvent(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         {Kind::Down, Kind::None, Kind::None, Kind::None, Kind::Up}},
        {"after the first finger lifts, the next one presses",
         {FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f), FingerEvent(SDL_FINGERUP, 1, 0.5f, 0.5f),
          FingerEvent(SDL_FINGERDOWN, 2, 0.5f, 0.5f), FingerEvent(SDL_FINGERUP, 2, 0.5f, 0.5f)},
         {Kind::Down, Kind::Up, Kind::Down, Kind::Up}},
        {"the mouse SDL makes up from a touch is ignored",
         {FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f), MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10, touchMouse),
          MouseEvent(SDL_MOUSEMOTION, 12, 10, touchMouse), MouseEvent(SDL_MOUSEBUTTONUP, 12, 10, touchMouse),
          FingerEvent(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         {Kind::Down, Kind::None, Kind::None, Kind::None, Kind::Up}},
        {"the mouse during a touch is ignored, and a finger during a click",
         {FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f), MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10),
          MouseEvent(SDL_MOUSEMOTION, 20, 10), MouseEvent(SDL_MOUSEBUTTONUP, 20, 10),
          FingerEvent(SDL_FINGERUP, 1, 0.5f, 0.5f), MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10),
          FingerEvent(SDL_FINGERDOWN, 3, 0.5f, 0.5f), FingerEvent(SDL_FINGERUP, 3, 0.5f, 0.5f),
          MouseEvent(SDL_MOUSEBUTTONUP, 10, 10)},
         {Kind::Down, Kind::None, Kind::None, Kind::None, Kind::Up, Kind::Down, Kind::None, Kind::None, Kind::Up}},
        {"a hovering mouse moves the pointer, a release without a press does nothing",
         {MouseEvent(SDL_MOUSEMOTION, 5, 5), MouseEvent(SDL_MOUSEBUTTONUP, 5, 5)}, {Kind::Move, Kind::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new router per case keeps the pointer's owner from one sequence out of the next.
        PointerSources sources;
        // The loop below indexes want with the positions of events, so unequal lengths must stop
        // the test before it reads past the end.
        ASSERT_EQ(c.events.size(), c.want.size());
        for (std::size_t i = 0; i < c.events.size(); ++i)
            EXPECT_EQ(sources.Route(c.events[i], 400, 800).kind, c.want[i]) << "event " << i;
        // The sequences all finish with their presses released or ignored, so an owner left over
        // here would block the next source from pressing.
        EXPECT_FALSE(sources.pressed());
    }
    PointerSources sources;
    // The fractions scale by the size passed to Route: 0.25 of 400 gives x 100 and 0.75 of 800
    // gives y 600.
    PointerSources::Action a = sources.Route(FingerEvent(SDL_FINGERDOWN, 1, 0.25f, 0.75f), 400, 800);
    EXPECT_FLOAT_EQ(a.x, 100);
    EXPECT_FLOAT_EQ(a.y, 600);
}

// Both background events map to the same step, so whoever carries the step out has to cope with
// getting it twice in a row. On the way back only the DID event resumes; the WILL event maps to
// None, as does an event that has nothing to do with the life cycle.
TEST(LifeSteps, EverySdlAppEventHasItsStep) {
    const std::vector<std::pair<Uint32, desktop::LifeStep>> cases = {
        {SDL_APP_WILLENTERBACKGROUND, desktop::LifeStep::Background},
        {SDL_APP_DIDENTERBACKGROUND, desktop::LifeStep::Background},
        {SDL_APP_LOWMEMORY, desktop::LifeStep::LowMemory},
        {SDL_APP_WILLENTERFOREGROUND, desktop::LifeStep::None},
        {SDL_APP_DIDENTERFOREGROUND, desktop::LifeStep::Foreground},
        {SDL_APP_TERMINATING, desktop::LifeStep::Terminate},
        {SDL_MOUSEMOTION, desktop::LifeStep::None},
    };
    for (auto [type, step] : cases) EXPECT_EQ(desktop::LifeStepOf(AppEvent(type)), step) << "event " << type;
}

// A real window (360 x 640: half the design size) receiving pushed events through the app's own poll.
class SdlWindow : public ::testing::Test {
protected:
    static constexpr int kWidth = 360, kHeight = 640;
    static constexpr float kStep = 1.0f / 30.0f;

    // Audio, when wanted, is opened before the window. The result is that of Open, so callers
    // assert on it before they use the window.
    bool OpenWindow(bool audio) {
        app_ = std::make_unique<desktop::DesktopApp>();
        if (audio) app_->OpenAudio();
        desktop::DesktopOptions options;
        options.windowWidth = kWidth;
        options.windowHeight = kHeight;
        options.fixedFrames = true;
        return app_->Open(options);
    }
    // The list is taken by value because SDL_PushEvent wants a non-const pointer. It returns 1
    // when the event was queued, 0 when a filter dropped it and a negative number on error. The
    // whole list is queued before a single poll, so its events are handled in order with no game
    // frame between them.
    void Push(std::vector<SDL_Event> events) {
        for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        app_->PollEvents();
    }
    // Counts the saves recorded so far in this harness. Tests compare it with an earlier reading,
    // since booting may already have saved.
    int Checkpoints(GameHarness& game) { return game.events().CountContaining("save", "true"); }

    std::unique_ptr<desktop::DesktopApp> app_;
};

// The treadmill earns while the screen is held: the same hold by script, by mouse and by finger earns the
// same, and the extra fingers and made-up mouse events of a real touch change nothing.
TEST_F(SdlWindow, ATouchSessionOnTheTrainingScreenEarnsLikeTheMouse) {
    enum class Source { Script, Mouse, Finger };
    const int holdFrames = 60;
    std::vector<long long> earned;
    for (Source source : {Source::Script, Source::Mouse, Source::Finger}) {
        // Each source plays in a harness of its own, so the earnings start from equal conditions,
        // while the window is opened on the first pass and kept for the other two.
        GameHarness game;
        if (!app_) {
            ASSERT_TRUE(OpenWindow(false)) << "no window (the test runs under run-visual)";
        }
        game.Boot();
        // The harness works in design coordinates, where (360, 640) is the centre. The window is
        // half that size, so the same spot is (180, 320) for the mouse and (0.5, 0.5) for a
        // finger.
        game.PointerAt(360, 640);
        game.Frames(5);
        // Read after the settling frames, so that money made before the hold does not count
        // towards the comparison.
        long long before = game.data().gameplayData.money;
        if (source == Source::Script) {
            // 60 frames of 1/30 s make a hold of 2 s, the length the other two sources reach by
            // counting frames.
            game.Hold(holdFrames * kStep);
        } else if (source == Source::Mouse) {
            // The motion puts the pointer at the centre before the button goes down there.
            Push({MouseEvent(SDL_MOUSEMOTION, kWidth / 2, kHeight / 2), MouseEvent(SDL_MOUSEBUTTONDOWN, kWidth / 2, kHeight / 2)});
            game.Frames(holdFrames);
            Push({MouseEvent(SDL_MOUSEBUTTONUP, kWidth / 2, kHeight / 2)});
            game.Frames(1);
        } else {
            Push({FingerEvent(SDL_FINGERDOWN, 11, 0.5f, 0.5f)});
            game.Frames(holdFrames / 3);
            // A second finger lands on the upgrade buttons, SDL's made-up mouse follows the touch, and
            // the mouse clicks elsewhere: none of them may press, move or lift the pointer.
            Push({FingerEvent(SDL_FINGERDOWN, 12, 0.5f, 0.9f), MouseEvent(SDL_MOUSEBUTTONDOWN, kWidth / 2, kHeight / 2, SDL_TOUCH_MOUSEID),
                  MouseEvent(SDL_MOUSEBUTTONDOWN, 20, 600), MouseEvent(SDL_MOUSEMOTION, 30, 600)});
            game.Frames(holdFrames / 3);
            Push({FingerEvent(SDL_FINGERUP, 12, 0.5f, 0.9f), MouseEvent(SDL_MOUSEBUTTONUP, kWidth / 2, kHeight / 2, SDL_TOUCH_MOUSEID),
                  MouseEvent(SDL_MOUSEBUTTONUP, 30, 600), FingerEvent(SDL_FINGERMOTION, 11, 0.5f, 0.5f)});
            // The remainder rather than another third keeps the total at holdFrames even if that
            // number stops dividing by three; now it is 20 + 20 + 20.
            game.Frames(holdFrames - 2 * (holdFrames / 3));
            Push({FingerEvent(SDL_FINGERUP, 11, 0.5f, 0.5f)});
            game.Frames(1);
        }
        // Button 0 stands for the shared pointer, so this also proves that the finger's lift got
        // through.
        EXPECT_FALSE(platform::Input::GetMouseButton(0));
        EXPECT_EQ(game.Scene(), "TrainingHC");
        earned.push_back(game.data().gameplayData.money - before);
    }
    ASSERT_EQ(earned.size(), 3u);
    // Without this check three sessions that earned nothing would count as equal and pass.
    EXPECT_GT(earned[0], 0);
    EXPECT_EQ(earned[1], earned[0]) << "mouse";
    EXPECT_EQ(earned[2], earned[0]) << "finger";
}

// Traces the save count through one life: one more on leaving, none on return, one for low memory
// in the foreground and one for quitting, so start + 3 at the end.
TEST_F(SdlWindow, TheLifeCyclePausesSavesResumesAndQuitsExactlyOnceEach) {
    GameHarness game;
    game.Boot();  // headless: it installs the silent device, which the sound card replaces next
    ASSERT_TRUE(OpenWindow(true)) << "no window (the test runs under run-visual)";
    game.Frames(5);
    auto* ads = dynamic_cast<local::SimulatedAdNetwork*>(platform::AdNetwork::Manager());
    ASSERT_NE(ads, nullptr);
    // run-visual gives SDL its dummy sound card, so the real device is installed.
    auto* card = dynamic_cast<desktop::SdlAudioDevice*>(platform::Audio::Device());
    ASSERT_NE(card, nullptr);
    const int start = Checkpoints(game);

    // A finger on the glass as the app leaves: the hold ends with it.
    Push({FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
    // Runs a frame with the finger down, so that the next check sees a hold in progress before the
    // app leaves.
    game.Frames(1);
    ASSERT_TRUE(platform::Input::GetMouseButton(0));
    // All three events arrive in one poll. Two mean Background and the third is a low memory
    // warning that would save in the foreground, yet together they may add a single save.
    Push({AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERBACKGROUND), AppEvent(SDL_APP_LOWMEMORY)});
    game.Frames(1);
    EXPECT_EQ(Checkpoints(game), start + 1) << "the way into the background saves once";
    EXPECT_TRUE(ads->paused());
    EXPECT_TRUE(card->suspended());
    // No finger-up event was pushed: going into the background must itself release the pointer, or
    // the game would come back with a hold nobody ends.
    EXPECT_FALSE(platform::Input::GetMouseButton(0));

    // The checks follow without a frame between, so ads and sound must resume during the poll
    // itself.
    Push({AppEvent(SDL_APP_WILLENTERFOREGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)});
    EXPECT_FALSE(ads->paused());
    EXPECT_FALSE(card->suspended());
    EXPECT_EQ(Checkpoints(game), start + 1);

    // Low memory in the foreground saves and plays on.
    Push({AppEvent(SDL_APP_LOWMEMORY)});
    EXPECT_EQ(Checkpoints(game), start + 2);
    EXPECT_FALSE(ads->paused());

    EXPECT_FALSE(app_->closed());
    // Two terminations in one poll: the second finds the app already closed and must not save
    // again.
    Push({AppEvent(SDL_APP_TERMINATING), AppEvent(SDL_APP_TERMINATING)});
    EXPECT_TRUE(app_->closed());
    EXPECT_EQ(Checkpoints(game), start + 3) << "quitting saves once";
    EXPECT_EQ(app_->Run(), 0);  // the closed window's loop ends at once, without a second quit
    EXPECT_EQ(Checkpoints(game), start + 3);
}

// Where the save goes when no folder is given: on a phone SDL's app folder, on the desktop today's.
TEST(DataFolder, APhoneSavesInSdlsAppFolderAndTheDesktopKeepsItsOwn) {
    // Stands in for the user's data folder, so the test neither reads nor writes real saves.
    testing_support::TempFolder home;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the text that getenv returned. Afterwards
    // `old` serves only to tell whether the variable was set at all.
    std::string kept = old ? old : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);

    EXPECT_TRUE(desktop::PlatformHasXdgFolders());
    EXPECT_EQ(desktop::DefaultDataFolder(true), "");
    std::string phone = desktop::DefaultDataFolder(false);
    // SDL creates this folder if needed and ends the path with a separator, which
    // DefaultDataFolder leaves off; hence the added slash in the comparison. The returned string
    // belongs to the caller and is released with SDL_free once copied.
    char* pref = SDL_GetPrefPath("", "Stride");
    ASSERT_NE(pref, nullptr);
    std::string want = pref;
    SDL_free(pref);
    EXPECT_EQ(phone + "/", want);
    // rfind with position 0 can match only at the very start, so this asks whether the path begins
    // with the temporary folder.
    EXPECT_EQ(phone.rfind(home.path(), 0), 0u) << phone;
    {
        // The inner scope ends the harness before the environment variable is put back.
        driver::BootOptions options;
        options.dataDir = phone;
        GameHarness game(options);
        game.Boot();
        game.Hold(1);
        platform::Engine::Instance().ApplicationPause(true);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(phone) / "Database.txt"));
        // Looks at the folder's own entries, not into subfolders, for temporary files that should
        // have been renamed or removed by the end of a save.
        for (const auto& entry : std::filesystem::directory_iterator(phone))
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "a half-written file stayed: " << entry.path();
    }
    if (old) setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

}  // namespace
