/*
 * Defines the remote settings as constants that tie a key to a value type and, except for texts, a
 * default. The type of the constant selects the overload of RemoteSettings::Get, so the calling
 * code does not repeat the key, the type or the default. The kAll array lists the same keys with a
 * type tag, for code that has to walk the whole table. A new setting needs both a constant and an
 * entry there.
 */
#pragma once

#include <array>

namespace game {

// Every remote setting the game reads, with its type and the default used at the lookup.
// docs/remote-settings.md and assets/remote-config.example.json list the same keys (a test
// holds them to this table).
enum class RemoteType { Float, Int, Bool, Text };

// A struct per value type lets overloading pick the lookup: a RemoteFloat comes back as a float, a
// RemoteText as an optional string.
struct RemoteFloat {
  const char* key;
  float def;
};
struct RemoteInt {
  const char* key;
  int def;
};
struct RemoteBool {
  const char* key;
  bool def;
};
// Text lookups have no default: an absent text is the answer.
struct RemoteText {
  const char* key;
};

namespace remote {

// Numeric defaults in this table are 0 and flags are false, so code that reads a setting has to
// cope with zero when no value is held.
inline constexpr RemoteFloat upgradePopupDuration{"upgrade_popup_duration", 0.0f};
inline constexpr RemoteBool competitionEnabled{"competition_enabled", false};
inline constexpr RemoteFloat endlevelMultiplier{"endlevel_multiplier", 0.0f};
inline constexpr RemoteFloat maxCostValue{"max_cost_value", 0.0f};
inline constexpr RemoteText costs{"costs"};
inline constexpr RemoteFloat baseValue{"base_value", 0.0f};
inline constexpr RemoteFloat increment{"increment", 0.0f};
inline constexpr RemoteFloat expoRatio{"expo_ratio", 0.0f};
inline constexpr RemoteInt level2OfferAfterSpawns{"level_2_offer_after_spawns", 0};
inline constexpr RemoteFloat newItemCostAcceleration{"new_item_cost_acceleration", 0.0f};
inline constexpr RemoteBool isHighscoreLineEnabled{"is_highscore_line_enabled", false};
inline constexpr RemoteFloat incomeButtonCostAcceleration{"income_button_cost_acceleration", 0.0f};
inline constexpr RemoteFloat incomeIncreaseSlowdown{"income_increase_slowdown", 0.0f};
// The spelling inside the quotes is the key itself. Lookups match it exactly, so changing it here
// alone would miss the value in a settings file that uses this spelling.
inline constexpr RemoteFloat firstIntersititialAdDelay{"first_intersititial_ad_delay", 0.0f};
inline constexpr RemoteFloat nextIntersititialAdDelay{"next_intersititial_ad_delay", 0.0f};
inline constexpr RemoteFloat firstRequestStoreReviewDelay{"first_request_store_review_delay", 0.0f};
inline constexpr RemoteFloat nextRequestStoreReviewDelay{"next_request_store_review_delay", 0.0f};
inline constexpr RemoteFloat autoTapRate{"auto_tap_rate", 0.0f};
inline constexpr RemoteFloat autoTapDuration{"auto_tap_duration", 0.0f};
inline constexpr RemoteFloat incomeMultiplier{"income_multiplier", 0.0f};
inline constexpr RemoteFloat incomeMultiplierDuration{"income_multiplier_duration", 0.0f};

// Carries no default, since the defaults differ in type and could not share one array element.
struct Entry {
  const char* key;
  RemoteType type;
};
// The size is fixed by hand: one entry too many does not compile, while a size larger than the
// list leaves a last entry with a null key. The tag must also be kept in step with the struct of
// its constant.
inline constexpr std::array<Entry, 21> kAll{{
    {upgradePopupDuration.key, RemoteType::Float},
    {competitionEnabled.key, RemoteType::Bool},
    {endlevelMultiplier.key, RemoteType::Float},
    {maxCostValue.key, RemoteType::Float},
    {costs.key, RemoteType::Text},
    {baseValue.key, RemoteType::Float},
    {increment.key, RemoteType::Float},
    {expoRatio.key, RemoteType::Float},
    {level2OfferAfterSpawns.key, RemoteType::Int},
    {newItemCostAcceleration.key, RemoteType::Float},
    {isHighscoreLineEnabled.key, RemoteType::Bool},
    {incomeButtonCostAcceleration.key, RemoteType::Float},
    {incomeIncreaseSlowdown.key, RemoteType::Float},
    {firstIntersititialAdDelay.key, RemoteType::Float},
    {nextIntersititialAdDelay.key, RemoteType::Float},
    {firstRequestStoreReviewDelay.key, RemoteType::Float},
    {nextRequestStoreReviewDelay.key, RemoteType::Float},
    {autoTapRate.key, RemoteType::Float},
    {autoTapDuration.key, RemoteType::Float},
    {incomeMultiplier.key, RemoteType::Float},
    {incomeMultiplierDuration.key, RemoteType::Float},
}};

}  // namespace remote
}  // namespace game
