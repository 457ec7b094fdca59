// The address of a core entry seen as another entry type with the same
// leading arguments (the callee ignores what it does not take).
#pragma once

namespace rvn {
template <class To, class From>
inline To entry_as(From* fn) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(fn));
}
}  // namespace rvn
