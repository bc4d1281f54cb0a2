/*
 * Builds the UI pieces that scenes are assembled from and keeps a canvas's children in layer
 * order. Images, panels, buttons, sliders and toggles all start from MakeImage, so they share
 * Place's centre anchoring. Layering joins a tag on the widget, a keeper on the canvas and one
 * shared change counter: SetUiLayer writes the tag and bumps the counter, and the keeper sorts
 * again when the counter or its children have changed. A canvas gets its keeper from SortUiLayers;
 * until then tags do not affect its order.
 */
#include "content/Widgets.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace content {

using namespace platform;

void Place(GameObject* ui, Vector2 position, Vector2 size, Vector2 anchor) {
    ui->transform.isRect = true;
    // With both anchors on one point the rectangle does not grow with the parent, so sizeDelta is
    // the size itself.
    ui->transform.rect.anchorMin = anchor;
    ui->transform.rect.anchorMax = anchor;
    ui->transform.rect.sizeDelta = size;
    ui->transform.localPosition = {position.x, position.y, 0};
}

void Stretch(GameObject* ui, float inset) {
    ui->transform.isRect = true;
    ui->transform.rect.anchorMin = {0, 0};
    ui->transform.rect.anchorMax = {1, 1};
    // With the anchors on opposite corners, sizeDelta is added to the parent's size: an inset of 4
    // gives -8, which is 4 units off each side.
    ui->transform.rect.sizeDelta = {-2 * inset, -2 * inset};
    ui->transform.localPosition = {0, 0, 0};
}

namespace {

class UiLayerTag : public Component {
public:
    UiLayer layer = UiLayer::Hud;
};

// Bumped whenever a widget's layer is set, so a canvas whose children are as it left them need not sort.
unsigned gLayerChanges = 0;

UiLayer LayerOf(const Transform* t) {
    auto* tag = t->gameObject().GetComponent<UiLayerTag>();
    return tag ? tag->layer : UiLayer::Hud;
}

// Keeps the canvas's children in layer order; a widget made at run time (a notice, a hint) finds its place
// in the next frame's sort, before anything is drawn.
class UiLayerKeeper : public Component {
public:
    // Two checks avoid needless work. The hierarchy version is cheap to compare but also moves for
    // changes elsewhere, so when it differs the child list itself is compared before sorting.
    void Sort() {
        // Every change to a list of children counts in the engine's hierarchy version: while it and the
        // layers stand still, the children are as the last sort left them, without comparing the lists.
        const std::uint64_t hierarchy = Engine::Instance().hierarchyVersion();
        if (hierarchyKnown_ && hierarchy == hierarchySeen_ && layerChanges_ == gLayerChanges) return;
        hierarchyKnown_ = true;
        // Taken before the sort, so the sort's own moves leave this value behind. The next call
        // then gets past the first check, finds the list equal to sorted_ and stops there with the
        // new version recorded.
        hierarchySeen_ = hierarchy;
        const std::vector<Transform*>& children = transform().children();
        if (children == sorted_ && layerChanges_ == gLayerChanges) return;
        std::vector<std::pair<UiLayer, Transform*>> keyed;
        keyed.reserve(children.size());
        for (Transform* child : children) keyed.emplace_back(LayerOf(child), child);
        // Stability matters: widgets of one layer keep their relative order. Hud A, Panel B, Hud C
        // becomes A, C, B.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        bool moved = false;
        for (std::size_t i = 0; i < keyed.size(); ++i) moved = moved || keyed[i].second != children[i];
        // Indices are filled from 0 upwards, so a later move does not disturb the places already
        // settled. The loop reads keyed, a copy, because children changes under it.
        if (moved)
            for (std::size_t i = 0; i < keyed.size(); ++i) keyed[i].second->SetSiblingIndex(static_cast<int>(i));
        sorted_ = transform().children();
        layerChanges_ = gLayerChanges;
    }

protected:
    void LateUpdate() override { Sort(); }

private:
    std::vector<Transform*> sorted_;  // the children as the last sort left them
    unsigned layerChanges_ = 0;
    std::uint64_t hierarchySeen_ = 0;  // the hierarchy version of the last look
    // Without this flag, a first call could take the initial zeros for a real match and skip the
    // sort.
    bool hierarchyKnown_ = false;
};

}  // namespace

