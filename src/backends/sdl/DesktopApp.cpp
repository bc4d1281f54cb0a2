#include "backends/sdl/DesktopApp.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "backends/sdl/AdOverlay.h"
#include "backends/sdl/FontAtlas.h"
#include "backends/sdl/GlHelpers.h"
#include "backends/sdl/GlWarmUp.h"
#include "backends/sdl/SceneRenderer.h"
#include "backends/sdl/Screenshot.h"
#include "backends/sdl/SdlMobile.h"
#include "backends/sdl/SdlAudioDevice.h"
#include "backends/sdl/SpriteAtlas.h"
#include "backends/sdl/UiRenderer.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace desktop {

using namespace platform;

namespace {
constexpr float kDesignWidth = 720, kDesignHeight = 1280;
constexpr int kMaxCatchUpSteps = 5;
const Color kLetterbox = Color::Hex(0x1B2233);

using SteadyClock = std::chrono::steady_clock;
double Ms(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        default: return KeyCode::None;
    }
}

std::string FontPath(const char* file) {
    // A font the project bundles wins over the system's.
    std::string bundled = Files::Join(Files::Join(STRIDE_ASSET_DIR, "fonts"), file);
    if (Files::Exists(bundled)) return bundled;
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

// The game is still while the window is in the background; the veil says so over the last frame.
void DrawPauseVeil(UiRenderer& ui) {
    using Q = UiRenderer;
    ui.RoundRect(Q::RectQuad(0, 0, kDesignWidth, kDesignHeight), Color(0, 0, 0, 0.55f), 0);
    ui.RoundRect(Q::RectQuad(160, 560, 400, 160), Color(1, 1, 1, 0.95f), 24);
    ui.Label(Q::RectQuad(160, 620, 400, 80), "PAUSED", 64, Color::Hex(0x1E2430), TextAnchor::MiddleCenter, true);
    ui.Label(Q::RectQuad(160, 576, 400, 44), "Click to go on", 26, Color::Hex(0x4A5263), TextAnchor::MiddleCenter, false);
}

// The window's bands outside the viewport (none when the game fills the window).
void ClearAround(const Viewport& vp, int width, int height) {
    const int right = vp.x + vp.width, top = vp.y + vp.height;
    const int bands[4][4] = {{0, 0, vp.x, height},
                             {right, 0, width - right, height},
                             {vp.x, 0, vp.width, vp.y},
                             {vp.x, top, vp.width, height - top}};
    glEnable(GL_SCISSOR_TEST);
    for (const auto& b : bands) {
        if (b[2] <= 0 || b[3] <= 0) continue;
        glScissor(b[0], b[1], b[2], b[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

// A size no larger than the usable screen (with room for the title bar), keeping the portrait's shape.
void FitToScreen(int& w, int& h) {
    SDL_Rect usable{0, 0, 1920, 1080};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    float scale = std::min({1.0f, (usable.h - 60.0f) / h, (usable.w - 20.0f) / w});
    scale = std::max(scale, 0.2f);
    w = static_cast<int>(std::lround(w * scale));
    h = static_cast<int>(std::lround(h * scale));
}
#if defined(__GLIBC__)
// A block of heap faulted in on a thread of its own, and handed back to the heap when released: the
// allocations after that find their pages already there.
class HeapWarmer {
public:
    explicit HeapWarmer(std::size_t bytes) : block_(static_cast<char*>(std::malloc(bytes))) {
        if (!block_) return;
        toucher_ = std::jthread([block = block_, bytes] {
            for (std::size_t i = 0; i < bytes; i += 4096) static_cast<volatile char*>(block)[i] = 0;
        });
    }
    ~HeapWarmer() { Release(); }
    void Release() {
        if (toucher_.joinable()) toucher_.join();
        std::free(block_);
        block_ = nullptr;
    }
    HeapWarmer(const HeapWarmer&) = delete;
    HeapWarmer& operator=(const HeapWarmer&) = delete;

private:
    char* block_;
    std::jthread toucher_;
};
#endif
}  // namespace

double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = content.rfind(')');
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    up >> uptime;
    if (close == std::string::npos || uptime <= 0) return -1;
    std::istringstream rest(content.substr(close + 2));
    std::string field;
    // Field 22 (starttime) is the 20th after the command name.
    for (int i = 0; i < 20 && rest >> field; ++i) {
    }
    double ticks = std::atof(field.c_str());
    long hz = sysconf(_SC_CLK_TCK);
    if (hz <= 0) hz = 100;
    return uptime - ticks / static_cast<double>(hz);
}

// Everything that owns GL objects, so it can go before the context does.
struct Graphics {
    FontAtlas font;
    SpriteAtlas sprites;
    UiRenderer ui;
    SceneRenderer scene;
    AdOverlay overlay;
};

struct DesktopApp::State {
    DesktopOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Graphics> gfx;
    // The driver's start-up, begun before the window; let go once the first frame is on screen.
    std::unique_ptr<GlWarmUp> warmUp;
    std::shared_ptr<SdlAudioDevice> audio;
    Viewport viewport;
    int drawableW = 720, drawableH = 1280;
    std::string description;
    OpenFailure failure = OpenFailure::None;
    bool closed = false;
    bool paused = false;        // the app is in the background
    bool focused = true;
    bool playerInput = true;
    InputWatcher* watcher = nullptr;
    bool pointerDrawn = false;
    bool pointerDown = false;
    PointerSources pointers;
    Vector2 lastPointer{};
    bool quitSent = false;
    FrameTiming timing;
    double firstFrame = -1;
    StartupSteps startup;
    SteadyClock::time_point stepStart = SteadyClock::now();
    // Milliseconds since the last step ended; the next begins now.
    double Step() {
        auto now = SteadyClock::now();
        double ms = Ms(now - stepStart);
        stepStart = now;
        return ms;
    }
    SteadyClock::time_point lastPace = SteadyClock::now();

    void UpdateViewport() {
        SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
        float scale = std::min(drawableW / kDesignWidth, drawableH / kDesignHeight);
        int w = std::max(1, static_cast<int>(std::lround(kDesignWidth * scale)));
        int h = std::max(1, static_cast<int>(std::lround(kDesignHeight * scale)));
        viewport = {(drawableW - w) / 2, (drawableH - h) / 2, w, h};
    }
    // Window coordinates (top-left origin) to canvas units (bottom-left origin).
    Vector2 ToCanvas(float wx, float wy) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        float px = wx * static_cast<float>(drawableW) / static_cast<float>(std::max(ww, 1));
        float py = wy * static_cast<float>(drawableH) / static_cast<float>(std::max(wh, 1));
        float top = static_cast<float>(drawableH - viewport.y - viewport.height);
        float cx = (px - static_cast<float>(viewport.x)) / static_cast<float>(viewport.width) * kDesignWidth;
        float cy = (1 - (py - top) / static_cast<float>(viewport.height)) * kDesignHeight;
        return {std::clamp(cx, 0.0f, kDesignWidth), std::clamp(cy, 0.0f, kDesignHeight)};
    }
    Vector2 Watched(InputWatcher::Pointer what, Vector2 p) { return watcher ? watcher->OnPointer(what, p) : p; }
    void PointerDown(Vector2 p) {
        if (AdOverlay::Covering()) {
            AdOverlay::Press(p);
            if (watcher && !AdOverlay::Covering()) watcher->OnAdClosed();
            return;
        }
        pointerDown = true;
        p = Watched(InputWatcher::Pointer::Down, p);
        Input::FeedPointerMove(p);
        Input::FeedPointerDown(p);
    }
    void PointerMove(Vector2 p) {
        if (!AdOverlay::Covering()) Input::FeedPointerMove(Watched(InputWatcher::Pointer::Move, p));
    }
    void PointerUp(Vector2 p) {
        // A release always reaches the game, so a hold that an ad interrupted still ends.
        if (!pointerDown) return;
        pointerDown = false;
        Input::FeedPointerUp(Watched(InputWatcher::Pointer::Up, p));
    }
    void Key(KeyCode key, bool down) {
        if (watcher) watcher->OnKey(key, down);
        if (down) Input::FeedKeyDown(key);
        else Input::FeedKeyUp(key);
    }
    void RoutePointer(const SDL_Event& e) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        PointerSources::Action a = pointers.Route(e, ww, wh);
        if (a.kind == PointerSources::Kind::None) return;
        lastPointer = ToCanvas(a.x, a.y);
        if (a.kind == PointerSources::Kind::Down) PointerDown(lastPointer);
        else if (a.kind == PointerSources::Kind::Move) PointerMove(lastPointer);
        else PointerUp(lastPointer);
    }
    void Quit() {
        if (quitSent) return;
        quitSent = true;
        Engine::Instance().ApplicationQuit();
    }
    void OnLifeStep(LifeStep step) {
        switch (step) {
            case LifeStep::Background:
                // A finger on the glass as the app leaves sends no release; the hold ends here.
                if (pointers.pressed()) {
                    pointers.Cancel();
                    PointerUp(lastPointer);
                }
                SetPaused(true);
                break;
            case LifeStep::LowMemory:
                // In the foreground the game goes on after saving; in the background it has saved already.
                if (!paused) {
                    Engine::Instance().ApplicationPause(true);
                    Engine::Instance().ApplicationPause(false);
                }
                break;
            case LifeStep::Foreground: SetPaused(false); break;
            case LifeStep::Terminate:
                Quit();
                closed = true;
                break;
            case LifeStep::None: break;
        }
    }
    void SetPaused(bool value) {
        if (paused == value) return;
        paused = value;
        if (watcher) watcher->OnPause(value);
        if (audio) audio->SetSuspended(value);
        Engine::Instance().ApplicationPause(value);
    }
};

DesktopApp::DesktopApp() : s_(std::make_unique<State>()) {}

DesktopApp::~DesktopApp() {
    s_->warmUp.reset();
    if (s_->audio) {
        Audio::SetDevice(nullptr);
        s_->audio.reset();
    }
    s_->gfx.reset();
    if (s_->context) SDL_GL_DeleteContext(s_->context);
    if (s_->window) SDL_DestroyWindow(s_->window);
    SDL_Quit();
}

bool DesktopApp::OpenAudio() {
    s_->audio = SdlAudioDevice::Open();
    if (s_->audio) Audio::SetDevice(s_->audio);
    return s_->audio != nullptr;
}

bool DesktopApp::Open(const DesktopOptions& options) {
    State& s = *s_;
#if defined(__GLIBC__)
    // A software rasteriser allocates its vertex buffers afresh for every UI draw. By default glibc hands
    // the freed top of the heap back to the kernel each time, so every frame faulted about 300 pages
    // (1.2 MB) back in and zeroed them: a third of the main thread's time. Keeping up to 64 MB of free
    // heap costs no resident memory that was not already touched every frame.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // Fixing the trim threshold also fixes glibc's mmap threshold at 128 kB: a race's larger vertex buffers
    // were mapped and unmapped every frame (about 250 faults a frame). They come from the heap too.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // The software rasteriser zeroes what it allocates for the window's buffers, the atlas pages and the
    // 3D target, about 17 MB: faulting those pages in (some 4,000 faults) cost the main thread 15-20 ms
    // before the first frame. A thread faults a block in while SDL opens the window; freed before the
    // context is made (the trim threshold keeps it in the heap), it serves those allocations.
    HeapWarmer warmHeap(20 << 20);
#endif
    s.options = options;
    s.stepStart = SteadyClock::now();
    s.warmUp = std::make_unique<GlWarmUp>();
    // FreeType reads the fonts while SDL opens the window: neither touches the other's state.
    s.gfx = std::make_unique<Graphics>();
    bool fonts = false;
    std::jthread faces([&fonts, &font = s.gfx->font] {
        // Glyph fields are kept in the data folder, so a second start skips making them.
        fonts = font.LoadFaces(FontPath("DejaVuSans.ttf"), FontPath("DejaVuSans-Bold.ttf"), "glyph-cache.bin");
    });
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "stride: no display (%s)\n", SDL_GetError());
        s.failure = OpenFailure::NoDisplay;
        return false;
    }
    s.startup.video = s.Step();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The window itself needs no multisampling: the 3D pass has its own target, the UI anti-aliases itself.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    // The default design size and a --window size alike shrink to fit the screen, never grow.
    int w = options.windowWidth, h = options.windowHeight;
    FitToScreen(w, h);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!s.window) {
        std::fprintf(stderr, "stride: cannot open a window (%s)\n", SDL_GetError());
        s.failure = OpenFailure::NoWindow;
        return false;
    }
    SDL_SetWindowMinimumSize(s.window, 180, 320);
    s.startup.window = s.Step();
