#pragma once
#include <QtGlobal>

#include <optional>

namespace lq {

// The program's one random source. Randomize() seeds it from the clock at
// the start of each run, unless a test has fixed the seed.
void Randomize();
// Uniform from 0 to n - 1 (n > 0).
int Random(int n);
// Every later Randomize() seeds with `seed`; nullopt restores the clock.
void FixRandomSeed(std::optional<quint32> seed);

} // namespace lq