Image* AddBackdrop(Transform* panel, bool catchesPointer) {
    GameObject* o = GameObject::CreateUI(panel->gameObject().name + "Backdrop", panel);
    Stretch(o);
    auto* img = o->AddComponent<Image>();
    img->color = palette::kBackdrop;
    img->sprite.name = "backdrop";
    img->raycastTarget = catchesPointer;
    return img;
}

// Calling it again moves the widget to another layer through the same tag. Nothing is reordered
// here; that waits for the keeper's next Sort. The counter is shared, so keepers on other canvases
// look again too.
void SetUiLayer(GameObject* widget, UiLayer layer) {
    auto* tag = widget->GetComponent<UiLayerTag>();
    if (!tag) tag = widget->AddComponent<UiLayerTag>();
    tag->layer = layer;
    ++gLayerChanges;
}

void SortUiLayers(Transform* canvas) {
    auto* keeper = canvas->gameObject().GetComponent<UiLayerKeeper>();
    if (!keeper) keeper = canvas->gameObject().AddComponent<UiLayerKeeper>();
    keeper->Sort();
}

GameObject* MiddleBand(Transform* canvas) {
    if (Transform* t = canvas->Find("hudMiddleBand")) return &t->gameObject();
    GameObject* band = GameObject::CreateUI("hudMiddleBand", canvas);
    Stretch(band);
    // Top widgets take 376 units and lower ones 500, so the band is 876 shorter than its parent
    // and its centre sits (500 - 376) / 2 = 62 above the middle. On a 1280-unit canvas that is 404
    // units, from 500 to 904 above the foot.
    band->transform.rect.sizeDelta = {0, -(hud::kTopWidgetsEnd + hud::kLowerWidgetsStart)};
    band->transform.localPosition = {0, (hud::kLowerWidgetsStart - hud::kTopWidgetsEnd) * 0.5f, 0};
    return band;
}

float MiddleBandHeight(Transform* canvas) {
    auto* c = canvas->gameObject().GetComponent<Canvas>();
    // Dividing by the content scale turns the layout height into design units. Without a Canvas
    // the 1280 design height is used, giving 404; a canvas shorter than 876 gives 0, not a
    // negative height.
    float height = c ? c->LayoutRect().height / c->ContentScale() : 1280;
    return std::max(0.0f, height - hud::kTopWidgetsEnd - hud::kLowerWidgetsStart);
}

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::Create(name);
    o->transform.isRect = true;
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

Image* MakeImage(Transform* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
                 const std::string& sprite, float cornerRadius) {
    GameObject* o = GameObject::CreateUI(name, parent);
    Place(o, position, size);
    auto* img = o->AddComponent<Image>();
    img->color = color;
    img->sprite.name = sprite;
    img->cornerRadius = cornerRadius;
    return img;
}

Image* MakePanel(Transform* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
                 float cornerRadius) {
    Image* img = MakeImage(parent, name, position, size, color, "panel", cornerRadius);
    img->lipColor = palette::kShadow;
    img->lipHeight = 8;
    return img;
}

// The outline is dropped when red, green and blue sum to less than 1.2: kTextDark comes to about
// 0.45 and loses it, white comes to 3 and keeps it.
Text* MakeText(Transform* parent, const std::string& name, Vector2 position, Vector2 size, const std::string& text,
               float fontSize, Color color, TextAnchor alignment, bool bold) {
    GameObject* o = GameObject::CreateUI(name, parent);
    Place(o, position, size);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->bold = bold;
    // Dark labels on light cards need no outline.
    if (color.r + color.g + color.b < 1.2f) t->outlineWidth = 0;
    return t;
}

