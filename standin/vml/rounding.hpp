// The directions of rounding by instruction, by name, for the forms: to
// the nearest (halfway cases to the even one), down, up, toward zero, and
// the current mode's. The values are the rounding instructions' own
// immediates, which every instruction set's header takes as they are.
#pragma once

namespace rvn::standin::vml::simd {

enum class Rounding : int { nearest = 0, down = 1, up = 2, toward_zero = 3, current = 4 };

}  // namespace rvn::standin::vml::simd
