#pragma once
// KVTimeContext: the game clock of the entity layer. Ticked once per frame,
// it measures the milliseconds since the previous tick on the engine time,
// keeps a running total and hands the elapsed time to every registered
// entity. The game reads its last elapsed time and its total instead of
// measuring time itself.
//
// The one instance sits in a global shared pointer, made on first use and
// dropped by Reset (with its registrations).
#include <cstdint>
#include <memory>
#include <vector>

#include "entity/class_id.h"

class KVEntity;
class TClock;

class KVTimeContext : public std::enable_shared_from_this<KVTimeContext> {
 public:
  static std::shared_ptr<KVTimeContext> Instance();
  static void Reset();

  KVTimeContext(const KVTimeContext&) = delete;
  KVTimeContext& operator=(const KVTimeContext&) = delete;
  static KVClassId ClassId();
  virtual const char* GetClassName() const { return "KVTimeContext"; }
  virtual bool IsKindOf(KVClassId id) const { return id == ClassId(); }
  virtual ~KVTimeContext();

  // Measures the time since the previous tick (0 for the first one, and
  // when the engine time went back) and updates every registered entity.
  void Tick();
  // The same on the given clock rather than the engine time: the game
  // screen's, which stands while a dialog covers the screen, so that a
  // pause adds nothing. The first tick on another clock than the previous
  // one measures 0.
  void Tick(const TClock& clock);
  // Appends the entity; it stays registered until the context is reset.
  void Register(const std::shared_ptr<KVEntity>& entity);

  int32_t GetLastElapsed() const { return last_elapsed_; }
  // Every elapsed time since the context was made; wraps after 2^31 ms.
  int32_t GetTotal() const { return total_; }
  const std::vector<std::shared_ptr<KVEntity>>& GetEntities() const { return entities_; }

 private:
  KVTimeContext() = default;
  void TickAt(uint32_t now, const TClock* clock);

  int32_t last_elapsed_ = 0;
  int32_t total_ = 0;
  uint32_t last_reading_ = 0;
  // A reading of 0 is a real one: the default engine time starts there.
  bool has_reading_ = false;
  // The clock of the last reading; null for the engine time.
  const TClock* clock_ = nullptr;
  std::vector<std::shared_ptr<KVEntity>> entities_;
};
