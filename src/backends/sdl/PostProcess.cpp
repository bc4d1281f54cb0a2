/*
 * Begin sizes the offscreen target through Resize and leaves it bound for the caller's drawing;
 * End then puts that picture into the output rectangle Begin stored, so the two run as a pair,
 * after Init. Resize rebuilds the target, through Destroy, only when the size or the sample count
 * changes. The half-size blur targets come later, from the first End that blurs, and go with the
 * rest at a rebuild. When programs fail to build, End falls back from blur to a plain copy, and
 * from the copy to a framebuffer blit.
 */
#include "backends/sdl/PostProcess.h"

#include <algorithm>

namespace desktop {

namespace {
// One oversized triangle made from the vertex number alone: (-1,-1), (3,-1), (-1,3). It covers the
// whole clip square, and vUv runs 0 to 1 across the visible part.
const char* kFullScreen = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
// One direction of a separable blur. The five weights add up to 1 (0.227 + 2 * 0.316 + 2 * 0.070),
// so brightness is kept; the fractional offsets count on linear filtering to blend neighbouring
// texels.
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
// The sharp picture scaled into the window: a draw of our own rather than glBlitFramebuffer, which costs a
// software rasteriser a shader build of its own on the first frame (about 90 ms) that no cache keeps.
const char* kCopy = R"(
in vec2 vUv;
uniform sampler2D uSharp;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uSharp, vUv);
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
    // There are no mipmaps, so the default minifying filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Blur taps past the border repeat the edge texel; wrapping would bleed in the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}
GLuint FboWithTexture(GLuint texture) {
    GLuint f = 0;
    glGenFramebuffers(1, &f);
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return f;
}
}  // namespace

PostProcess::~PostProcess() {
    Destroy();
    // Kept out of Destroy, which also runs at each rebuild, while the vertex array does not depend
    // on the size.
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool PostProcess::Init() {
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void PostProcess::Destroy() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (sceneColor_) {
        // samples_ must still describe the old target here, as it tells which kind of object the
        // name sceneColor_ belongs to.
        if (samples_ > 0) glDeleteRenderbuffers(1, &sceneColor_);
        else glDeleteTextures(1, &sceneColor_);
    }
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (resolveTex_) glDeleteTextures(1, &resolveTex_);
    // End makes both halves together, so the first stands for the pair.
    if (halfFbo_[0]) glDeleteFramebuffers(2, halfFbo_);
    if (halfTex_[0]) glDeleteTextures(2, halfTex_);
    sceneFbo_ = resolveFbo_ = sceneColor_ = sceneDepth_ = resolveTex_ = 0;
    halfFbo_[0] = halfFbo_[1] = halfTex_[0] = halfTex_[1] = 0;
}

void PostProcess::Resize(int w, int h, int samples) {
    if (w == width_ && h == height_ && samples == samples_ && sceneFbo_) return;
    // Has to come before samples_ is overwritten, or the old colour buffer would be deleted as the
    // wrong kind.
    Destroy();
    width_ = w;
    height_ = h;
    samples_ = samples;
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    if (samples > 0) {
        glGenRenderbuffers(1, &sceneColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        resolveTex_ = MakeTexture(w, h);
        // This binds another framebuffer, so it follows the attachments to sceneFbo_; Begin binds
        // the scene again afterwards.
        resolveFbo_ = FboWithTexture(resolveTex_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        sceneColor_ = MakeTexture(w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    }
}

void PostProcess::Begin(int x, int y, int w, int h, float scale, int samples, GLuint output) {
    outX_ = x;
    outY_ = y;
    outW_ = w;
    outH_ = h;
    output_ = output;
    // Rounded to the nearest pixel and at least 1: a width of 801 at scale 0.5 gives 401, and an
    // empty viewport still gets a valid target.
    int tw = std::max(1, static_cast<int>(static_cast<float>(w) * scale + 0.5f));
    int th = std::max(1, static_cast<int>(static_cast<float>(h) * scale + 0.5f));
    Resize(tw, th, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, tw, th);
}

void PostProcess::End(float strength) {
    // The sharp picture as a texture (resolving the samples first).
    GLuint sharpFbo = sceneFbo_, sharpTex = sceneColor_;
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // A multisampled source can't be scaled while it is resolved, so both rectangles have the
        // target's own size.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        sharpFbo = resolveFbo_;
        sharpTex = resolveTex_;
    }
    // The strength is tested first, so sharp frames never build the blur programs. A failed build
    // lands in the sharp path too.
    const bool blurReady = strength > 0.02f && blurPrograms_.Ensure([this] {
        return blur_.Compile("blur", kFullScreen, kBlur) && composite_.Compile("composite", kFullScreen, kComposite);
    });
    if (!blurReady) {
        if (!copyProgram_.Ensure([this] { return copy_.Compile("copy", kFullScreen, kCopy); })) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sharpFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output_);
            bool same = width_ == outW_ && height_ == outH_;
            glBlitFramebuffer(0, 0, width_, height_, outX_, outY_, outX_ + outW_, outY_ + outH_, GL_COLOR_BUFFER_BIT,
                              same ? GL_NEAREST : GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, output_);
            glViewport(outX_, outY_, outW_, outH_);
            return;
        }
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao_);
        glBindFramebuffer(GL_FRAMEBUFFER, output_);
        glViewport(outX_, outY_, outW_, outH_);
        copy_.Use();
        copy_.Set("uSharp", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sharpTex);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // Halving rounds down, so a side of 1 would become 0 without the limit.
    int hw = std::max(1, width_ / 2), hh = std::max(1, height_ / 2);
    if (!halfFbo_[0]) {
        for (int i = 0; i < 2; ++i) {
            halfTex_[i] = MakeTexture(hw, hh);
            halfFbo_[i] = FboWithTexture(halfTex_[i]);
        }
    }
    // Tap spacing in half-size texels, from 0.6 to 3; a strength of 0.5 gives 1.8.
    float spread = 0.6f + 2.4f * std::clamp(strength, 0.0f, 1.0f);
    blur_.Use();
    blur_.Set("uSource", 0);
    glActiveTexture(GL_TEXTURE0);
    GLuint source = sharpTex;
    // Each round blurs across into half 0, then down into half 1, so no pass reads the texture it
    // writes. The first round also shrinks the sharp picture; the second starts from half 1, which
    // holds the final result.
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
    glViewport(outX_, outY_, outW_, outH_);
    composite_.Use();
    composite_.Set("uSharp", 0);
    composite_.Set("uBlurred", 1);
    // Full blur is reached before full strength: 0.5 mixes in 0.8, and from 0.625 on the sharp
    // picture is gone.
    composite_.Set("uStrength", std::clamp(strength * 1.6f, 0.0f, 1.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sharpTex);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, halfTex_[1]);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Back to unit 0, so that binds which choose no unit, like MakeTexture's, don't land on unit
    // 1.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

}  // namespace desktop
