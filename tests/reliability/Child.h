#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace reliability {

// A program run in the background, its output in a file, so a test can act on it while it
// runs and kill it at a moment of its choosing.
class Child {
 public:
  using Clock = std::chrono::steady_clock;

  // `env` entries are "NAME=value", set on top of this process's environment.
  Child(const std::vector<std::string>& argv, const std::filesystem::path& output,
        const std::filesystem::path& cwd = {},
        const std::vector<std::pair<std::string, std::string>>& env = {}) {
    std::vector<char*> args;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ != 0) return;
    for (const auto& [name, value] : env)
      setenv(name.c_str(), value.c_str(), 1);
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  ~Child() {
    if (running()) Kill();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  Clock::time_point startedAt() const { return started_; }
  bool running() {
    Poll();
    return pid_ > 0 && !status_;
  }

  // The exit code (minus the signal that ended it), or nullopt while it runs after `timeout`.
  std::optional<int> Wait(std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    while (running() && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!status_) return std::nullopt;
    return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -WTERMSIG(*status_);
  }

  // SIGTERM, and SIGKILL when that has not ended it within `grace`.
  void Terminate(std::chrono::milliseconds grace = std::chrono::milliseconds(5000)) {
    if (!running()) return;
    kill(pid_, SIGTERM);
    Wait(grace);
    Kill();
  }

  // SIGKILL at once, unless it has ended already; Wait tells which.
  void Kill() {
    if (!running()) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    status_ = status;
  }

 private:
  void Poll() {
    if (pid_ <= 0 || status_) return;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  }

  pid_t pid_ = -1;
  std::optional<int> status_;
  Clock::time_point started_;
};

}  // namespace reliability
