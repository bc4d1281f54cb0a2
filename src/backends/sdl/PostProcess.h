// The 3D pass's own target: the scene is drawn offscreen (multisampled on a GPU, at a reduced scale on a
// software rasteriser), then resolved into the window, blurred first when depth of field asks for it (a
// whole-frame blur at half resolution, mixed back by the strength).
#pragma once

#include "backends/sdl/GlHelpers.h"

namespace desktop {

class PostProcess {
public:
    ~PostProcess();
    bool Init();
    // Redirects drawing into the offscreen target for a viewport of width x height at (x, y) of `output`.
    void Begin(int x, int y, int width, int height, float scale, int samples, GLuint output);
    // Resolves into the output's viewport, blurred by strength 0..1 (0: sharp).
    void End(float blur);

private:
    void Resize(int width, int height, int samples);
    void Destroy();
    BuildOnce blurPrograms_;  // the first time a blur is asked for
    BuildOnce copyProgram_;   // on the first frame with 3D in it
    ShaderProgram blur_, composite_, copy_;
    GLuint emptyVao_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;  // colour: a texture, or a multisampled renderbuffer
    GLuint resolveFbo_ = 0, resolveTex_ = 0;                  // multisampled targets resolve here
    GLuint halfFbo_[2] = {0, 0}, halfTex_[2] = {0, 0};
    int width_ = 0, height_ = 0, samples_ = -1;
    int outX_ = 0, outY_ = 0, outW_ = 0, outH_ = 0;
    GLuint output_ = 0;
};

}  // namespace desktop
