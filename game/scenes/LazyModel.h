#pragma once

#include "engine/core/Component.h"

namespace game {

// The part models LazyModel can build (see PartModels.h).
enum class PartModel { wheel, nitro, engine, roller, digger, chain };

// A part's model built the first time its object shows: an upgrader carries a look for every
// kind and level but shows one, so only the looks it shows are made. Every object costs the
// interface and the frame a little, shown or not.
class LazyModel : public eng::ComponentOf<LazyModel> {
 public:
  PartModel model = PartModel::wheel;
  int level = 0;

  void Reflect(eng::FieldVisitor& v) override;
  void OnEnable() override;

  bool built() const { return built_; }

 private:
  bool built_ = false;
};

}  // namespace game
