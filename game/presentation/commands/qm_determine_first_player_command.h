#pragma once
// QMDetermineFirstPlayerCommand: the opening roll of a new game. The rules
// have thrown every player's dice and chosen who starts; the panels' dice
// flicker for three seconds, then show the real throws and name the
// starting player for three more.
#include <cstdint>

#include "game/presentation/commands/presenter_frame.h"
#include "game/rules/turn_order_commands.h"

class QMGameController;

class QMDetermineFirstPlayerCommand : public DeterminateFirstPlayerCommand {
 public:
  static constexpr uint32_t kFlickerMs = 3000;
  static constexpr uint32_t kDoneAfterMs = 6001;

  explicit QMDetermineFirstPlayerCommand(QMGameController* controller);
  ~QMDetermineFirstPlayerCommand() override;

  bool BeginHuman() override;
  bool UpdateHuman() override;
  bool EndHuman() override;

  uint32_t GetElapsed() const { return elapsed_ms_; }

 private:
  PresenterFrame frame_;
  uint32_t elapsed_ms_ = 0;
};
