// The keys of the game's texts, one constant per key. Their texts, English
// included, live in one place: assets/Localization/Texts.csv (a row per key,
// a column each for PL, EN, DE and FR). A screen shows one with
//
//   Localize(label, text_keys::kPlay);                    // a label that follows the language
//   LanguageManager::TextOrEnglish(text_keys::kVideoNotReady);  // a text for a toast or a format
//
// Keys ending in _FORMAT hold a "{0}" for a number the screen fills in.
// A new key goes in the file and here (and in kAll).
#pragma once

namespace text_keys {

// Loading, title and hints of the screens the game shows today.
inline constexpr const char kLoading[] = "LOADING";
inline constexpr const char kTagline[] = "TAGLINE";
inline constexpr const char kLevelFormat[] = "LEVEL_FORMAT";
inline constexpr const char kPlay[] = "PLAY";
inline constexpr const char kSteerHint[] = "STEER_HINT";
inline constexpr const char kLevelComplete[] = "LEVEL_COMPLETE";
inline constexpr const char kWinSubtitle[] = "WIN_SUBTITLE";
inline constexpr const char kNext[] = "NEXT";
inline constexpr const char kCrowdLost[] = "CROWD_LOST";
inline constexpr const char kLoseSubtitle[] = "LOSE_SUBTITLE";
inline constexpr const char kTryAgain[] = "TRY_AGAIN";
inline constexpr const char kVideoNotReady[] = "VIDEO_NOT_READY";
inline constexpr const char kCoins[] = "COINS";

// In-level HUD.
inline constexpr const char kHudFreeze[] = "HUD_FREEZE";

// Start screen and upgrades.
inline constexpr const char kUpgradeUnits[] = "UPGRADE_UNITS";
inline constexpr const char kUpgradeIncome[] = "UPGRADE_INCOME";
inline constexpr const char kUpgradeLvlFormat[] = "UPGRADE_LVL_FORMAT";
inline constexpr const char kUnitsBoostFormat[] = "UNITS_BOOST_FORMAT";
inline constexpr const char kFree[] = "FREE";
inline constexpr const char kSkins[] = "SKINS";
inline constexpr const char kWheel[] = "WHEEL";
inline constexpr const char kSettings[] = "SETTINGS";
inline constexpr const char kSound[] = "SOUND";
inline constexpr const char kVibration[] = "VIBRATION";

// Win screen and leaderboard.
inline constexpr const char kClaim[] = "CLAIM";
inline constexpr const char kClaimBoostedFormat[] = "CLAIM_BOOSTED_FORMAT";
inline constexpr const char kNoThanks[] = "NO_THANKS";
inline constexpr const char kReward[] = "REWARD";
inline constexpr const char kLeaderboard[] = "LEADERBOARD";
inline constexpr const char kLeaderboardYou[] = "LEADERBOARD_YOU";

// Lose, settings and confirmation popups; the ten-level reward.
inline constexpr const char kLevelFailed[] = "LEVEL_FAILED";
inline constexpr const char kResetProgress[] = "RESET_PROGRESS";
inline constexpr const char kResetProgressInfo[] = "RESET_PROGRESS_INFO";
inline constexpr const char kPrivacy[] = "PRIVACY";
inline constexpr const char kConfirmTitle[] = "CONFIRM_TITLE";
inline constexpr const char kOk[] = "OK";
inline constexpr const char kCancel[] = "CANCEL";
inline constexpr const char kYes[] = "YES";
inline constexpr const char kNo[] = "NO";
inline constexpr const char kClose[] = "CLOSE";
inline constexpr const char kOn[] = "ON";
inline constexpr const char kOff[] = "OFF";
inline constexpr const char kLvlsRewardTitleFormat[] = "LVLS_REWARD_TITLE_FORMAT";
inline constexpr const char kLvlsRewardText[] = "LVLS_REWARD_TEXT";

// Skin shop.
inline constexpr const char kShop[] = "SHOP";
inline constexpr const char kShopBuyRandom[] = "SHOP_BUY_RANDOM";
inline constexpr const char kShopCoinsFormat[] = "SHOP_COINS_FORMAT";
inline constexpr const char kShopTipCrowd[] = "SHOP_TIP_CROWD";
inline constexpr const char kShopTipAd[] = "SHOP_TIP_AD";
inline constexpr const char kShopTipNotEnough[] = "SHOP_TIP_NOT_ENOUGH";
inline constexpr const char kShopTipLocked[] = "SHOP_TIP_LOCKED";
inline constexpr const char kShopAllOwned[] = "SHOP_ALL_OWNED";
inline constexpr const char kShopNewSkinFormat[] = "SHOP_NEW_SKIN_FORMAT";

// Spin wheel.
inline constexpr const char kWheelTitle[] = "WHEEL_TITLE";
inline constexpr const char kSpin[] = "SPIN";
inline constexpr const char kFreeSpin[] = "FREE_SPIN";
inline constexpr const char kNewSkin[] = "NEW_SKIN";

// Special skin.
inline constexpr const char kSpecialSkinTitle[] = "SPECIAL_SKIN_TITLE";
inline constexpr const char kSpecialSkinProgressFormat[] = "SPECIAL_SKIN_PROGRESS_FORMAT";
inline constexpr const char kSkinUnlocked[] = "SKIN_UNLOCKED";
inline constexpr const char kContinue[] = "CONTINUE";

// Settings: the language row.
inline constexpr const char kLanguage[] = "LANGUAGE";

/// Every key above, for checks of the shipped files.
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
