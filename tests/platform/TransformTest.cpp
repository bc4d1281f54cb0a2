// World matrices: the shortcut for zero angles must give the very bits the trigonometric calls give, or a
// screenshot would move by a rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/Engine.h"

using namespace platform;

namespace {

// The local matrix as the calls give it, rotation applied Z, then X, then Y.
void Reference(const Transform& t, float m[16]) {
    const float k = 3.14159265358979f / 180.0f;
    const Vector3& e = t.localEulerAngles;
    float cx = std::cos(e.x * k), sx = std::sin(e.x * k);
    float cy = std::cos(e.y * k), sy = std::sin(e.y * k);
    float cz = std::cos(e.z * k), sz = std::sin(e.z * k);
    const Vector3& s = t.localScale;
    const float r[9] = {cy * cz + sy * sx * sz, cx * sz, -sy * cz + cy * sx * sz,
                        -cy * sz + sy * sx * cz, cx * cz, sy * sz + cy * sx * cz,
                        sy * cx, -sx, cy * cx};
    for (int c = 0; c < 3; ++c) {
        const float scale = c == 0 ? s.x : c == 1 ? s.y : s.z;
        for (int row = 0; row < 3; ++row) m[c * 4 + row] = r[c * 3 + row] * scale;
        m[c * 4 + 3] = 0;
    }
    m[12] = t.localPosition.x;
    m[13] = t.localPosition.y;
    m[14] = t.localPosition.z;
    m[15] = 1;
}

TEST(Transforms, ZeroAnglesGiveTheMatrixTheCallsGive) {
    Engine::Instance().Reset();
    GameObject* o = GameObject::Create("o");
    Transform& t = o->transform;
    t.localPosition = {1.5f, -2, 0.25f};
    t.localScale = {2, -1, 0.5f};
    const Vector3 angles[] = {{0, 0, 0}, {-0.0f, 0, 0}, {0, -0.0f, 0}, {0, 0, -0.0f}, {-0.0f, -0.0f, -0.0f},
                              {12.5f, 0, 0}, {0, 180, -0.0f}, {-30, 0, 90}, {1e-30f, 0, 0}, {7, 13, 29}};
    for (const Vector3& a : angles) {
        SCOPED_TRACE(::testing::Message() << a.x << ", " << a.y << ", " << a.z);
        t.localEulerAngles = a;
        float got[16], want[16];
        t.WorldMatrix(got);
        Reference(t, want);
        EXPECT_EQ(std::memcmp(got, want, sizeof got), 0);
    }
    Engine::Instance().Reset();
}

}  // namespace
