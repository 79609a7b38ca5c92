#pragma once
// Writes a whole file through a temporary beside it that is renamed into
// place once every byte was written, so an interrupted or failed write never
// destroys the previous file.
#include <string>
#include <string_view>

// True when path now holds exactly bytes; otherwise false with the reason,
// the previous file untouched and no temporary left behind.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

// What WriteFileWithTextForm wrote.
struct WrittenWithTextForm {
  bool file = false;
  bool text = false;
  bool Both() const { return file && text; }
};

// Writes the file, then (only once it stands) its text form for people
// beside it as path + ".txt", each atomically; the reason of the first
// failure goes to error.
WrittenWithTextForm WriteFileWithTextForm(const std::string& path, std::string_view bytes, std::string_view text,
                                          std::string* error);
