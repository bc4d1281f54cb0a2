// Tweens of transforms: moves, rotations, scales, shakes and punches. Each ends with the transform's object.
#include <cmath>

#include "platform/Random.h"
#include "platform/TweenCore.h"

namespace platform {

using tweening::MakeValue;
using tweening::OfObject;
using tweening::Register;

namespace {

// Makes tweens that move, turn and scale a transform, and shakes and punches that disturb it and
// bring it back. The plain ones hand get and set closures to MakeValue, through OwnFields when
// they touch only the transform's local fields. Shakes and punches go through MakeOffset instead,
// whose tweener captures a start value, builds a list of offsets and walks along them to zero. All
// of them are tied to the transform's game object.
constexpr float kPi = 3.14159265358979f;

// A shake or punch: an offset that moves through points and ends at zero, added to the start value.
struct OffsetTweener : TweenCore {
    std::function<Vector3()> get;
    std::function<void(Vector3)> set;
    // Offsets are added to this captured value, not to the current one, so they do not pile up
    // from step to step.
    Vector3 start;
    std::vector<Vector3> points;  // offsets; the last one is zero
    std::function<std::vector<Vector3>()> makePoints;
    void Capture() override {
        start = get();
        // The points are made at capture, not when the tween is created, so each capture of a
        // shake draws new random ones.
        points = makePoints();
    }
    void Apply(float e, int) override {
        if (points.empty()) return;
        // Splits progress evenly over the points. With 4 points and e 0.6, f is 2.4, so the offset
        // is 0.4 of the way from points[1] to points[2].
        float f = e * static_cast<float>(points.size());
        // At e 1, f equals the number of points, so the index is held at the last one.
        int i = std::min(static_cast<int>(f), static_cast<int>(points.size()) - 1);
        float frac = f - static_cast<float>(i);
        // The first stretch leaves from no offset, so the motion begins at the start value without
        // a jump.
        Vector3 from = i == 0 ? Vector3{} : points[i - 1];
        // At the end the last point is taken as it is. It is zero, so the value lands exactly on
        // start, free of rounding.
        Vector3 off = e >= 1 ? points.back() : Lerp(from, points[i], std::clamp(frac, 0.0f, 1.0f));
        set(start + off);
    }
};

TweenHandle MakeOffset(Transform& t, std::function<Vector3()> get, std::function<void(Vector3)> set, float duration,
                       std::function<std::vector<Vector3>()> makePoints) {
    auto core = std::make_shared<OffsetTweener>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->makePoints = std::move(makePoints);
    core->duration = std::max(0.0f, duration);
    // Linear gives each point an equal share of the duration; the decay is already in the points.
    core->ease = Ease::Linear;
    core->target = &t;
    core->Link(&t.gameObject());
    core->host = &t.gameObject();
    core->restable = true;
    return Register(core);
}

std::vector<Vector3> ShakePoints(const ShakeParams& p) {
    // Vibrato is points per second: 10 over 0.5 seconds gives 5 points, four offsets and the
    // closing zero. The minimum of 2 leaves at least one real offset in a very short shake.
    int n = std::max(2, static_cast<int>(static_cast<float>(p.vibrato) * p.duration));
    // A zero vector means no strength per axis was given, so the single strength serves all three.
    Vector3 s = p.strengthVector == Vector3{} ? Vector3{p.strength, p.strength, p.strength} : p.strengthVector;
    std::vector<Vector3> pts;
    pts.reserve(n);
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < n - 1; ++i) {
        // With 5 points the four offsets are scaled by 1, 0.8, 0.6 and 0.4.
        float fade = p.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
        // Each step turns away from the last by up to `randomness` degrees, like a rattle.
        angle += 180.0f + Random::Range(-p.randomness, p.randomness);
        float a = angle * kPi / 180.0f;
        // Dividing by 360 instead of 180 halves the angle while turning it into radians: a
        // randomness of 90 tilts the direction by at most 45 degrees out of the xy plane.
        float elev = Random::Range(-p.randomness, p.randomness) * kPi / 360.0f;
        // A direction of length 1, so the strength alone sets the size on each axis.
        Vector3 dir{std::cos(a) * std::cos(elev), std::sin(a) * std::cos(elev), std::sin(elev)};
        pts.push_back({dir.x * s.x * fade, dir.y * s.y * fade, dir.z * s.z * fade});
    }
    pts.push_back({});
    return pts;
}

std::vector<Vector3> PunchPoints(Vector3 punch, float duration, int vibrato, float elasticity) {
    // Durations under 0.1 count as 0.1 here, for the number of points only.
    int n = std::max(2, static_cast<int>(static_cast<float>(vibrato) * std::max(duration, 0.1f)));
    std::vector<Vector3> pts;
    for (int i = 0; i < n - 1; ++i) {
        float decay = 1.0f - static_cast<float>(i) / static_cast<float>(n);
        // Even points go the full way along the punch, odd ones swing back by the elasticity. With
        // 5 points and elasticity 0.5 the factors are 1, -0.4, 0.6, -0.2 and then zero. Elasticity
        // 0 returns to rest without swinging past it.
        float sign = (i % 2 == 0) ? 1.0f : -Clamp01(elasticity);
        pts.push_back(punch * (decay * sign));
    }
    pts.push_back({});
    return pts;
}

// A tween of the transform's own local fields: world moves also read the parents, so they are not of this kind.
template <class T>
TweenHandle OwnFields(Transform& t, std::function<T()> get, std::function<void(T)> set, T end, float d) {
    return OfObject(MakeValue<T>(std::move(get), std::move(set), end, d, &t, &t.gameObject()), t.gameObject());
}

}  // namespace

