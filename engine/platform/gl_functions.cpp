/*
 * Fills a table of OpenGL entry points and two capability flags by asking SDL about the current
 * context. Load needs that context to be current before it runs, and goes through LoadOne, which
 * leaves a slot null when no name resolves. After a false result the entry points that were found
 * stay in the table.
 */
#include "engine/platform/gl_functions.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace {

template <typename T>
bool LoadOne(T& slot, const char* name, const char* fallback = nullptr) {
  slot = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
  if (!slot && fallback) slot = reinterpret_cast<T>(SDL_GL_GetProcAddress(fallback));
  return slot != nullptr;
}

}  // namespace

bool GlFunctions::Load() {
  bool ok = true;
  // The &= does not short-circuit, so one missing entry point does not keep the later slots from
  // being filled.
  ok &= LoadOne(GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT");
  ok &= LoadOne(DeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT");
  ok &= LoadOne(BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT");
  ok &= LoadOne(FramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT");
  ok &= LoadOne(FramebufferRenderbuffer, "glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT");
  ok &= LoadOne(CheckFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
  ok &= LoadOne(GenRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT");
  ok &= LoadOne(DeleteRenderbuffers, "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
  ok &= LoadOne(BindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT");
  ok &= LoadOne(RenderbufferStorage, "glRenderbufferStorage", "glRenderbufferStorageEXT");
  ok &= LoadOne(BlitFramebuffer, "glBlitFramebuffer", "glBlitFramebufferEXT");
  ok &= LoadOne(GenerateMipmap, "glGenerateMipmap", "glGenerateMipmapEXT");
  ok &= LoadOne(ActiveTexture, "glActiveTexture");
  ok &= LoadOne(SecondaryColorPointer, "glSecondaryColorPointer", "glSecondaryColorPointerEXT");
  // Left out of ok: a context without it still loads, so a caller must test this pointer for null.
  LoadOne(ProvokingVertex, "glProvokingVertex", "glProvokingVertexEXT");
  es2_compatibility = SDL_GL_ExtensionSupported("GL_ARB_ES2_compatibility") == SDL_TRUE;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Tests the first digit of the version: "4.6" passes at once, while "1.5" needs the extension.
  any_texture_size = (version && version[0] >= '2' && version[0] <= '9') ||
                     SDL_GL_ExtensionSupported("GL_ARB_texture_non_power_of_two") == SDL_TRUE;
  return ok;
}
