#include "engine/script/script_file_ops.h"

#include <cerrno>
#include <cstdio>

#include "engine/foundation/file.h"
#include "engine/script/lua/lauxlib.h"

namespace {

TFile* AsFile(void* file) { return static_cast<TFile*>(file); }

void* EngineOpen(const char* name, int text_mode) {
  // A name the file layer cannot resolve fails without a system call; it is
  // reported as a missing file.
  errno = ENOENT;
  return FileOpen(TString(name), text_mode ? 1 : 0);
}

int EngineGetc(void* file) {
  int c = FileGetc(AsFile(file));
  return c < 0 ? EOF : c;
}

// As the C library's ungetc: pushing back the end of input does nothing.
int EngineUngetc(int c, void* file) {
  if (c == EOF) return EOF;
  FileUngetc(AsFile(file));
  return c;
}

size_t EngineRead(void* buffer, size_t size, void* file) { return FileRead(AsFile(file), buffer, size); }
int EngineEof(void* file) { return FileEof(AsFile(file)) ? 1 : 0; }
int EngineError(void* file) { return FileError(AsFile(file)) ? 1 : 0; }
void EngineClose(void* file) { FileClose(AsFile(file)); }

const luaL_FileOps kEngineFileOps = {EngineOpen, EngineGetc, EngineUngetc, EngineRead,
                                     EngineEof,  EngineError, EngineClose};

}  // namespace

void UseEngineFilesForScripts() { luaL_setfileops(&kEngineFileOps); }
