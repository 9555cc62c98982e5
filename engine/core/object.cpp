/*
 * Gives every object a slot in one registry and tells the living from the dead by generation. The
 * constructor reuses the most recently freed slot or adds one; the destructor empties the slot and
 * moves its generation on, so older ids stop matching.
 */
#include "engine/core/object.h"

#include <vector>

namespace sw {

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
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

Object* Object::Resolve(ObjectId id) {
  if (id.generation == 0) return nullptr;
  const Registry& r = Reg();
  if (id.slot >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[id.slot];
  return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Reg().live; }

}  // namespace sw
