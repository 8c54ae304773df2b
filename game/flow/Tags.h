#pragma once

namespace game::tag {

// Every tag the game gives an object and compares against; one place, so a typo cannot split
// a tag in two. The main camera's tag is the engine's (eng::Camera::kMainCameraTag).
inline constexpr char kPlayer[] = "Player";
inline constexpr char kFinish[] = "Finish";
inline constexpr char kQuestion[] = "Question";
inline constexpr char kDock[] = "Dock";
inline constexpr char kUpgrader[] = "Upgrader";
inline constexpr char kDigger[] = "digger";
inline constexpr char kStone[] = "Stone";
inline constexpr char kStonePart[] = "stonePart";
inline constexpr char kBomb[] = "bomb";
inline constexpr char kFireTrigger[] = "FireTrigger";
inline constexpr char kDustDestroyer[] = "dustdestroyer";

}  // namespace game::tag
