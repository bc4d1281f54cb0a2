// Depth of field as a whole-frame blur: the 3D pass renders into an offscreen target, which is blurred
// at half resolution and mixed back by the strength the DepthOfField components ask for.
#pragma once

#include "backends/sdl/GlHelpers.h"

namespace desktop {

class PostProcess {
public:
    ~PostProcess();
    bool Init();
    // Redirects drawing into the offscreen target of the viewport's size (x, y are where it goes back).
    void Begin(int x, int y, int width, int height, GLuint outputFramebuffer);
    // Blurs by strength 0..1 and draws the result into the output framebuffer's viewport.
    void End(float strength);

private:
    void Resize(int width, int height);
    void Destroy();
    ShaderProgram blur_, composite_;
    GLuint emptyVao_ = 0;
    GLuint sceneFbo_ = 0, sceneTex_ = 0, sceneDepth_ = 0;
    GLuint halfFbo_[2] = {0, 0}, halfTex_[2] = {0, 0};
    int width_ = 0, height_ = 0, x_ = 0, y_ = 0;
    GLuint output_ = 0;
};

}  // namespace desktop
