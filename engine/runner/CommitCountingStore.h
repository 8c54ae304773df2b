#pragma once

#include "engine/store/PrefStore.h"

namespace eng {

// A store in front of another that counts its commits for the profile: each write outside a
// transaction and each outermost transaction is one, as the store under it commits them. A
// store that counts its own commits makes this unneeded; the profiler reads either.
class CommitCountingStore final : public PrefStore {
 public:
  explicit CommitCountingStore(PrefStore& inner) : inner_(inner) {}

  std::optional<Value> Read(const std::string& key) const override { return inner_.Read(key); }
  void Write(const std::string& key, const Value& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::vector<Entry> Entries() const override { return inner_.Entries(); }
  void Transaction(const std::function<void()>& writes) override;

  long commits() const { return commits_; }

 private:
  void Committed() {
    if (depth_ == 0) ++commits_;
  }

  PrefStore& inner_;
  int depth_ = 0;
  long commits_ = 0;
};

}  // namespace eng
