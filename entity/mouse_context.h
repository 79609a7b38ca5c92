#pragma once
// KVMouseContext: mouse input for entities, which are not windows. The game
// screen feeds it its left-button presses, moves and releases; every event
// goes to every listening entity, which does its own hit testing. The
// answer of an event is the last listener's.
//
// The one instance sits in a global shared pointer, made on first use and
// dropped by Reset (with its listeners).
#include <memory>
#include <vector>

#include "engine/foundation/rect.h"
#include "entity/class_id.h"

class KVEntity;

class KVMouseContext : public std::enable_shared_from_this<KVMouseContext> {
 public:
  static std::shared_ptr<KVMouseContext> Instance();
  static void Reset();

  KVMouseContext(const KVMouseContext&) = delete;
  KVMouseContext& operator=(const KVMouseContext&) = delete;
  static KVClassId ClassId();
  virtual const char* GetClassName() const { return "KVMouseContext"; }
  virtual bool IsKindOf(KVClassId id) const { return id == ClassId(); }
  virtual ~KVMouseContext();

  // Adds the entity once, or removes it.
  void SetListener(const std::shared_ptr<KVEntity>& entity, bool add);
  // Points are whole screen pixels. A press while an entity holds the mouse
  // answers false and goes to nobody.
  bool MouseDown(const TPoint& point);
  bool MouseMove(const TPoint& point);
  bool MouseUp(const TPoint& point);

  // An entity that owns the mouse; the game screen draws it over its scene.
  const std::shared_ptr<KVEntity>& GetCapturedEntity() const { return captured_; }
  void SetCapturedEntity(const std::shared_ptr<KVEntity>& entity) { captured_ = entity; }
  const std::vector<std::shared_ptr<KVEntity>>& GetListeners() const { return listeners_; }
  // The point of the latest move.
  const TPoint& GetLastMousePoint() const { return last_point_; }

 private:
  KVMouseContext() = default;

  // Gives the event to every listener; the last answer counts.
  template <typename Deliver>
  bool DeliverToAll(Deliver deliver);

  std::shared_ptr<KVEntity> captured_;
  std::vector<std::shared_ptr<KVEntity>> listeners_;
  TPoint last_point_;
};
