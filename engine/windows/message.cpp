/*
 * Threads live messages on a doubly linked list headed by one global, so making or deleting a
 * message relinks in constant time, while clearing a window's targets walks the whole list.
 */
#include "engine/windows/message.h"

namespace {

TMessage* g_first_live = nullptr;

}  // namespace

TMessage::TMessage(int32_t type_, const TString& name_, TWindow* target_)
    : type(type_), name(name_), target(target_) {
  next_live_ = g_first_live;
  if (g_first_live) g_first_live->previous_live_ = this;
  g_first_live = this;
}

TMessage::~TMessage() {
  if (previous_live_) {
    previous_live_->next_live_ = next_live_;
  } else {
    // Without a predecessor this message was the head.
    g_first_live = next_live_;
  }
  if (next_live_) next_live_->previous_live_ = previous_live_;
}

TMessageClassId TMessage::ClassId() {
  static const char tag = 0;
  return &tag;
}

void TMessage::ForgetTarget(const TWindow* window) {
  for (TMessage* message = g_first_live; message; message = message->next_live_) {
    if (message->target == window) message->target = nullptr;
  }
}