#if defined(__GLIBC__)
    warmHeap.Release();
#endif
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        std::fprintf(stderr, "stride: no %s context (%s)\n", options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                     SDL_GetError());
        s.failure = OpenFailure::NoContext;
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    s.startup.context = s.Step();
    if (options.vsync && !options.fixedFrames) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    ShaderProgram::SetGles(options.gles);

    Graphics& g = *s.gfx;
    faces.join();
    if (std::string w = g.font.takeWarning(); !w.empty()) ShaderProgram::KeepWarning(std::move(w));
    if (!fonts || !g.font.CreateTexture()) std::fprintf(stderr, "stride: no font; labels are not drawn\n");
    g.sprites.Init("sprite-cache.bin");
    if (!g.ui.Init(&g.font, &g.sprites) || !g.scene.Init(&g.font, &g.sprites)) {
        std::fprintf(stderr, "stride: the renderer's shaders do not build\n");
        s.failure = OpenFailure::ShadersDoNotBuild;
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string rendererName = renderer ? renderer : "";
    bool software = rendererName.find("llvmpipe") != std::string::npos ||
                    rendererName.find("softpipe") != std::string::npos ||
                    rendererName.find("SwiftShader") != std::string::npos ||
                    rendererName.find("swrast") != std::string::npos;
#if defined(__GLIBC__)
    // The warmed heap serves a software rasteriser's buffers; a GPU driver keeps its own, so what of the
    // block is still free goes back to the system rather than staying resident unused.
    if (!software) malloc_trim(0);
#endif
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = options.samples >= 0 ? options.samples : (software ? 0 : 4);
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    float scale = options.renderScale > 0 ? options.renderScale : (software ? 0.75f : 1.0f);
    scale = std::clamp(scale, 0.25f, 1.0f);
    g.scene.SetQuality(scale, samples);
    char quality[64];
    std::snprintf(quality, sizeof quality, " (3D at %.2f scale, %dx multisampling)", scale, samples);
    s.description = rendererName + quality;
    s.UpdateViewport();
    s.startup.renderer = s.Step();

    s.lastPace = SteadyClock::now();
    return true;
}

