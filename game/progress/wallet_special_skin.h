// One special skin whose progress run has ended: claimed (isUnlocked) or not.
#pragma once

#include "engine/core/fields.h"
#include "game/util/iid_equatable.h"

class SpecialSkinData : public IIDEquatable {
 public:
  SpecialSkinData() = default;
  SpecialSkinData(int id, bool isUnlocked) : id(id), isUnlocked(isUnlocked) {}

  int ID() const override { return id; }
  // Goes by id alone, so entries (3, false) and (3, true) match here.
  bool IDEqual(int otherId) const override { return otherId == id; }
  bool IsUnlocked() const { return isUnlocked; }
  // Stricter than IDEqual: the claim state counts too, so (3, false) and (3, true) differ.
  bool operator==(const SpecialSkinData& o) const { return id == o.id && isUnlocked == o.isUnlocked; }

 private:
  int id = 0;
  bool isUnlocked = false;
  SW_FIELDS_INTRUSIVE(SpecialSkinData, id, isUnlocked)
};
