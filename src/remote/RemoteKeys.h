// The keys under which the remote-configuration service keeps the game's nine tuning documents.
#pragma once

#include <array>

namespace RemoteKeys {

// These strings are more than service keys: RemoteDocument also prints them in warnings and looks
// up accepted ranges by them, so they must match exactly.
inline constexpr const char* kIncremental = "IncrementalSettings";
inline constexpr const char* kTraining = "TrainingSettings";
inline constexpr const char* kRace = "RaceSettings";
inline constexpr const char* kSkill = "SkillSettings";
inline constexpr const char* kGameplay = "GameplaySettings";
inline constexpr const char* kCharacter = "CharacterSettings";
inline constexpr const char* kRewarded = "RewardedSettings";
inline constexpr const char* kTreadmill = "TreadmillSetting";
inline constexpr const char* kInterstitial = "InterstitialSettings";

// The size is fixed at 9: a tenth entry won't compile, while a dropped one would leave a null
// pointer at the end.
inline constexpr std::array<const char*, 9> kAll{kIncremental, kTraining,  kRace,      kSkill,       kGameplay,
                                                 kCharacter,   kRewarded, kTreadmill, kInterstitial};

}  // namespace RemoteKeys