// Can be called again to restyle a button, but it recolours the face and lip alone; the label
// keeps the colour MakeButton chose. A button without an Image is left as it is.
void ApplyButtonStyle(Button* button, ButtonStyle style) {
    auto* img = button->gameObject().GetComponent<Image>();
    if (!img) return;
    Color face = palette::kPrimary, lip = palette::kPrimaryLip;
    switch (style) {
        case ButtonStyle::Primary: break;
        case ButtonStyle::Secondary: face = palette::kSecondary; lip = palette::kSecondaryLip; break;
        case ButtonStyle::AdOffer: face = palette::kAdOffer; lip = palette::kAdOfferLip; break;
        case ButtonStyle::Locked: face = palette::kLocked; lip = palette::kLockedLip; break;
        case ButtonStyle::Plain: face = Color::White(); lip = palette::kLocked; break;
        case ButtonStyle::Link: face = Color(1, 1, 1, 0); lip = Color::Clear(); break;
    }
    img->color = face;
    img->lipColor = lip;
    img->lipHeight = style == ButtonStyle::Link ? 0 : 6;
}

Button* MakeButton(Transform* parent, const std::string& name, Vector2 position, Vector2 size, const std::string& label,
                   ButtonStyle style, float fontSize) {
    // The corner radius is 30% of the height up to 28: a 60-unit button gets 18, a 110-unit one is
    // capped at 28.
    Image* img = MakeImage(parent, name, position, size, Color::White(), "button", std::min(size.y * 0.3f, 28.0f));
    auto* b = img->gameObject().AddComponent<Button>();
    b->targetGraphic = img;
    ApplyButtonStyle(b, style);
    if (!label.empty()) {
        Color textColor = style == ButtonStyle::Plain ? palette::kTextDark : palette::kTextLight;
        if (style == ButtonStyle::Link) textColor = Color(1, 1, 1, 0.9f);
        Text* t = MakeText(&img->transform(), name + "Text", {0, 3}, {size.x - 16, size.y - 8}, label, fontSize,
                           textColor);
        (void)t;
    }
    return b;
}

Slider* MakeSlider(Transform* parent, const std::string& name, Vector2 position, Vector2 size, Color fill,
                   bool vertical, float minValue, float maxValue) {
    Image* track = MakeImage(parent, name, position, size, palette::kTrack, "track", std::min(size.x, size.y) * 0.5f);
    track->lipColor = Color::White();
    track->lipHeight = 0;
    auto* s = track->gameObject().AddComponent<Slider>();
    s->interactable = false;
    s->vertical = vertical;
    s->minValue = minValue;
    s->maxValue = maxValue;
    GameObject* area = GameObject::CreateUI(name + "FillArea", &track->transform());
    Stretch(area, 4);
    GameObject* fillObject = GameObject::CreateUI(name + "Fill", &area->transform);
    auto* fillImage = fillObject->AddComponent<Image>();
    fillImage->color = fill;
    // The track's radius less the 4-unit inset, so both curves share a centre. An 18-unit bar has
    // a radius of 9 and its fill 5; the shorter side must exceed 8 for the fill to have room.
    fillImage->cornerRadius = std::min(size.x, size.y) * 0.5f - 4;
    fillImage->raycastTarget = false;
    s->fillImage = fillImage;
    // Set after the range and fill image, and without notifying listeners. A new slider is
    // therefore full until its caller sets another value.
    s->SetValueWithoutNotify(maxValue);
    return s;
}

Toggle* MakeToggle(Transform* parent, const std::string& name, Vector2 position, Vector2 size, bool isOn) {
    Image* track = MakeImage(parent, name, position, size, palette::kLocked, "button", size.y * 0.5f);
    auto* t = track->gameObject().AddComponent<Toggle>();
    t->targetGraphic = track;
    Image* on = MakeImage(&track->transform(), name + "On", {0, 0}, size, palette::kSecondary, "button", size.y * 0.5f);
    on->raycastTarget = false;
    // The knob is a child of the "on" image, so it shows and hides with it. For a 100 by 50 switch
    // it is 42 wide and centred at x = 25, which leaves 4 units to the right edge.
    MakeImage(&on->transform(), name + "Knob", {size.x * 0.5f - size.y * 0.5f, 0}, {size.y - 8, size.y - 8},
              Color::White(), "circle", (size.y - 8) * 0.5f)
        ->raycastTarget = false;
    t->graphic = on;
    t->SetIsOnWithoutNotify(isOn);
    return t;
}

}  // namespace content
