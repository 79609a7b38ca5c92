#pragma once
// Where compiled script files are kept for reuse.
//
// The cache holds its chunks weakly: a chunk is reused by later compiles of
// the same name only while some owner still holds it, so nothing stays in
// memory that nobody uses. The engine's asset manager, once it exists,
// takes the cache over by installing its own lookup and registration
// (SetScriptCodeStore); until then a process-wide weak map serves.
#include <memory>

#include "engine/foundation/tstring.h"

class TScriptCode;

using TScriptCodeFind = std::shared_ptr<TScriptCode> (*)(const TString& name);
using TScriptCodeAdd = void (*)(const TString& name, const std::shared_ptr<TScriptCode>& code);

// The live chunk registered under the name, or empty.
std::shared_ptr<TScriptCode> FindScriptCode(const TString& name);
// Registers the chunk weakly under the name, replacing an older entry.
void AddScriptCode(const TString& name, const std::shared_ptr<TScriptCode>& code);

// Routes both to another store; two nulls restore the built-in map.
void SetScriptCodeStore(TScriptCodeFind find, TScriptCodeAdd add);
// Forgets every entry of the built-in map (shut-down and tests).
void ClearScriptCodeCache();
