#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace eng {

// A multicast event. A handler is identified by its owner and a key (the method's name):
// adding one twice runs it twice, and a removal takes away one registration. Handlers of a
// destroyed owner are never called.
template <class... Args>
class Event {
 public:
  void Add(const Component& owner, std::string key, std::function<void(Args...)> fn) {
    handlers_.push_back(std::make_shared<const Handler>(
        Handler{&owner, owner.LifeToken(), true, std::move(key), std::move(fn)}));
  }
  // A handler with no owning component, for engine and service code that outlives scenes.
  void Add(std::string key, std::function<void(Args...)> fn) {
    handlers_.push_back(std::make_shared<const Handler>(
        Handler{nullptr, {}, false, std::move(key), std::move(fn)}));
  }
  // Removes the most recent matching registration; false when there was none.
  bool Remove(const Component* owner, const std::string& key) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if ((*it)->owner == owner && (*it)->key == key) {
        handlers_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  bool Remove(const Component& owner, const std::string& key) { return Remove(&owner, key); }
  void Clear() { handlers_.clear(); }

  size_t Count() const {
    size_t n = 0;
    for (const auto& h : handlers_)
      n += Live(*h) ? 1 : 0;
    return n;
  }
  size_t Count(const Component* owner, const std::string& key) const {
    size_t n = 0;
    for (const auto& h : handlers_)
      n += (Live(*h) && h->owner == owner && h->key == key) ? 1 : 0;
    return n;
  }

  // Runs the handlers registered when the call began, in order of registration. A handler
  // that throws ends only its own call, with one log line.
  void Invoke(Args... args) {
    Prune();
    // The reused snapshot keeps steady dispatch free of allocation; a nested call copies.
    std::vector<std::shared_ptr<const Handler>> nested;
    auto& snapshot = depth_ == 0 ? snapshot_ : nested;
    snapshot.assign(handlers_.begin(), handlers_.end());
    ++depth_;
    for (const auto& h : snapshot) {
      if (!Live(*h)) continue;
      try {
        h->fn(args...);
      } catch (const std::exception& e) {
        LogFailure(*h, e.what());
      } catch (...) {
        LogFailure(*h, "unknown error");
      }
    }
    --depth_;
    if (depth_ == 0) snapshot_.clear();
  }

 private:
  struct Handler {
    const Component* owner;
    std::weak_ptr<const bool> life;
    bool owned;
    std::string key;
    std::function<void(Args...)> fn;
  };
  static bool Live(const Handler& h) { return !h.owned || !h.life.expired(); }
  static void LogFailure(const Handler& h, const char* what) {
    Log::Write((h.owner ? std::string(h.owner->TypeName()) + "." : std::string()) + h.key + ": " +
               what);
  }
  void Prune() {
    std::erase_if(handlers_, [](const auto& h) { return !Live(*h); });
  }

  std::vector<std::shared_ptr<const Handler>> handlers_;
  std::vector<std::shared_ptr<const Handler>> snapshot_;
  int depth_ = 0;
};

}  // namespace eng
