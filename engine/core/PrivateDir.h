#pragma once

#include <memory>
#include <optional>
#include <string>

namespace eng {

// A fresh directory under the temporary directory that only this user can enter (mkdtemp,
// mode 0700), removed with everything in it when this goes. Nothing already there, nor a
// link another user planted, is ever written through.
class PrivateDir {
 public:
  // The directory, named `prefix` and a random suffix; null and `error` when none can be made.
  static std::unique_ptr<PrivateDir> Make(const std::string& prefix, std::string& error);
  ~PrivateDir();
  PrivateDir(const PrivateDir&) = delete;
  PrivateDir& operator=(const PrivateDir&) = delete;

  // A new file `name` in it holding `text`: its path, or none when it cannot be written.
  std::optional<std::string> Write(const std::string& name, const std::string& text) const;
  const std::string& path() const { return path_; }

 private:
  explicit PrivateDir(std::string path) : path_(std::move(path)) {}

  std::string path_;
};

}  // namespace eng
