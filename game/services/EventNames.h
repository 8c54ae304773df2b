#pragma once

namespace game::event {

// Every analytics and app-event name the game reports; the receiving dashboards match them
// exactly, spelling included.
inline constexpr char kUpgrade[] = "upgrade";
inline constexpr char kRewardedTapped[] = "rw_tapped";
inline constexpr char kRewardedSuccessful[] = "rw_successful";
inline constexpr char kPlayTransaction[] = "play_transaction";
inline constexpr char kMapSceneOpened[] = "Map_Scene_Opened";
inline constexpr char kLevelStarted[] = "level_started";
inline constexpr char kLevelCompleted[] = "level_completed";
inline constexpr char kLevelFailed[] = "level_failed";
inline constexpr char kAdImpression[] = "ad_impression";
inline constexpr char kCustomAdImpression[] = "custom_ad_impression";
inline constexpr char kWatchRewarded[] = "watch_rewarded";
inline constexpr char kRewardedWatched[] = "rewardedWatched";
inline constexpr char kInterstitialWatched[] = "intersititialWatched";

}  // namespace game::event
