// The keys of the game's texts (assets/Localization/Texts.csv), one
// constant per key, with its English text. A screen shows one with
//
//   Localize(label, text_keys::kPlay);                    // a label that follows the language
//   LanguageManager::TextOr(text_keys::kVideoNotReady,    // a text for a toast or a format
//                           "Video not ready!");
//
// Keys ending in _FORMAT hold a "{0}" for a number the screen fills in.
// A new key goes in the file (a column for PL, EN, DE and FR) and here.
#pragma once

namespace text_keys {

// Loading, title and hints of the screens the game shows today.
inline constexpr const char kLoading[] = "LOADING";  // LOADING
inline constexpr const char kTagline[] = "TAGLINE";  // lead the crowd
inline constexpr const char kLevelFormat[] = "LEVEL_FORMAT";  // LEVEL {0}
inline constexpr const char kPlay[] = "PLAY";  // PLAY
inline constexpr const char kSteerHint[] = "STEER_HINT";  // drag to steer the crowd
inline constexpr const char kLevelComplete[] = "LEVEL_COMPLETE";  // LEVEL COMPLETE!
inline constexpr const char kWinSubtitle[] = "WIN_SUBTITLE";  // Your crowd made it!
inline constexpr const char kNext[] = "NEXT";  // NEXT
inline constexpr const char kCrowdLost[] = "CROWD_LOST";  // CROWD LOST
inline constexpr const char kLoseSubtitle[] = "LOSE_SUBTITLE";  // Try another way through.
inline constexpr const char kTryAgain[] = "TRY_AGAIN";  // TRY AGAIN
inline constexpr const char kVideoNotReady[] = "VIDEO_NOT_READY";  // Video not ready!
inline constexpr const char kCoins[] = "COINS";  // COINS

// In-level HUD.
inline constexpr const char kHudFreeze[] = "HUD_FREEZE";  // FREEZE

// Start screen and upgrades.
inline constexpr const char kUpgradeUnits[] = "UPGRADE_UNITS";  // CROWD
inline constexpr const char kUpgradeIncome[] = "UPGRADE_INCOME";  // INCOME
inline constexpr const char kUpgradeLvlFormat[] = "UPGRADE_LVL_FORMAT";  // Lvl {0}
inline constexpr const char kUnitsBoostFormat[] = "UNITS_BOOST_FORMAT";  // +{0} UNITS
inline constexpr const char kFree[] = "FREE";  // FREE
inline constexpr const char kSkins[] = "SKINS";  // SKINS
inline constexpr const char kWheel[] = "WHEEL";  // WHEEL
inline constexpr const char kSettings[] = "SETTINGS";  // SETTINGS
inline constexpr const char kSound[] = "SOUND";  // SOUND
inline constexpr const char kVibration[] = "VIBRATION";  // VIBRATION

// Win screen and leaderboard.
inline constexpr const char kClaim[] = "CLAIM";  // CLAIM
inline constexpr const char kClaimBoostedFormat[] = "CLAIM_BOOSTED_FORMAT";  // CLAIM x{0}
inline constexpr const char kNoThanks[] = "NO_THANKS";  // NO, THANKS
inline constexpr const char kReward[] = "REWARD";  // REWARD
inline constexpr const char kLeaderboard[] = "LEADERBOARD";  // LEADERBOARD
inline constexpr const char kLeaderboardYou[] = "LEADERBOARD_YOU";  // YOU

// Lose, settings and confirmation popups; the ten-level reward.
inline constexpr const char kLevelFailed[] = "LEVEL_FAILED";  // LEVEL FAILED
inline constexpr const char kResetProgress[] = "RESET_PROGRESS";  // RESET PROGRESS
inline constexpr const char kResetProgressInfo[] = "RESET_PROGRESS_INFO";  // All your coins, levels and skins will be lost.
inline constexpr const char kPrivacy[] = "PRIVACY";  // PRIVACY
inline constexpr const char kConfirmTitle[] = "CONFIRM_TITLE";  // ARE YOU SURE?
inline constexpr const char kOk[] = "OK";  // OK
inline constexpr const char kCancel[] = "CANCEL";  // CANCEL
inline constexpr const char kYes[] = "YES";  // YES
inline constexpr const char kNo[] = "NO";  // NO
inline constexpr const char kClose[] = "CLOSE";  // CLOSE
inline constexpr const char kOn[] = "ON";  // ON (a switch)
inline constexpr const char kOff[] = "OFF";  // OFF (a switch)
inline constexpr const char kLvlsRewardTitleFormat[] = "LVLS_REWARD_TITLE_FORMAT";  // LEVEL {0} REACHED!
inline constexpr const char kLvlsRewardText[] = "LVLS_REWARD_TEXT";  // Take a free spin of the wheel?

// Skin shop.
inline constexpr const char kShop[] = "SHOP";  // SHOP
inline constexpr const char kShopBuyRandom[] = "SHOP_BUY_RANDOM";  // RANDOM SKIN
inline constexpr const char kShopCoinsFormat[] = "SHOP_COINS_FORMAT";  // +{0} COINS
inline constexpr const char kShopTipCrowd[] = "SHOP_TIP_CROWD";  // Every skin you own joins your crowd!
inline constexpr const char kShopTipAd[] = "SHOP_TIP_AD";  // Watch a video for free coins!
inline constexpr const char kShopTipNotEnough[] = "SHOP_TIP_NOT_ENOUGH";  // Not enough coins yet. Play a level!
inline constexpr const char kShopTipLocked[] = "SHOP_TIP_LOCKED";  // Locked! Buy a random skin to get it.
inline constexpr const char kShopAllOwned[] = "SHOP_ALL_OWNED";  // You own every skin!
inline constexpr const char kShopNewSkinFormat[] = "SHOP_NEW_SKIN_FORMAT";  // {0} joins your crowd!

// Spin wheel.
inline constexpr const char kWheelTitle[] = "WHEEL_TITLE";  // LUCKY WHEEL
inline constexpr const char kSpin[] = "SPIN";  // SPIN
inline constexpr const char kFreeSpin[] = "FREE_SPIN";  // FREE SPIN
inline constexpr const char kNewSkin[] = "NEW_SKIN";  // NEW SKIN!

// Special skin.
inline constexpr const char kSpecialSkinTitle[] = "SPECIAL_SKIN_TITLE";  // SPECIAL SKIN
inline constexpr const char kSpecialSkinProgressFormat[] = "SPECIAL_SKIN_PROGRESS_FORMAT";  // Progress {0}%
inline constexpr const char kSkinUnlocked[] = "SKIN_UNLOCKED";  // SKIN UNLOCKED!
inline constexpr const char kContinue[] = "CONTINUE";  // CONTINUE

/// Every key above, for checks of the shipped files.
// Settings: the language row.
inline constexpr const char kLanguage[] = "LANGUAGE";  // LANGUAGE

inline constexpr const char* kAll[] = {
    kLoading,
    kTagline,
    kLevelFormat,
    kPlay,
    kSteerHint,
    kLevelComplete,
    kWinSubtitle,
    kNext,
    kCrowdLost,
    kLoseSubtitle,
    kTryAgain,
    kVideoNotReady,
    kCoins,
    kHudFreeze,
    kUpgradeUnits,
    kUpgradeIncome,
    kUpgradeLvlFormat,
    kUnitsBoostFormat,
    kFree,
    kSkins,
    kWheel,
    kSettings,
    kSound,
    kVibration,
    kClaim,
    kClaimBoostedFormat,
    kNoThanks,
    kReward,
    kLeaderboard,
    kLeaderboardYou,
    kLevelFailed,
    kResetProgress,
    kResetProgressInfo,
    kPrivacy,
    kConfirmTitle,
    kOk,
    kCancel,
    kYes,
    kNo,
    kClose,
    kOn,
    kOff,
    kLvlsRewardTitleFormat,
    kLvlsRewardText,
    kShop,
    kShopBuyRandom,
    kShopCoinsFormat,
    kShopTipCrowd,
    kShopTipAd,
    kShopTipNotEnough,
    kShopTipLocked,
    kShopAllOwned,
    kShopNewSkinFormat,
    kWheelTitle,
    kSpin,
    kFreeSpin,
    kNewSkin,
    kSpecialSkinTitle,
    kSpecialSkinProgressFormat,
    kSkinUnlocked,
    kContinue,
    kLanguage,
};

}  // namespace text_keys
