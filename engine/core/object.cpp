#include "engine/core/object.h"

#include <vector>

namespace sw {

namespace object_detail {
SlotView gSlotView;
}  // namespace object_detail

namespace {
using object_detail::Slot;
struct Registry {
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  size_t live = 0;
};
// Never destroyed: objects still alive at exit (statics, a test that did not
// reset) unregister from it during static destruction.
Registry& Reg() {
  static Registry* registry = new Registry();
  return *registry;
}
}  // namespace

Object::Object(std::string name) : name_(std::move(name)) {
  Registry& r = Reg();
  uint32_t slot;
  if (!r.freeSlots.empty()) {
    slot = r.freeSlots.back();
    r.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({});
    object_detail::gSlotView = {r.slots.data(), static_cast<uint32_t>(r.slots.size())};
  }
  r.slots[slot].object = this;
  id_ = {slot, r.slots[slot].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = Reg();
  Slot& s = r.slots[id_.slot];
  s.object = nullptr;
  // Zero is skipped on wrap-around because it means "no object". If slot 3, generation 1 is freed
  // and reused, the new object has {3, 2} and Resolve({3, 1}) gives null.
  if (++s.generation == 0) s.generation = 1;
  r.freeSlots.push_back(id_.slot);
  --r.live;
}

size_t Object::LiveCount() { return Reg().live; }

}  // namespace sw
