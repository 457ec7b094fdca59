// The user's alternative to the library's generators, in a source of its
// own (rng_std_loops.cpp) built as a user compiling for the machine would
// build it (-O3 -march=native): n numbers from std::normal_distribution
// (or std::uniform_real_distribution) of mean 0 and deviation 1 (on [0, 1))
// over a std::mt19937 engine.
#pragma once

#include <cstddef>
#include <random>

void std_normal_numbers(std::mt19937& engine, std::normal_distribution<double>& normal, double* r, std::ptrdiff_t n);
void std_uniform_numbers(std::mt19937& engine, std::uniform_real_distribution<double>& uniform, double* r,
                         std::ptrdiff_t n);
