/*
 * Searches the queued pairs by id and empties the whole queue on a match.
 */
#include "game/base/button_buffer.h"

#include <algorithm>

namespace {

// Only its address matters: being unique in the program, it serves as the class id.
const char kButtonBufferId = 0;

}  // namespace

std::shared_ptr<ButtonBuffer> ButtonBuffer::Create() { return std::shared_ptr<ButtonBuffer>(new ButtonBuffer()); }

KVClassId ButtonBuffer::ClassId() { return &kButtonBufferId; }

bool ButtonBuffer::HasButton(int32_t id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& entry) { return entry.first == id; });
}

void ButtonBuffer::RemoveButton(int32_t id) {
  if (HasButton(id)) entries_.clear();
}
