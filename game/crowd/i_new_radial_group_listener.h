// What a crowd member reports to the formation that owns it.
#pragma once

class NewRadialGroupObject;

class INewRadialGroupListener {
 public:
  virtual ~INewRadialGroupListener() = default;
  /// The member leaves the crowd (dies or is removed); `regroup` asks for a
  /// pause of centre seeking so the survivors do not snap into the gap.
  virtual void DestroyObject(NewRadialGroupObject* target, bool regroup) = 0;

 protected:
  INewRadialGroupListener() = default;
};
