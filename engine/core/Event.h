#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

// A multicast event. A handler is identified by its owner and a key (the method's name):
// adding one twice runs it twice, and a removal takes away one registration. Handlers of a
// destroyed owner are never called.
template <class... Args>
class Event {
 public:
  void Add(const Component& owner, std::string key, std::function<void(Args...)> fn) {
    handlers_.push_back({&owner, owner.LifeToken(), true, std::move(key), std::move(fn)});
  }
  // A handler with no owning component, for engine and service code that outlives scenes.
  void Add(std::string key, std::function<void(Args...)> fn) {
    handlers_.push_back({nullptr, {}, false, std::move(key), std::move(fn)});
  }
  // Removes the most recent matching registration; false when there was none.
  bool Remove(const Component* owner, const std::string& key) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->owner == owner && it->key == key) {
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
      n += Live(h) ? 1 : 0;
    return n;
  }
  size_t Count(const Component* owner, const std::string& key) const {
    size_t n = 0;
    for (const auto& h : handlers_)
      n += (Live(h) && h.owner == owner && h.key == key) ? 1 : 0;
    return n;
  }

  // Runs the handlers registered when the call began, in order of registration.
  void Invoke(Args... args) {
    Prune();
    const std::vector<Handler> snapshot = handlers_;
    for (const Handler& h : snapshot) {
      if (!Live(h)) continue;
      const std::string context = (h.owner ? std::string(h.owner->TypeName()) + "." : "") + h.key;
      RunGuarded(context, [&] { h.fn(args...); });
    }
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
  void Prune() {
    std::erase_if(handlers_, [](const Handler& h) { return !Live(h); });
  }

  std::vector<Handler> handlers_;
};

}  // namespace eng
