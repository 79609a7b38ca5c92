#pragma once
// Lays out pack files for the tests: the table first, then the entries'
// data in order. Raw entries give full control over the table's numbers.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/byte_order.h"

namespace files_test {

struct RawPackEntry {
  std::string name;
  int32_t offset;
  int32_t length;
};

inline std::string RawPack(const std::vector<RawPackEntry>& entries, const std::string& data,
                           int32_t count = -1) {
  std::string out = "QMPK";
  AppendLe32(out, static_cast<uint32_t>(count < 0 ? static_cast<int32_t>(entries.size()) : count));
  for (const RawPackEntry& e : entries) {
    out += static_cast<char>(e.name.size());
    out += e.name;
    AppendLe32(out, static_cast<uint32_t>(e.offset));
    AppendLe32(out, static_cast<uint32_t>(e.length));
  }
  return out + data;
}

inline std::string BuildPack(const std::vector<std::pair<std::string, std::string>>& files) {
  size_t table = 8;
  for (const auto& f : files) table += 1 + f.first.size() + 8;
  std::vector<RawPackEntry> entries;
  std::string data;
  for (const auto& f : files) {
    entries.push_back({f.first, static_cast<int32_t>(table + data.size()),
                       static_cast<int32_t>(f.second.size())});
    data += f.second;
  }
  return RawPack(entries, data);
}

}  // namespace files_test
