#pragma once
// The text functions of hot keys and button labels. Labels come from string
// files in the user's folder, so each takes any bytes.
#include "engine/foundation/tstring.h"

// A hot-key name in the one form the hot-key maps are keyed by: the
// modifiers found anywhere in the name as "shift-", "ctrl-" ("ctrl-" or
// "control-"), "alt-", in that order, then the last character upper-cased;
// a name of two or more characters starting with "@" (any modifiers)
// becomes "@" and its last character upper-cased. "Control-Shift-s" gives
// "shift-ctrl-S", "@q" gives "@Q", "x" gives "X"; empty stays empty.
TString NormalizeHotKeyName(const TString& name);

// Takes the first "&" out of a label; the byte after it names the hot key
// ("@" and that byte) when it is ASCII (or a stray continuation byte); a
// multi-byte character or the end of the label gives no key.
// "E&xit" gives "Exit" and "@x".
struct TLabelAndKey {
  TString label;
  TString key;
};
TLabelAndKey StripKeyFromLabel(const TString& label);

// Underlines the hot key in a label: the first character of the label whose
// first byte equals the last byte of the hot key, ignoring letter case, is
// wrapped in "<u>" and "</u>". Only character boundaries match, and the
// character is taken whole. "@x" and "Exit" give "E<u>x</u>it"; an empty
// hot key or no match leaves the label as it is.
TString TagHotKey(const TString& hotkey, const TString& label);
