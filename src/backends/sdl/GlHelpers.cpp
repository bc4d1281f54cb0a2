/*
 * Supplies the matrix arithmetic and the shader building behind the drawing passes. The simple
 * matrix factories start from the identity that a default Mat4 holds and overwrite the cells they
 * need; products read right to left, so the rightmost factor reaches a point first. Compile puts a
 * header before each shader body, builds both stages and links them, after which Uniform finds the
 * locations the Set calls write to. Build errors go to stderr at once and also into a static list
 * shared by the programs, which FlushWarnings later empties into the log.
 */
#include "backends/sdl/GlHelpers.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/Log.h"

namespace desktop {

// Cell (row, c) is this matrix's row times column c of o, so A * B applied to a point runs B
// first. The sum goes into a separate r, which keeps both operands intact even for a * a.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

// Takes w as 1 and ignores the bottom row, without a divide by w. That is enough for affine
// matrices, but a point sent through a Perspective matrix comes out undivided.
Vector3 Mat4::TransformPoint(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Skips column 3, so translation has no effect; scale still changes the length of the result.
Vector3 Mat4::TransformDirection(Vector3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Mat4 Mat4::FromArray(const float a[16]) {
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = a[i];
    return r;
}

Mat4 Mat4::Translate(Vector3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Scale(Vector3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Rodrigues' rotation formula; the axis may have any length except zero. For axis y and a quarter
// turn, c = 0, s = 1 and t = 1, so r(0, 2) = 1 and r(2, 0) = -1: +z is carried onto +x.
Mat4 Mat4::Rotate(Vector3 axis, float a) {
    Vector3 n = platform::Normalized(axis);
    float c = std::cos(a), s = std::sin(a), t = 1 - c;
    Mat4 r;
    r(0, 0) = t * n.x * n.x + c;
    r(0, 1) = t * n.x * n.y - s * n.z;
    r(0, 2) = t * n.x * n.z + s * n.y;
    r(1, 0) = t * n.x * n.y + s * n.z;
    r(1, 1) = t * n.y * n.y + c;
    r(1, 2) = t * n.y * n.z - s * n.x;
    r(2, 0) = t * n.x * n.z - s * n.y;
    r(2, 1) = t * n.y * n.z + s * n.x;
    r(2, 2) = t * n.z * n.z + c;
    return r;
}

Mat4 Mat4::Euler(Vector3 d) {
    constexpr float k = 3.14159265358979f / 180.0f;
    return Rotate({0, 1, 0}, d.y * k) * Rotate({1, 0, 0}, d.x * k) * Rotate({0, 0, 1}, d.z * k);
}

// The rows are the camera's right, up and forward axes, and column 3 holds the eye's negated
// projection on each, so the eye maps to the origin. Up is rebuilt from f and r, so the given one
// need not be perpendicular to forward.
Mat4 Mat4::LookTo(Vector3 eye, Vector3 forward, Vector3 up) {
    Vector3 f = platform::Normalized(forward);
    Vector3 r = platform::Normalized(platform::Cross(up, f));
    // When forward is parallel to up their cross product vanishes and leaves no right vector, so
    // world z stands in for up. Looking straight down with up = y, this gives right = +x and up =
    // +z.
    if (r.Length() < 0.5f) r = platform::Normalized(platform::Cross(Vector3{0, 0, 1}, f));
    Vector3 u = platform::Cross(f, r);
    Mat4 v;
    v(0, 0) = r.x; v(0, 1) = r.y; v(0, 2) = r.z; v(0, 3) = -platform::Dot(r, eye);
    v(1, 0) = u.x; v(1, 1) = u.y; v(1, 2) = u.z; v(1, 3) = -platform::Dot(u, eye);
    v(2, 0) = f.x; v(2, 1) = f.y; v(2, 2) = f.z; v(2, 3) = -platform::Dot(f, eye);
    return v;
}

// Dividing by 360 halves the angle while turning it into radians, so 90 degrees gives t = 1. After
// the divide by w = z, a point at z = n lands on -1 and one at z = f on +1; n and f must differ.
Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovY * 3.14159265358979f / 360.0f);
    Mat4 p;
    // Clears the default identity; otherwise cell (3, 3) would stay 1 and w would be z + 1.
    p.m = {};
    p(0, 0) = t / aspect;
    p(1, 1) = t;
    p(2, 2) = (f + n) / (f - n);
    p(2, 3) = -2 * f * n / (f - n);
    p(3, 2) = 1;  // view-space z points into the screen
    return p;
}

// Maps l..r and b..t onto -1..1: with l = 0 and r = 800, x = 0 gives -1 and x = 800 gives 1.
// Passing b greater than t flips y. There is no depth range: z is just negated, so it has to lie
// within -1..1 already.
Mat4 Mat4::Ortho(float l, float r, float b, float t) {
    Mat4 p;
    p(0, 0) = 2 / (r - l);
    p(1, 1) = 2 / (t - b);
    p(2, 2) = -1;
    p(0, 3) = -(r + l) / (r - l);
    p(1, 3) = -(t + b) / (t - b);
    return p;
}

// Builds the adjugate from cofactors and divides it by the determinant, which reuses four of those
// cofactors. The bottom row is included, so projection matrices invert too.
Mat4 Mat4::Inverse() const {
    const float* m = data();
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // The caller gets no other sign of a singular matrix than this identity.
    if (std::fabs(det) < 1e-20f) return Mat4{};
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// Keeps normals perpendicular to a surface under uneven scale: a scale of (2, 1, 1) gives (0.5, 1,
// 1) on the diagonal. Lengths are not preserved, so transformed normals need normalising again.
// Translation is left at zero, and a near-zero determinant yields the identity.
Mat4 Mat4::NormalMatrix() const {
    const Mat4& a = *this;
    float det = a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
                a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
    Mat4 r;
    if (std::fabs(det) < 1e-12f) return r;
    float id = 1.0f / det;
    // Cofactor matrix / det = inverse transpose.
    r(0, 0) = (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) * id;
    r(0, 1) = -(a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) * id;
    r(0, 2) = (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0)) * id;
    r(1, 0) = -(a(0, 1) * a(2, 2) - a(0, 2) * a(2, 1)) * id;
    r(1, 1) = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * id;
    r(1, 2) = -(a(0, 0) * a(2, 1) - a(0, 1) * a(2, 0)) * id;
    r(2, 0) = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * id;
    r(2, 1) = -(a(0, 0) * a(1, 2) - a(0, 2) * a(1, 0)) * id;
    r(2, 2) = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * id;
    return r;
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

// The version directive must come first in the source, so bodies are appended to this text. GLSL
// ES has no default float precision in fragment shaders, hence the precision lines. SetGles has to
// be called before the first Compile to have effect.
std::string ShaderProgram::Header(bool fragment) {
    if (!gles_) return "#version 330 core\n";
    return fragment ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                    : "#version 300 es\nprecision highp float;\n";
}

namespace {
// Returns the shader object, or 0 after recording the driver's log and deleting the failed object.
GLuint CompileStage(GLenum stage, std::string_view name, const std::string& source, std::vector<std::string>& warnings) {
    GLuint s = glCreateShader(stage);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so that log.data() is a valid empty string when the driver
        // reports no log.
        std::vector<char> log(static_cast<std::size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        warnings.push_back(std::string("shader ") + std::string(name) +
                           (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile: " + log.data());
        std::fprintf(stderr, "stride: %s\n", warnings.back().c_str());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// Both stages are compiled before either result is checked, so one run reports the errors of both.
bool ShaderProgram::Compile(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, name, Header(false) + std::string(vertexBody), pendingWarnings_);
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, name, Header(true) + std::string(fragmentBody), pendingWarnings_);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        pendingWarnings_.push_back(std::string("shader ") + std::string(name) + " does not link: " + log);
        std::fprintf(stderr, "stride: %s\n", pendingWarnings_.back().c_str());
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

void ShaderProgram::FlushWarnings() {
    if (pendingWarnings_.empty()) return;
    std::vector<std::string> warnings;
    // The list is emptied before logging, so a warning added during the loop waits for the next
    // flush and does not disturb the iteration.
    warnings.swap(pendingWarnings_);
    for (const std::string& w : warnings) platform::Debug::LogWarning(w);
}

// Location -1, for a name the linked program does not use, is cached as well; glUniform calls
// ignore it. Call this after Compile, and Use the program before a Set, which writes to the
// current program.
GLint ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace desktop
