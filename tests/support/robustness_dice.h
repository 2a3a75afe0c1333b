#pragma once
// The random source of the robustness tests: a fixed engine drawn with plain modulo, so that a
// seed gives the same values with every standard library. The seed and the amount of work are
// fixed; OB_ROBUSTNESS_SEED and OB_ROBUSTNESS_SCALE (a multiplier) let a developer search
// further by hand without changing what CI runs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace ob::testing {

class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(seed) {}
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
  bool percent(int p) { return below(100) < static_cast<std::size_t>(p); }
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[below(items.size())];
  }

 private:
  std::mt19937_64 engine_;
};

// The address and undefined-behaviour sanitizers slow every step several times over, and
// allocation-heavy work (the symbolic layer's) up to twenty times; the time bounds allow for
// that rather than fail a sanitized run for being slow.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kTimeBoundFactor = 25;
#else
inline constexpr int kTimeBoundFactor = 1;
#endif

inline std::uint64_t robustness_seed(std::uint64_t fixed) {
  const char* text = std::getenv("OB_ROBUSTNESS_SEED");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : fixed;
}

inline int robustness_scale() {
  const char* text = std::getenv("OB_ROBUSTNESS_SCALE");
  const int scale = text != nullptr ? std::atoi(text) : 1;
  return scale > 0 ? scale : 1;
}

}  // namespace ob::testing
