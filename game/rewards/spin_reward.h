// The prizes of the spin wheel's segments.
#pragma once

enum class SpinReward { SKIN = 0, SMALL_MONEY = 1, MONEY = 2, BIG_MONEY = 3 };
