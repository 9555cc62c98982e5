// Multicast events.
//
// An Event starts empty, so raising never needs a check. Subscribe returns a
// Connection; a ScopedConnection unsubscribes itself when it goes. A raise
// works on the list as it was when the raise began: handlers added during a
// raise are not called by it, handlers removed during a raise are still
// called by it (as a delegate snapshot would). Handlers run in subscription
// order, synchronously. Raising allocates nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sw {

class Connection;

namespace detail {
class EventBase {
 public:
  virtual ~EventBase();
  virtual void Unsubscribe(uint64_t id) = 0;

 protected:
  EventBase();
  // Connections point at this block; it is cleared when the event goes, so a
  // connection outliving its event does nothing.
  std::shared_ptr<EventBase*> self_;
  friend class ::sw::Connection;
};
}  // namespace detail

class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::EventBase*> event, uint64_t id) : event_(std::move(event)), id_(id) {}
  void Disconnect();
  bool Connected() const;

 private:
  std::weak_ptr<detail::EventBase*> event_;
  uint64_t id_ = 0;
};

class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : connection_(std::move(c)) {}
  ScopedConnection(ScopedConnection&& o) noexcept : connection_(std::move(o.connection_)) { o.connection_ = {}; }
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      connection_.Disconnect();
      connection_ = std::move(o.connection_);
      o.connection_ = {};
    }
    return *this;
  }
  ScopedConnection& operator=(Connection c) {
    connection_.Disconnect();
    connection_ = std::move(c);
    return *this;
  }
  ~ScopedConnection() { connection_.Disconnect(); }
  void Disconnect() { connection_.Disconnect(); }
  bool Connected() const { return connection_.Connected(); }

 private:
  Connection connection_;
};

template <typename... Args>
class Event final : public detail::EventBase {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Connection Subscribe(Handler handler) {
    auto slot = std::make_unique<Slot>();
    slot->id = ++nextId_;
    slot->handler = std::move(handler);
    uint64_t id = slot->id;
    slots_.push_back(std::move(slot));
    return Connection(self_, id);
  }
  /// Same as Subscribe; reads like `OnCoinsChange += handler`.
  Connection operator+=(Handler handler) { return Subscribe(std::move(handler)); }

  void Unsubscribe(uint64_t id) override {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i]->id == id && !slots_[i]->removed) {
        slots_[i]->removed = true;
        slots_[i]->removedAtEpoch = epoch_;
        if (raising_ == 0) Compact();
        return;
      }
    }
  }

  void Raise(Args... args) {
    const size_t count = slots_.size();
    const uint64_t startEpoch = ++epoch_;
    ++raising_;
    struct Guard {
      Event* e;
      ~Guard() {
        if (--e->raising_ == 0) e->Compact();
      }
    } guard{this};
    for (size_t i = 0; i < count && i < slots_.size(); ++i) {
      Slot& s = *slots_[i];
      // Removed before this raise began: skip. Removed during it: still call.
      if (s.removed && s.removedAtEpoch < startEpoch) continue;
      s.handler(args...);
    }
  }
  void operator()(Args... args) { Raise(args...); }

  size_t HandlerCount() const {
    size_t n = 0;
    for (auto& s : slots_) n += s->removed ? 0 : 1;
    return n;
  }
  void Clear() {
    for (auto& s : slots_) {
      s->removed = true;
      s->removedAtEpoch = epoch_;
    }
    if (raising_ == 0) Compact();
  }

 private:
  struct Slot {
    uint64_t id = 0;
    Handler handler;
    bool removed = false;
    uint64_t removedAtEpoch = 0;
  };

  void Compact() {
    std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return s->removed; });
  }

  // unique_ptr keeps each handler in place while the vector grows during a raise.
  std::vector<std::unique_ptr<Slot>> slots_;
  uint64_t nextId_ = 0;
  uint64_t epoch_ = 0;
  int raising_ = 0;
};

}  // namespace sw
