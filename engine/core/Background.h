#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace eng {

// `make` run on a worker thread, its result waited for through the future: start-up work that
// can go on while the window opens. The page's build has no threads, so there it runs at once;
// where a thread cannot be started it runs when the result is first asked for.
template <class F>
std::future<std::invoke_result_t<F>> InBackground(F make) {
#ifdef __EMSCRIPTEN__
  std::packaged_task<std::invoke_result_t<F>()> task(std::move(make));
  auto result = task.get_future();
  task();
  return result;
#else
  return std::async(std::launch::async | std::launch::deferred, std::move(make));
#endif
}

}  // namespace eng
