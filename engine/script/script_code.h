#pragma once
// TScriptCode: the compiled chunk of one script file, an asset kept so that a
// file is compiled once and run many times (TScript::CompileFile). The asset
// manager holds it weakly under the file name, so a chunk is reused only
// while some owner still holds it. It has no device resources, so Release and
// Restore keep the base's empty forms.
//
// The chunk is held in a TString made from its bytes; the bytes contain NULs,
// so the string's own length stops early and the byte length is kept beside
// it. Loading must use GetLength, never GetCode().Length().
#include "engine/foundation/asset.h"
#include "engine/foundation/tstring.h"

class TScriptCode : public TAsset {
 public:
  TScriptCode(const char* bytes, int length) : code_(bytes, length), length_(length) {}

  static const void* ClassId();
  const char* GetClassName() const override { return "TScriptCode"; }
  bool IsKindOf(const void* class_id) const override {
    return class_id == ClassId() || TAsset::IsKindOf(class_id);
  }

  // A copy of the chunk string; it shares the buffer.
  TString GetCode() const { return code_; }
  int GetLength() const { return length_; }

 private:
  TString code_;
  int length_;
};
