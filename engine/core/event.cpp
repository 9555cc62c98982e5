/*
 * Links connections to events through a weakly held block; disconnecting drops the link, so a
 * repeated call does nothing.
 */
#include "engine/core/event.h"

namespace sw {
namespace detail {
EventBase::EventBase() : self_(std::make_shared<EventBase*>(this)) {}
EventBase::~EventBase() { *self_ = nullptr; }
}  // namespace detail

void Connection::Disconnect() {
  if (auto ev = event_.lock()) {
    if (*ev) (*ev)->Unsubscribe(id_);
  }
  event_.reset();
}

bool Connection::Connected() const {
  auto ev = event_.lock();
  return ev && *ev;
}
}  // namespace sw
