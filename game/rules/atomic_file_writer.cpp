#include "game/rules/atomic_file_writer.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

bool Fail(std::string* error, const std::string& message, const std::string& temp) {
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);
  if (error) *error = message;
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, "cannot open " + temp + " for writing", temp);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return Fail(error, "cannot write " + temp, temp);
    out.close();
    if (out.fail()) return Fail(error, "cannot close " + temp, temp);
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) return Fail(error, "cannot replace " + path + ": " + ec.message(), temp);
  return true;
}
