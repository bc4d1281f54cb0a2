#include "backends/sdl/PostProcess.h"

#include <algorithm>

namespace desktop {

namespace {
const char* kFullScreen = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kBlur = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(uSource, vUv) * 0.2270270;
    c += texture(uSource, vUv + uStep * 1.3846154) * 0.3162162;
    c += texture(uSource, vUv - uStep * 1.3846154) * 0.3162162;
    c += texture(uSource, vUv + uStep * 3.2307692) * 0.0702703;
    c += texture(uSource, vUv - uStep * 3.2307692) * 0.0702703;
    fragColor = c;
}
)";
const char* kComposite = R"(
in vec2 vUv;
uniform sampler2D uSharp;
uniform sampler2D uBlurred;
uniform float uStrength;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = mix(texture(uSharp, vUv), texture(uBlurred, vUv), uStrength);
}
)";

GLuint MakeTexture(int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}
}  // namespace

PostProcess::~PostProcess() {
    Destroy();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool PostProcess::Init() {
    glGenVertexArrays(1, &emptyVao_);
    return blur_.Compile("blur", kFullScreen, kBlur) && composite_.Compile("composite", kFullScreen, kComposite);
}

void PostProcess::Destroy() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneTex_) glDeleteTextures(1, &sceneTex_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteFramebuffers(2, halfFbo_);
    glDeleteTextures(2, halfTex_);
    sceneFbo_ = sceneTex_ = sceneDepth_ = 0;
    halfFbo_[0] = halfFbo_[1] = halfTex_[0] = halfTex_[1] = 0;
}

void PostProcess::Resize(int w, int h) {
    if (w == width_ && h == height_ && sceneFbo_) return;
    Destroy();
    width_ = w;
    height_ = h;
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    sceneTex_ = MakeTexture(w, h);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex_, 0);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    for (int i = 0; i < 2; ++i) {
        glGenFramebuffers(1, &halfFbo_[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, halfFbo_[i]);
        halfTex_[i] = MakeTexture(std::max(1, w / 2), std::max(1, h / 2));
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, halfTex_[i], 0);
    }
}

void PostProcess::Begin(int x, int y, int w, int h, GLuint output) {
    x_ = x;
    y_ = y;
    output_ = output;
    Resize(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, w, h);
}

void PostProcess::End(float strength) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    int hw = std::max(1, width_ / 2), hh = std::max(1, height_ / 2);
    float spread = 0.6f + 2.4f * std::clamp(strength, 0.0f, 1.0f);
    blur_.Use();
    blur_.Set("uSource", 0);
    glActiveTexture(GL_TEXTURE0);
    GLuint source = sceneTex_;
    for (int pass = 0; pass < 2; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, halfFbo_[0]);
        glViewport(0, 0, hw, hh);
        glBindTexture(GL_TEXTURE_2D, source);
        blur_.Set("uStep", spread / static_cast<float>(hw), 0.0f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, halfFbo_[1]);
        glBindTexture(GL_TEXTURE_2D, halfTex_[0]);
        blur_.Set("uStep", 0.0f, spread / static_cast<float>(hh));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        source = halfTex_[1];
    }
    glBindFramebuffer(GL_FRAMEBUFFER, output_);
    glViewport(x_, y_, width_, height_);
    composite_.Use();
    composite_.Set("uSharp", 0);
    composite_.Set("uBlurred", 1);
    composite_.Set("uStrength", std::clamp(strength * 1.6f, 0.0f, 1.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTex_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, halfTex_[1]);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

}  // namespace desktop
