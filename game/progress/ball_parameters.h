// What a new player ball is given from the wallet.
#pragma once

class BallParameters {
 public:
  explicit BallParameters(int startUnitsBoost) : startUnitsBoost_(startUnitsBoost) {}
  int StartUnitsBoost() const { return startUnitsBoost_; }

 private:
  int startUnitsBoost_;
};
