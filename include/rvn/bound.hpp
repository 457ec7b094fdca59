// The address a name is bound to, as this library's calls through it go:
// read at run time, never folded by the compiler (which takes two names it
// sees declared apart for two functions). Compared with a hidden alias of
// the library's own definition, it tells whether another image has taken
// the name over.
#pragma once

namespace rvn {
template <class F>
inline const void* bound(F* address) {
  const void* p = reinterpret_cast<const void*>(address);
  asm("" : "+r"(p));
  return p;
}
}  // namespace rvn
