// The small interfaces the collection helpers (utils_collections.h) work on.
//
// The helpers only need the member functions, so a type that has them without
// deriving from these interfaces works too.
#pragma once

/// An element found by an integer ID. Settings records draw their ID once, as
/// a GUID hash, when they are created, and keep it.
class IIDEquatable {
 public:
  virtual ~IIDEquatable() = default;
  virtual int ID() const = 0;
  virtual bool IDEqual(int otherId) const { return otherId == ID(); }

 protected:
  IIDEquatable() = default;
  IIDEquatable(const IIDEquatable&) = default;
  IIDEquatable& operator=(const IIDEquatable&) = default;
};

/// An element that can drop the data it holds.
class ICleanable {
 public:
  virtual ~ICleanable() = default;
  virtual void CleanData() = 0;

 protected:
  ICleanable() = default;
  ICleanable(const ICleanable&) = default;
  ICleanable& operator=(const ICleanable&) = default;
};

/// An element that can destroy itself.
class IDestroyable {
 public:
  virtual ~IDestroyable() = default;
  virtual void Destroy() = 0;

 protected:
  IDestroyable() = default;
  IDestroyable(const IDestroyable&) = default;
  IDestroyable& operator=(const IDestroyable&) = default;
};

/// An element that can deep-copy itself into a new, independent T.
template <typename T>
class IObjectCloneable {
 public:
  virtual ~IObjectCloneable() = default;
  virtual T Clone() const = 0;

 protected:
  IObjectCloneable() = default;
  IObjectCloneable(const IObjectCloneable&) = default;
  IObjectCloneable& operator=(const IObjectCloneable&) = default;
};
