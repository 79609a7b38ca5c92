#pragma once
// ButtonBuffer: the queue of (id, value) pairs that the pop-ups' script
// handlers leave, through the game screen, for the presentation commands to
// poll. A command asks whether its id is pending and, when it is, empties
// the whole buffer: one answer per pop-up, stale presses dropped with it.
//
// Owned by a shared pointer (Create); main thread only.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "entity/class_id.h"

class ButtonBuffer : public std::enable_shared_from_this<ButtonBuffer> {
 public:
  using Entry = std::pair<int32_t, int32_t>;  // id, value

  static std::shared_ptr<ButtonBuffer> Create();

  virtual ~ButtonBuffer() = default;
  ButtonBuffer(const ButtonBuffer&) = delete;
  ButtonBuffer& operator=(const ButtonBuffer&) = delete;
  static KVClassId ClassId();
  virtual const char* GetClassName() const { return "ButtonBuffer"; }
  virtual bool IsKindOf(KVClassId id) const { return id == ClassId(); }

  void Push(int32_t id, int32_t value) { entries_.emplace_back(id, value); }
  // Whether any entry has the id.
  bool HasButton(int32_t id) const;
  // When any entry has the id, every entry is dropped; otherwise nothing
  // changes.
  void RemoveButton(int32_t id);

  const std::vector<Entry>& GetEntries() const { return entries_; }

 private:
  ButtonBuffer() = default;

  std::vector<Entry> entries_;
};
