#include "backends/sdl/GlWarmUp.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "backends/sdl/SceneShaders.h"

namespace desktop {

namespace {
GLuint Stage(GLenum kind, const char* body) {
    GLuint s = glCreateShader(kind);
    const std::string source = std::string("#version 330 core\n") + body;
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

GLuint Program(const char* vertex, const char* fragment) {
    GLuint vs = Stage(GL_VERTEX_SHADER, vertex), fs = Stage(GL_FRAGMENT_SHADER, fragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}
}  // namespace

struct GlWarmUp::State {
    EGLDisplay display = EGL_NO_DISPLAY;  // initialised, when not EGL_NO_DISPLAY
    EGLContext context = EGL_NO_CONTEXT;
    std::jthread worker;

    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;

    void Run() {
        Warm();
        if (display == EGL_NO_DISPLAY) return;
        // Letting the context go stops the driver's threads and frees their memory: milliseconds that
        // delayed the first frame when the main thread did it, and slowed it when done beside it. So it
        // waits here until that frame is shown, and overlaps the frames after.
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return released; });
        }
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
    }

    void Warm() {
        // Without a loadable EGL or its windowless platform there is nothing to warm (epoxy would abort
        // on a missing entry point, so ask first).
        if (!epoxy_has_egl()) return;
        const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!client || !std::strstr(client, "EGL_EXT_platform_base") ||
            !std::strstr(client, "EGL_MESA_platform_surfaceless"))
            return;
        display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY) return;
        if (!eglInitialize(display, &major, &minor)) {
            display = EGL_NO_DISPLAY;
            return;
        }
        if (!eglBindAPI(EGL_OPENGL_API)) return;
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return;
        // A few triangles into a one-pixel target: the compiler and the code generator each run once.
        GLuint target = 0, fbo = 0, texture = 0, vao = 0;
        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        GLuint depth = 0;
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 1, 1);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Sampled as the game samples its textures (mipmapped, repeating), so that code is generated once too.
        const unsigned char texels[16] = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // The 3D pass's lit textured meshes (depth tested) and its text (derivatives, blended): the
        // attributes left unset read as constants, which is enough for code to be made.
        GLuint lit = Program(shaders::kLitVertex, shaders::kLitTexturedFragment);
        GLuint text = Program(shaders::kTextVertex, shaders::kTextFragment);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glViewport(0, 0, 1, 1);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(lit);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(text);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glFinish();
        glDeleteProgram(lit);
        glDeleteProgram(text);
        glDeleteRenderbuffers(1, &depth);
        glDeleteVertexArrays(1, &vao);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &texture);
        glDeleteTextures(1, &target);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
};

GlWarmUp::GlWarmUp() : s_(std::make_unique<State>()) {
    s_->worker = std::jthread([s = s_.get()] { s->Run(); });
}

void GlWarmUp::Release() {
    {
        std::lock_guard lock(s_->mutex);
        s_->released = true;
    }
    s_->wake.notify_one();
}

GlWarmUp::~GlWarmUp() {
    Release();
    if (s_->worker.joinable()) s_->worker.join();
}

}  // namespace desktop
