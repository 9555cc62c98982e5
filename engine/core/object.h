// Object identity and weak handles.
//
// Every GameObject and Component is an Object with a slot in one registry.
// A Ref<T> holds (slot, generation); once the object is destroyed its slot's
// generation moves on and every Ref to it reads null. Never keep a raw pointer
// to another object across frames: keep a Ref.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace sw {

struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 means "no object"
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return generation != 0; }
};

class Object;

namespace object_detail {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
/// The registry's slots as Resolve reads them, kept by object.cpp (a handle is
/// resolved many times a frame per crowd member: no call, no guard).
struct SlotView {
  const Slot* slots = nullptr;
  uint32_t count = 0;
};
extern SlotView gSlotView;
}  // namespace object_detail

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// True once Destroy() was called; the object itself goes at the end of the frame.
  bool IsMarkedForDestroy() const { return markedForDestroy_; }

  /// The live object in a slot, or null when it is gone.
  static Object* Resolve(ObjectId id) {
    const object_detail::SlotView& view = object_detail::gSlotView;
    if (id.generation == 0 || id.slot >= view.count) return nullptr;
    const object_detail::Slot& s = view.slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
  }
  /// Number of live objects (tests, leak checks).
  static size_t LiveCount();

 protected:
  explicit Object(std::string name);

 private:
  friend class Engine;
  friend void Destroy(Object* object);
  ObjectId id_;
  std::string name_;
  bool markedForDestroy_ = false;
};

/// Weak, checked handle. Null when never set or when the object is gone.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->id() : ObjectId{}) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace sw
