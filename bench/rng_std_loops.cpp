// The standard library's loops of rng_bench.cpp, built for the processor
// running the benchmark.
#include "bench/rng_std_loops.hpp"

// The engine and the distribution are the loop's own locals while it runs,
// as in a user's function, so that the compiler keeps their state where it
// likes; they are handed back after the loop.
void std_normal_numbers(std::mt19937& engine, std::normal_distribution<double>& normal, double* r, std::ptrdiff_t n) {
  std::mt19937 e = engine;
  std::normal_distribution<double> d = normal;
  for (std::ptrdiff_t i = 0; i < n; ++i) r[i] = d(e);
  engine = e, normal = d;
}

void std_uniform_numbers(std::mt19937& engine, std::uniform_real_distribution<double>& uniform, double* r,
                         std::ptrdiff_t n) {
  std::mt19937 e = engine;
  for (std::ptrdiff_t i = 0; i < n; ++i) r[i] = uniform(e);
  engine = e;
}