bool DesktopApp::closed() const { return s_->closed; }
OpenFailure DesktopApp::openFailure() const { return s_->failure; }
std::string DesktopApp::rendererDescription() const { return s_->description; }
bool DesktopApp::hasSoundCard() const { return s_->audio != nullptr; }
const FrameTiming& DesktopApp::lastFrame() const { return s_->timing; }
double DesktopApp::firstFrameSeconds() const { return s_->firstFrame; }
const StartupSteps& DesktopApp::startupSteps() const { return s_->startup; }
int DesktopApp::atlasCacheHits() const {
    if (!s_->gfx) return 0;
    std::size_t hits = 0;
    for (AtlasCache* cache : {s_->gfx->font.cache(), s_->gfx->sprites.cache()})
        if (cache) hits += cache->hits();
    return static_cast<int>(hits);
}
void DesktopApp::SetPlayerInput(bool enabled) { s_->playerInput = enabled; }

bool DesktopApp::PollEvents() {
    State& s = *s_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                s.closed = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: s.closed = true; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: s.UpdateViewport(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!s.options.fixedFrames) s.SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        if (!s.options.fixedFrames) s.SetPaused(false);
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                if (s.playerInput) s.RoutePointer(e);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
            case SDL_APP_LOWMEMORY:
            case SDL_APP_DIDENTERFOREGROUND:
            case SDL_APP_TERMINATING:
                s.OnLifeStep(LifeStepOf(e));
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode k = e.key.keysym.sym;
                if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
                    if (!e.key.repeat) {
                        bool full = SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        SDL_SetWindowFullscreen(s.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                        s.UpdateViewport();
                    }
                    break;
                }
                if (k == SDLK_F12 && !e.key.repeat) {
                    std::string dir = s.options.screenshotDir.empty()
                                          ? Files::Join(Files::PersistentDataPath(), "screenshots")
                                          : s.options.screenshotDir;
                    Files::CreateDirectories(dir);
                    // Two shots in one second (or under a fixed clock) each keep their file.
                    const std::string base = Files::Join(dir, "stride-" + Clock::TimestampForFileName());
                    std::string path = base + ".png";
                    for (int n = 2; Files::Exists(path); ++n) path = base + "-" + std::to_string(n) + ".png";
                    if (SaveScreenshot(path)) std::printf("stride: screenshot %s\n", path.c_str());
                }
                KeyCode key = MapKey(k);
                if (s.playerInput && key != KeyCode::None && !e.key.repeat) s.Key(key, true);
                break;
            }
            case SDL_KEYUP: {
                KeyCode key = MapKey(e.key.keysym.sym);
                if (s.playerInput && key != KeyCode::None) s.Key(key, false);
                break;
            }
            default: break;
        }
    }
    return !s.closed;
}

