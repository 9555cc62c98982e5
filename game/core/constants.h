// Game-wide constants.
#pragma once

// Keeps shared defaults and conversion factors as compile-time values; the percent and decimal
// factors undo each other: 25 * 0.01 is 0.25, and 0.25 * 100 is 25.
struct Constants {
  static constexpr const char* UI_LVL_TEXT = "LEVEL {0}";
  static constexpr int DEFAULT_ID = -1;
  static constexpr int DEFAULT_INDEX = -1;
  static constexpr int DEFAULT_VALUE = 0;
  static constexpr int DEFAULT_NO_VALUE = 1;
  static constexpr float PERCENT_TO_DECIMAL_FACTOR = 0.01f;
  static constexpr float DECIMAL_TO_PERCEN_FACTOR = 100.0f;
  static constexpr float SECONDS_TO_MILI_FACTOR = 1000.0f;
  static constexpr int REWARD_LVLS_INTERVAL = 10;
  static constexpr float WIN_REWARD_PER_UNIT = 2.0f;  // the win screen's coins per member left
};
