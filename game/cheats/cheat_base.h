// Base of every cheat container: a class holding cheats as public static
// methods. Containers that are abstract, or not derived from this, hold none.
#pragma once

class CheatBase {
 public:
  virtual ~CheatBase() = 0;
};

inline CheatBase::~CheatBase() = default;
