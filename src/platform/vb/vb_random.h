#pragma once

// Rnd and Randomize with the original's 24-bit generator: the same start value,
// so an unseeded run gives the original's sequence (0.7055475, 0.533424, ...),
// and Rnd(-1) gives 0.224007 as it did. Rnd(negative) reseeds from the number,
// Rnd(0) repeats the last value, Rnd(positive) or Rnd() gives the next.
// Randomize(n) mixes n into the seed as the original is described to; sequences
// after Randomize are deterministic for a given n but not promised to be the
// original's.
namespace vb {

float Rnd();
float Rnd(double number);
void Randomize();  // seeds from Timer
void Randomize(double number);
void ResetRandomState();  // back to the start value, for tests

}  // namespace vb
