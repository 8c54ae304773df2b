#pragma once

#include "game/scenes/LevelData.h"

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace game {

class Question;

// A question mark on the track with its offer: a trigger tagged "Question" at the level file's
// z (measured from the car's rest marker) under `track`, and a hidden offer canvas inside it
// for the named part, with the watch and "No thanks" buttons bound.
Question& PlaceQuestionMark(eng::World& world, eng::SceneObject& track,
                            const LevelData::QuestionMark& mark);

}  // namespace game
