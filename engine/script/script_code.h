#pragma once
// TScriptCode: the compiled chunk of one script file, kept so that a file is
// compiled once and run many times (TScript::CompileFile).
//
// The chunk is held in a TString made from its bytes; the bytes contain NULs,
// so the string's own length stops early and the byte length is kept beside
// it. Loading must use GetLength, never GetCode().Length().
#include "engine/foundation/tstring.h"

class TScriptCode {
 public:
  TScriptCode(const char* bytes, int length) : code_(bytes, length), length_(length) {}
  virtual ~TScriptCode() = default;
  TScriptCode(const TScriptCode&) = delete;
  TScriptCode& operator=(const TScriptCode&) = delete;

  // The class identity that IsKindOf compares.
  static const void* ClassId();
  virtual const char* GetClassName() const { return "TScriptCode"; }
  virtual bool IsKindOf(const void* class_id) const { return class_id == ClassId(); }
  // A compiled chunk holds no device resources: nothing to release or
  // restore when the display is lost.
  virtual void Release() {}
  virtual void Restore() {}

  // A copy of the chunk string; it shares the buffer.
  TString GetCode() const { return code_; }
  int GetLength() const { return length_; }

 private:
  TString code_;
  int length_;
};
