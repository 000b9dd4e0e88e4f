/*
 * Looks up OpenGL entry points through SDL, decides once per process whether the sets needed for
 * blitting and for queued drawing are all present, and uploads a frame copy held in main memory
 * into a texture, then blits it into the current draw framebuffer. The caller keeps one GLuint per
 * upload texture: 0 means no read framebuffer has been made yet, kNoBlit means making one failed,
 * and any other value is the framebuffer that BlitCopy made and DropFramebuffer deletes. The
 * bindings, unpack settings and scissor test that BlitCopy changes are put back before it returns.
 */
#include "graphics/gl.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace vorlune::graphics::opengl {
namespace {

template <typename F>
void Load(F& f, const char* name) {
    // SDL gives null for a name it cannot find, and the checks in BlitCalls and QueueCalls rely on
    // that.
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

Functions Loaded() {
    Functions f;
    Load(f.getIntegerv, "glGetIntegerv");
    Load(f.isEnabled, "glIsEnabled");
    Load(f.enable, "glEnable");
    Load(f.disable, "glDisable");
    Load(f.flush, "glFlush");
    Load(f.genFramebuffers, "glGenFramebuffers");
    Load(f.deleteFramebuffers, "glDeleteFramebuffers");
    Load(f.bindFramebuffer, "glBindFramebuffer");
    Load(f.framebufferTexture2D, "glFramebufferTexture2D");
    Load(f.checkFramebufferStatus, "glCheckFramebufferStatus");
    Load(f.blitFramebuffer, "glBlitFramebuffer");
    Load(f.texImage2D, "glTexImage2D");
    Load(f.texSubImage2D, "glTexSubImage2D");
    Load(f.pixelStorei, "glPixelStorei");
    Load(f.blendFuncSeparate, "glBlendFuncSeparate");
    Load(f.blendEquationSeparate, "glBlendEquationSeparate");
    Load(f.createShader, "glCreateShader");
    Load(f.shaderSource, "glShaderSource");
    Load(f.compileShader, "glCompileShader");
    Load(f.getShaderiv, "glGetShaderiv");
    Load(f.deleteShader, "glDeleteShader");
    Load(f.createProgram, "glCreateProgram");
    Load(f.attachShader, "glAttachShader");
    Load(f.linkProgram, "glLinkProgram");
    Load(f.getProgramiv, "glGetProgramiv");
    Load(f.useProgram, "glUseProgram");
    Load(f.getUniformLocation, "glGetUniformLocation");
    Load(f.uniform1i, "glUniform1i");
    Load(f.genBuffers, "glGenBuffers");
    Load(f.bindBuffer, "glBindBuffer");
    Load(f.bufferData, "glBufferData");
    Load(f.vertexPointer, "glVertexPointer");
    Load(f.texCoordPointer, "glTexCoordPointer");
    Load(f.enableClientState, "glEnableClientState");
    Load(f.disableClientState, "glDisableClientState");
    Load(f.drawElements, "glDrawElements");
    Load(f.viewport, "glViewport");
    Load(f.matrixMode, "glMatrixMode");
    Load(f.loadIdentity, "glLoadIdentity");
    Load(f.ortho, "glOrtho");
    return f;
}

}  // namespace

// The table is loaded on the first call and kept for the rest of the process, so an entry point
// missing then stays missing.
const Functions& Calls() {
    static const Functions functions = Loaded();
    return functions;
}

// This is false for a null renderer, for a failed info query and for any renderer whose SDL name
// is not exactly "opengl".
bool IsOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "opengl") == 0;
}

const Functions* BlitCalls() {
    // This is decided once: it is null if the framebuffer-object extension or any pointer the blit
    // path calls is missing, and BlitCopy then always returns false.
    static const Functions* usable = [] {
        const Functions& f = Calls();
        const bool all = SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") && f.getIntegerv && f.isEnabled &&
                         f.enable && f.disable && f.genFramebuffers && f.deleteFramebuffers && f.bindFramebuffer &&
                         f.framebufferTexture2D && f.checkFramebufferStatus && f.blitFramebuffer && f.texImage2D &&
                         f.texSubImage2D && f.pixelStorei && f.flush && f.viewport;
        return all ? &f : nullptr;
    }();
    return usable;
}

