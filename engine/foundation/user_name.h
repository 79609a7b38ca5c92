#pragma once
// The one rule for names that go to the high-score service: every byte lies
// in 1 to 0xBF. Lead bytes of multi-byte UTF-8 sequences (0xC0 and above)
// are refused, since the service takes single-byte names only. Text edits
// outside UTF-8 mode apply the same rule to pasted text.
#include <string_view>

bool IsValidUserName(std::string_view text);
