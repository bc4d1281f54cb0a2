// UI widgets: canvases, images, text labels, buttons, toggles, sliders, canvas groups, and the event
// system that hit-tests the pointer against them in draw order.
//
// Draw order: canvases by sortingOrder (then creation), inside a canvas depth first in sibling order;
// later draws on top. Hit testing walks the same order backwards and takes the first raycast target.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Engine.h"
#include "platform/Object.h"

namespace platform {

// A picture by name; the backend draws sprites of these names (made in code).
struct Sprite {
    std::string name;
    bool operator==(const Sprite&) const = default;
    bool empty() const { return name.empty(); }
};

// The border of the screen the UI keeps clear (a notch, rounded corners, a home bar), in design units from
// each edge. The platform sets it; every canvas lays out inside it unless it covers the screen on purpose.
struct SafeAreaInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
};

class Canvas : public Component {
public:
    static constexpr Engine::ListedKind kListedKind = Engine::ListedKind::Canvas;
    int sortingOrder = 0;        // higher draws on top
    Vector2 referenceSize{720, 1280};
    bool ignoreSafeArea = false; // full-screen covers (the scene transition) reach under the notch too

    Canvas() { shapesDrawOrder_ = true; }  // even disabled: it makes the canvases below it nested ones

    // Negative or non-finite insets count as none; a canvas keeps at least a tenth of its size each way.
    static void SetSafeArea(SafeAreaInsets insets);
    static SafeAreaInsets safeArea();
    // The rectangle of the screen the canvas's children show in: the reference size less the safe area.
    Rect LayoutRect() const;
    // A safe area narrower than the reference width shrinks the whole UI to fit across it (rows of buttons
    // laid out for 720 units then still fit side by side); the children lay out in LayoutRect() / scale,
    // drawn scaled by it about the rectangle's lower left corner. 1 when the width is whole.
    float ContentScale() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Fades and blocks a whole subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1;             // multiplies the subtree's alpha
    bool interactable = true;    // false: buttons below do not react
    bool blocksRaycasts = true;  // false: the subtree is invisible to the pointer

    CanvasGroup() { shapesDrawOrder_ = true; }
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    float EffectiveAlpha() const;  // colour alpha times every CanvasGroup above

    Graphic() { shapesDrawOrder_ = true; }
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    Sprite sprite;                  // empty: a plain rectangle of `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;             // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left
    float fillAmount = 1;           // 0..1, used when type is Filled
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0;         // design units; rounded rectangles for code-drawn panels and buttons
    Color lipColor = Color::Clear();  // darker bottom edge of chunky buttons (alpha 0: none)
    float lipHeight = 0;
    // A running boost keeps its button out of reach but must still read as on, not as locked.
    bool greyWhenDisabled = true;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 32;            // design units
    bool bold = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color outlineColor = Color(0, 0, 0, 0.55f);
    float outlineWidth = 2;         // 0: none
    bool bestFit = true;            // shrink to fit the rectangle
};

enum class SelectableState { Normal, Pressed, Disabled };

class Selectable : public Component {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // defaults to the Graphic on the same object
    bool IsInteractable() const;       // own flag and every CanvasGroup above
    SelectableState state() const;
    bool pressed = false;              // the pointer went down on it and is still held
};

// Listeners that act for a component or object are added with their owner and do nothing once it is gone:
//   button->AddListener(ui, &UIManager::SettingsButton);
//   button->AddListener(panel, [panel] { panel->Close(); });
class Button : public Selectable {
public:
    // Click handlers, called in the order added.
    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    template <class C, class M>
        requires std::is_base_of_v<Component, C> && std::is_base_of_v<M, C>
    void AddListener(C* owner, void (M::*method)()) {
        AddListener(Owner(owner), [owner, method] { (owner->*method)(); });
    }
    template <class F>
        requires std::is_invocable_v<F&>
    void AddListener(Owner owner, F fn) {
        onClick.push_back([owner = std::move(owner), fn = std::move(fn)]() mutable {
            if (owner.Alive()) fn();
        });
    }
    void RemoveAllListeners() { onClick.clear(); }
    void Click();  // what a press-and-release on it does (respects interactable)
    std::vector<std::function<void()>> onClick;
};

class Toggle : public Selectable {
public:
    bool isOn = true;
    Graphic* graphic = nullptr;  // the check mark, shown while on
    void SetIsOn(bool value);    // calls the listeners when the value changes
    void SetIsOnWithoutNotify(bool value);
    void AddListener(std::function<void(bool)> fn) { onValueChanged.push_back(std::move(fn)); }
    void AddListener(Owner owner, std::function<void(bool)> fn) {
        onValueChanged.push_back([owner = std::move(owner), fn = std::move(fn)](bool on) {
            if (owner.Alive()) fn(on);
        });
    }
    std::vector<std::function<void(bool)>> onValueChanged;
    void Click();
};

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Image* fillImage = nullptr;      // the fill; its rectangle is stretched from the left to the value
    Transform* handle = nullptr;     // optional knob
    bool vertical = false;           // fills bottom to top instead of left to right
    float value() const { return value_; }
    void SetValue(float v);          // clamps, moves the fill, calls the listeners when changed
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void AddListener(std::function<void(float)> fn) { onValueChanged.push_back(std::move(fn)); }
    void AddListener(Owner owner, std::function<void(float)> fn) {
        onValueChanged.push_back([owner = std::move(owner), fn = std::move(fn)](float v) {
            if (owner.Alive()) fn(v);
        });
    }
    std::vector<std::function<void(float)>> onValueChanged;

private:
    void ApplyFill();
    float value_ = 0;
};

// Rectangles of UI elements in canvas units, as drawn.
Rect WorldRect(const Transform& t);
// The four corners (bottom-left, bottom-right, top-right, top-left) with rotation and scale applied.
void WorldCorners(const Transform& t, Vector2 out[4]);

// The pointer's view of the UI: press, release, click.
class EventSystem {
public:
    // Topmost raycast-target graphic under `point` (canvas units), or nullptr.
    static Graphic* Raycast(Vector2 point);
    static bool IsPointerOverUI();  // at the current pointer position
    // UI objects in draw order (for renderers and tests).
    static std::vector<GameObject*> DrawOrder();
    // Engine: react to this frame's pointer press/release.
    static void Process();
    static void Reset();
};

}  // namespace platform