namespace Tween {

TweenHandle Move(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    return OfObject(MakeValue<Vector3>([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, d, p,
                              &t.gameObject()),
                    t.gameObject(), /*ownFields*/ false);
}
TweenHandle MoveY(Transform& t, float y, float d) {
    Transform* p = &t;
    return OfObject(MakeValue<float>([p] { return p->position().y; },
                            [p](float v) {
                                // Reads the whole position again at each step, so changes made to
                                // x and z in the meantime are kept.
                                Vector3 w = p->position();
                                w.y = v;
                                p->SetPosition(w);
                            },
                            y, d, p, &t.gameObject()),
                    t.gameObject(), /*ownFields*/ false);
}
TweenHandle LocalMove(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    return OwnFields<Vector3>(t, [p] { return p->localPosition; }, [p](Vector3 v) { p->localPosition = v; }, end, d);
}
// Writes one axis only, so tweens of different axes can run on the same transform together;
// LocalMove would overwrite all three.
TweenHandle LocalMoveX(Transform& t, float x, float d) {
    Transform* p = &t;
    return OwnFields<float>(t, [p] { return p->localPosition.x; }, [p](float v) { p->localPosition.x = v; }, x, d);
}
TweenHandle LocalMoveY(Transform& t, float y, float d) {
    Transform* p = &t;
    return OwnFields<float>(t, [p] { return p->localPosition.y; }, [p](float v) { p->localPosition.y = v; }, y, d);
}
TweenHandle LocalMoveZ(Transform& t, float z, float d) {
    Transform* p = &t;
    return OwnFields<float>(t, [p] { return p->localPosition.z; }, [p](float v) { p->localPosition.z = v; }, z, d);
}
// The angles are treated as plain numbers, with no search for the shorter way round: going from
// 350 to 10 is a change of -340 degrees, not 20.
TweenHandle Rotate(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    return OwnFields<Vector3>(t, [p] { return p->localEulerAngles; }, [p](Vector3 v) { p->localEulerAngles = v; }, end,
                              d);
}
TweenHandle Scale(Transform& t, float end, float d) { return Scale(t, Vector3{end, end, end}, d); }
TweenHandle Scale(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    return OwnFields<Vector3>(t, [p] { return p->localScale; }, [p](Vector3 v) { p->localScale = v; }, end, d);
}

TweenHandle ShakePosition(Transform& t, ShakeParams sp) {
    Transform* p = &t;
    // Works on the local position, so the object still follows its parent while it shakes. The
    // parameters are copied into the closure because it runs after this call has returned.
    return MakeOffset(t, [p] { return p->localPosition; }, [p](Vector3 v) { p->localPosition = v; }, sp.duration,
                      [sp] { return ShakePoints(sp); });
}
TweenHandle ShakeRotation(Transform& t, ShakeParams sp) {
    Transform* p = &t;
    // The offsets are added to Euler angles, so the strength is in degrees here.
    return MakeOffset(t, [p] { return p->localEulerAngles; }, [p](Vector3 v) { p->localEulerAngles = v; },
                      sp.duration, [sp] { return ShakePoints(sp); });
}
TweenHandle ShakeScale(Transform& t, ShakeParams sp) {
    Transform* p = &t;
    // The offset is added to the scale, not multiplied: a start of 1 and an offset of 0.2 give
    // 1.2, whatever the object's size.
    return MakeOffset(t, [p] { return p->localScale; }, [p](Vector3 v) { p->localScale = v; }, sp.duration,
                      [sp] { return ShakePoints(sp); });
}
TweenHandle PunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    Transform* p = &t;
    // The duration goes in twice: to time the tween, and to set how many swings PunchPoints makes.
    return MakeOffset(t, [p] { return p->localPosition; }, [p](Vector3 v) { p->localPosition = v; }, d,
                      [=] { return PunchPoints(punch, d, vibrato, elasticity); });
}
TweenHandle PunchRotation(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    Transform* p = &t;
    return MakeOffset(t, [p] { return p->localEulerAngles; }, [p](Vector3 v) { p->localEulerAngles = v; }, d,
                      [=] { return PunchPoints(punch, d, vibrato, elasticity); });
}
TweenHandle PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    Transform* p = &t;
    return MakeOffset(t, [p] { return p->localScale; }, [p](Vector3 v) { p->localScale = v; }, d,
                      [=] { return PunchPoints(punch, d, vibrato, elasticity); });
}

}  // namespace Tween
}  // namespace platform
