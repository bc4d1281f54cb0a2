// Small OpenGL helpers shared by the passes: shader programs written once for GLSL 3.30 core and
// GLSL ES 3.00, vertex buffers that grow, and column-major matrices.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace desktop {

using platform::Color;
using platform::Vector3;

// Column-major 4x4, like the platform's Transform::WorldMatrix.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float* data() { return m.data(); }
    const float* data() const { return m.data(); }
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const;
    static Mat4 FromArray(const float a[16]);
    static Mat4 Translate(Vector3 t);
    static Mat4 Scale(Vector3 s);
    // Rotation about an axis through the origin, angle in radians.
    static Mat4 Rotate(Vector3 axis, float radians);
    // Euler degrees applied Z, then X, then Y (the platform's order).
    static Mat4 Euler(Vector3 degrees);
    // Left-handed view (x right, y up, z forward) into OpenGL clip space.
    static Mat4 LookTo(Vector3 eye, Vector3 forward, Vector3 up);
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 Ortho(float left, float right, float bottom, float top);
    // Full inverse (identity when singular).
    Mat4 Inverse() const;
    // Inverse-transpose of the upper 3x3 (normal matrix), returned in a 4x4.
    Mat4 NormalMatrix() const;
};

// A linked program. Sources are bodies without a #version line; Compile prepends the header for
// desktop GL or GLES, so every shader we write has to stay inside the common subset.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Compile(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name);
    void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
    void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
    void Set(const char* name, float x, float y) { glUniform2f(Uniform(name), x, y); }
    void Set(const char* name, Vector3 v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, Color c) { glUniform4f(Uniform(name), c.r, c.g, c.b, c.a); }
    void Set(const char* name, float x, float y, float z, float w) { glUniform4f(Uniform(name), x, y, z, w); }
    void Set(const char* name, const Mat4& m) { glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, m.data()); }
    GLuint id() const { return program_; }

    // The header put in front of every shader body ("#version 330 core" or "#version 300 es" + precision).
    static void SetGles(bool gles) { gles_ = gles; }
    static std::string Header(bool fragment);
    // Build failures are kept and handed to the engine log here, on the main thread: the window may be
    // opened while the game boots on another thread.
    static void FlushWarnings();
    // Another warning of the window's set-up for FlushWarnings to hand on.
    static void KeepWarning(std::string warning) { pendingWarnings_.push_back(std::move(warning)); }

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
    static inline bool gles_ = false;
    static inline std::vector<std::string> pendingWarnings_;
};

// Programs built the first time a frame needs them, which keeps them out of the start-up; a build that
// failed is not tried again every frame.
class BuildOnce {
public:
    template <class Build>
    bool Ensure(Build&& build) {
        if (!tried_) {
            tried_ = true;
            ready_ = build();
        }
        return ready_;
    }

private:
    bool tried_ = false, ready_ = false;
};

// Straight (non-premultiplied) sRGB colour to premultiplied.
inline Color Premultiplied(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

}  // namespace desktop