void DesktopApp::StepLogic(float dt) {
    if (s_->watcher) s_->watcher->BeforeStep();
    auto t0 = SteadyClock::now();
    Engine::Instance().Step(dt);
    s_->timing.logicMs = Ms(SteadyClock::now() - t0);
    if (s_->watcher) s_->watcher->AfterStep();
}

void DesktopApp::SetInputWatcher(InputWatcher* watcher) { s_->watcher = watcher; }
void DesktopApp::SetPointerDrawn(bool drawn) { s_->pointerDrawn = drawn; }

namespace {
// Where the game's pointer is, over everything: a ring, filled while pressed.
void DrawPointer(UiRenderer& ui) {
    Vector3 p = Input::mousePosition();
    Vector2 at{p.x, p.y};
    const bool held = Input::GetMouseButton(0);
    ui.Ring(at, 26, 6, Color::Hex(0x111111, 0.6f));
    ui.Ring(at, 24, held ? 24 : 4, held ? Color::Hex(0xFFB020, 0.85f) : Color::White());
}
}  // namespace

// Everything the window shows, into the back buffer: the 3D pass, the UI, the overlays. `gameDt` advances
// what the 3D pass animates itself; a capture passes 0 so that it draws the frame on screen again.
void DesktopApp::DrawLayers(float gameDt) {
    State& s = *s_;
    s.UpdateViewport();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    Graphics& g = *s.gfx;
    bool drew3d = g.scene.Render(s.viewport, gameDt);
    // Cleared after the 3D pass, and then only around the picture it copied in: a clear of the whole
    // window before it was a rasteriser pass of its own that every thread woke for. Nothing drawn into
    // the window tests depth.
    glClearColor(kLetterbox.r, kLetterbox.g, kLetterbox.b, 1);
    if (drew3d) ClearAround(s.viewport, s.drawableW, s.drawableH);
    else glClear(GL_COLOR_BUFFER_BIT);
    glViewport(s.viewport.x, s.viewport.y, s.viewport.width, s.viewport.height);
    g.ui.Begin({kDesignWidth, kDesignHeight});
    if (!drew3d) g.ui.Gradient(UiRenderer::RectQuad(0, 0, kDesignWidth, kDesignHeight), g.scene.skyTop(), g.scene.skyBottom());
    g.ui.DrawScene();
    g.overlay.Draw(g.ui);
    if (s.paused) DrawPauseVeil(g.ui);
    if (s.pointerDrawn) DrawPointer(g.ui);
    g.ui.Flush();
    if (s.options.simulateSafeArea) DrawSafeAreaMask(s.viewport, Canvas::safeArea());
}