const Functions* QueueCalls() {
    // This is the same once-only check for the queued path, which needs no extension, only its own
    // pointers.
    static const Functions* usable = [] {
        const Functions& f = Calls();
        const bool all = f.getIntegerv && f.isEnabled && f.enable && f.disable && f.flush && f.blendFuncSeparate &&
                         f.blendEquationSeparate && f.createShader && f.shaderSource && f.compileShader && f.getShaderiv &&
                         f.deleteShader && f.createProgram && f.attachShader && f.linkProgram && f.getProgramiv &&
                         f.useProgram && f.getUniformLocation && f.uniform1i && f.genBuffers && f.bindBuffer &&
                         f.bufferData && f.vertexPointer && f.texCoordPointer && f.enableClientState &&
                         f.disableClientState && f.drawElements && f.viewport && f.matrixMode && f.loadIdentity &&
                         f.ortho;
        return all ? &f : nullptr;
    }();
    return usable;
}

// Counts items and answers true when the count reaches next, then doubles next up to first × 4096.
// For example, with first = 8 it is due after 8, then 16, 32 and so on, capped at 32768.
bool HandOver::Due() {
    if (++queued < next) return false;
    queued = 0;
    next = std::min(next * 2, first << 12);
    return true;
}

// Restarts the count and brings the threshold back down to first.
void HandOver::Restart() {
    queued = 0;
    next = first;
}

// On every failure the texture is unbound again and false is returned, with nothing drawn.
bool BlitCopy(SDL_Texture* upload, const SDL_Surface* surface, GLuint& framebuffer) {
    if (framebuffer == kNoBlit) return false;
    // Binding the texture makes the renderer's context current; SDL forgets
    // the binding again at the unbind.
    if (SDL_GL_BindTexture(upload, nullptr, nullptr) != 0) return false;
    const Functions* gl = BlitCalls();
    if (!gl) {
        SDL_GL_UnbindTexture(upload);
        return false;
    }
    // These bindings are saved so they can be restored. The bound texture is the GL name of
    // upload, which SDL has just bound.
    GLint texture = 0, read = 0, draw = 0;
    gl->getIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    gl->getIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    gl->getIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    // Storage is sized only when the framebuffer is made. A surface of another size needs
    // DropFramebuffer first so that the storage is made again.
    if (framebuffer == 0) {
        // Unsized storage given in the copy's own byte order (B, G, R, X):
        // the driver may then keep the texture in that order, so the upload
        // and the blit into the window's buffer (the same order on X11)
        // become plain memory copies instead of per-pixel conversions.
        gl->texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, surface->w, surface->h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        GLuint made = 0;
        gl->genFramebuffers(1, &made);
        gl->bindFramebuffer(GL_READ_FRAMEBUFFER, made);
        gl->framebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, static_cast<GLuint>(texture), 0);
        // A texture name of 0 counts as incomplete. kNoBlit then stops later calls from trying
        // again.
        const bool complete = texture != 0 && gl->checkFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl->bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
        if (!complete) {
            gl->deleteFramebuffers(1, &made);
            framebuffer = kNoBlit;
            SDL_GL_UnbindTexture(upload);
            return false;
        }
        framebuffer = made;
    }
    GLint rowLength = 0, alignment = 4;
    gl->getIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    gl->getIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The row length is given in pixels of 4 bytes each. A pitch of 2576 for a width of 640 gives
    // 644, so the padding at the end of each row is skipped.
    gl->pixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
    gl->pixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->texSubImage2D(GL_TEXTURE_2D, 0, 0, 0, surface->w, surface->h, GL_BGRA, GL_UNSIGNED_BYTE, surface->pixels);
    gl->pixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    gl->pixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // An enabled scissor test would cut the blit to the renderer's clip.
    const bool scissor = gl->isEnabled(GL_SCISSOR_TEST);
    if (scissor) gl->disable(GL_SCISSOR_TEST);
    gl->bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Row 0 of the texture is the top row; the window's is the bottom one.
    gl->blitFramebuffer(0, 0, surface->w, surface->h, 0, surface->h, surface->w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl->bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    gl->bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    if (scissor) gl->enable(GL_SCISSOR_TEST);
    SDL_GL_UnbindTexture(upload);
    return true;
}

// The id is cleared before anything can fail, so the next BlitCopy makes a fresh framebuffer; a
// kNoBlit mark is cleared too, so a failed blit is tried again. Binding the texture makes the
// context current for the delete.
void DropFramebuffer(SDL_Texture* upload, GLuint& framebuffer) {
    const GLuint fbo = framebuffer;
    framebuffer = 0;
    if (fbo == 0 || fbo == kNoBlit || SDL_GL_BindTexture(upload, nullptr, nullptr) != 0) return;
    if (const Functions* gl = BlitCalls()) gl->deleteFramebuffers(1, &fbo);
    SDL_GL_UnbindTexture(upload);
}

}  // namespace vorlune::graphics::opengl
