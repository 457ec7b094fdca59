// The table of forms: its tier conditionals pass.
#pragma once
#if RVN_VML_TIER == 7
inline constexpr int kTurns = 4;
#else
inline constexpr int kTurns = 1;
#endif