void DesktopApp::DrawAndPresent(float dt, bool waitForGpu) {
    State& s = *s_;
    ShaderProgram::FlushWarnings();
    auto t0 = SteadyClock::now();
    if (s.firstFrame < 0) s.stepStart = t0;
    Graphics& g = *s.gfx;
    DrawLayers(std::clamp(dt, 0.0f, 0.1f) * Time::timeScale());
    s.timing.sceneDrawCalls = g.scene.stats().drawCalls;
    s.timing.sceneTriangles = g.scene.stats().triangles;
    s.timing.sceneVertices = g.scene.stats().vertices;
    if (waitForGpu) glFinish();
    s.timing.renderMs = Ms(SteadyClock::now() - t0);
    if (s.firstFrame < 0) s.startup.draw = s.Step();
    SDL_GL_SwapWindow(s.window);
    if (s.firstFrame < 0) {
        glFinish();
        s.startup.present = s.Step();
        s.firstFrame = SecondsSinceProcessStart();
        s.warmUp->Release();
    }
    for (AtlasCache* cache : {g.font.cache(), g.sprites.cache()})
        if (cache) cache->FrameDone();
}

Capture DesktopApp::CaptureWindow() {
    State& s = *s_;
    // Draw the current state again (without advancing anything) and read it back before it is shown.
    DrawLayers(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glFinish();
    Capture c;
    c.width = s.drawableW;
    c.height = s.drawableH;
    c.rgba = ReadFramebuffer(s.drawableW, s.drawableH);
    c.gameX = s.viewport.x;
    c.gameY = s.drawableH - s.viewport.y - s.viewport.height;
    c.gameWidth = s.viewport.width;
    c.gameHeight = s.viewport.height;
    return c;
}

bool DesktopApp::SaveScreenshot(const std::string& path) {
    Capture c = CaptureWindow();
    return WritePng(path, c.width, c.height, c.rgba);
}

void DesktopApp::PaceFrame(float dt) {
    State& s = *s_;
    auto due = s.lastPace + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(dt));
    auto now = SteadyClock::now();
    if (due > now) std::this_thread::sleep_until(due);
    // After a long stall, start pacing afresh rather than racing to catch up.
    s.lastPace = std::max(due, SteadyClock::now() - std::chrono::milliseconds(100));
}

