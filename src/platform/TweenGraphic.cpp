// Tweens of widgets (colour and alpha of graphics and canvas groups) and of materials. A widget's tween ends
// with the widget, a material's with the material.
#include "platform/SceneData.h"
#include "platform/TweenCore.h"
#include "platform/UI.h"

namespace platform {

using tweening::MakeValue;
using tweening::OfObject;

namespace {

// Builds tweens that drive a widget's or material's colour, alpha or named float through a pair of
// get and set closures handed to MakeValue. The widget tweens capture a raw pointer and are tied
// by OfObject to the widget's game object. The material tweens capture a weak pointer, so a
// running tween does not keep its material alive, and AliveOf supplies the matching test of
// whether it still exists.
std::function<bool()> AliveOf(const std::shared_ptr<Material>& m) {
    std::weak_ptr<Material> w = m;
    return [w] { return !w.expired(); };
}

}  // namespace

namespace Tween {

// The type is spelled platform::Color because inside namespace Tween the plain name finds this
// function. The setter writes all four channels, so it also overwrites alpha that a Fade on the
// same graphic sets.
TweenHandle Color(Graphic& g, platform::Color end, float d) {
    Graphic* p = &g;
    return OfObject(MakeValue<platform::Color>([p] { return p->color; }, [p](platform::Color c) { p->color = c; }, end,
                                               d, p, &g),
                    g.gameObject());
}
TweenHandle Fade(Graphic& g, float alpha, float d) {
    Graphic* p = &g;
    return OfObject(MakeValue<float>([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, d, p, &g),
                    g.gameObject());
}
TweenHandle Fade(CanvasGroup& g, float alpha, float d) {
    CanvasGroup* p = &g;
    return OfObject(MakeValue<float>([p] { return p->alpha; }, [p](float a) { p->alpha = a; }, alpha, d, p, &g),
                    g.gameObject());
}
TweenHandle Color(std::shared_ptr<Material> m, platform::Color end, float d) {
    Material* p = m.get();
    std::weak_ptr<Material> w = m;
    // The material may go between two steps, so each call locks it afresh and falls back to a
    // default colour.
    return MakeValue<platform::Color>([w] { auto s = w.lock(); return s ? s->color : platform::Color{}; },
                                      [w](platform::Color c) { if (auto s = w.lock()) s->color = c; }, end, d, p,
                                      AliveOf(m));
}
TweenHandle Fade(std::shared_ptr<Material> m, float alpha, float d) {
    Material* p = m.get();
    std::weak_ptr<Material> w = m;
    return MakeValue<float>([w] { auto s = w.lock(); return s ? s->color.a : 0.0f; },
                            [w](float a) { if (auto s = w.lock()) s->color.a = a; }, alpha, d, p, AliveOf(m));
}
// The closures copy the property name, since they outlive the caller's string.
TweenHandle Float(std::shared_ptr<Material> m, const std::string& property, float end, float d) {
    Material* p = m.get();
    std::weak_ptr<Material> w = m;
    return MakeValue<float>([w, property] { auto s = w.lock(); return s ? s->GetFloat(property) : 0.0f; },
                            [w, property](float v) { if (auto s = w.lock()) s->SetFloat(property, v); }, end, d, p,
                            AliveOf(m));
}

}  // namespace Tween
}  // namespace platform
