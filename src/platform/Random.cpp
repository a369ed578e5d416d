#include "platform/Random.h"

#include <chrono>
#include <random>

namespace lq {

namespace {
std::mt19937& engine() {
  static std::mt19937 e(5489u);
  return e;
}
std::optional<quint32>& fixedSeed() {
  static std::optional<quint32> seed;
  return seed;
}
} // namespace

void Randomize() {
  if (fixedSeed()) {
    engine().seed(*fixedSeed());
    return;
  }
  // Nanoseconds, so that two runs started within a millisecond still differ.
  const auto ns = quint64(std::chrono::system_clock::now().time_since_epoch().count());
  engine().seed(quint32(ns ^ (ns >> 32)));
}

int Random(int n) {
  if (n <= 1)
    return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(engine());
}

void FixRandomSeed(std::optional<quint32> seed) { fixedSeed() = seed; }

} // namespace lq