void DesktopApp::SetFocused(bool focused) { s_->SetPaused(!focused); }

int DesktopApp::Run() {
    State& s = *s_;
    auto last = SteadyClock::now();
    double accumulator = 0;
    double gameSeconds = 0;
    bool shot = !s.options.screenshotPath.empty();
    while (true) {
        if (!PollEvents()) break;
        int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 30;
        float step = 1.0f / static_cast<float>(fps);
        auto now = SteadyClock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        float drawDt = static_cast<float>(std::min(real, 0.1));
        bool logicRuns = !s.paused || Application::runInBackground();
        if (s.options.fixedFrames) {
            StepLogic(step);
            gameSeconds += step;
            drawDt = step;
        } else if (logicRuns) {
            accumulator += std::min(real, 0.25);
            int steps = 0;
            while (accumulator >= step && steps < kMaxCatchUpSteps) {
                StepLogic(step);
                accumulator -= step;
                gameSeconds += step;
                ++steps;
            }
            if (steps == kMaxCatchUpSteps) accumulator = 0;
        }
        if (Application::quitRequested()) break;
        if (s.paused && !s.options.fixedFrames) {
            // In the background: keep the window alive without spinning.
            SDL_Delay(50);
            DrawAndPresent(0);
            continue;
        }
        DrawAndPresent(logicRuns ? drawDt : 0);
        if (shot && gameSeconds + 1e-4 >= s.options.screenshotAfter) {
            bool ok = SaveScreenshot(s.options.screenshotPath);
            s.Quit();
            return ok ? 0 : 1;
        }
    }
    s.Quit();
    return 0;
}

}  // namespace desktop
