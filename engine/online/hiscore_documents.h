#pragma once
// The XML documents a submission carries to the high-score service, before
// encipherment: the score document, the medals document and the medal
// elements both can hold.
#include "engine/foundation/tstring.h"
#include "engine/online/hiscore_records.h"

// One "<medal .../>" per medal, in list order, with nothing between them:
// attributes "name" and "per", and "type" (the mode) for a per-"type" medal
// when with_mode is set. Values are XML-escaped.
TString BuildMedalElements(const HiscoreMedalList& medals, bool with_mode);

// What a score document says beyond the entry itself. Empty texts are left
// out, except that the score type is always written.
struct ScoreDocumentFields {
  TString name;
  TString password;
  TString score_type;
  TString game_handle;
  TString medal_elements;  // put in after the entry's server data
};

// The declaration line, then the "score" element with "guid", "name",
// "password", "type", "game", "score", "data" and "ver"; its server data and
// the medal elements, when any, end up inside it.
TString BuildScoreDocument(const HiscoreEntry& entry, const ScoreDocumentFields& fields);

// The declaration line, then the "medals" element with "name", "password"
// (always, possibly empty) and "game" (when not empty) around the medal
// elements.
TString BuildMedalsDocument(const TString& name, const TString& password, const TString& game_handle,
                            const TString& medal_elements);
