// Trace-line formatting; see trace_format.hpp.
#include "trace_format.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace rvn_standin {
namespace {

// Stores what fits below the bound, counts everything.
class sink {
 public:
  // One character is held back for the terminator, which finish writes. A bound of zero leaves no
  // room, so buf is never touched and may be null.
  sink(char* buf, size_t bound) : buf_(buf), room_(bound ? bound - 1 : 0) {}
  void put(const char* s, size_t n) {
    if (used_ < room_) {
      const size_t take = n < room_ - used_ ? n : room_ - used_;
      std::memcpy(buf_ + used_, s, take);
      used_ += take;
    }
    // Counted even when nothing was stored, to report the full length as vsnprintf does: with a
    // bound of 4, putting "hello" stores "hel" and finish returns 5.
    total_ += n;
  }
  void put(char c) { put(&c, 1); }
  int finish(size_t bound) {
    if (bound) buf_[used_] = '\0';
    return static_cast<int>(total_);
  }

 private:
  char* buf_;
  size_t room_, used_ = 0, total_ = 0;
};

template <class T> void put_decimal(sink& out, T v) {
  // Enough for any 64-bit integer: the longest, -9223372036854775808, takes 20 characters. No
  // terminator is needed, as the length comes from r.ptr.
  char digits[24];
  auto r = std::to_chars(digits, digits + sizeof digits, v);
  out.put(digits, static_cast<size_t>(r.ptr - digits));
}

void put_address(sink& out, const void* p) {
  if (!p) return out.put("(nil)", 5);
  char digits[2 + 16];
  digits[0] = '0';
  digits[1] = 'x';
  auto r = std::to_chars(digits + 2, digits + sizeof digits, reinterpret_cast<uintptr_t>(p), 16);
  out.put(digits, static_cast<size_t>(r.ptr - digits));
}

// The conversion at fmt (just after its '%') when it is one of the plain
// ones: its letter code and its length in characters; 0 otherwise.
struct conversion { char code; int length; };
// Anything unlisted, such as the 5 of "%5d" or the u of "%u", gives code 0 and sends the caller to
// vsnprintf. f[2] is read only after f[1] proved to be 'l', so the test never runs past the end of
// the format.
conversion plain(const char* f) {
  switch (f[0]) {
    case 'c': case 'd': case 'i': case 'p': case 's': case '%': return {f[0], 1};
    case 'l':
      if (f[1] == 'l' && (f[2] == 'i' || f[2] == 'd')) return {'L', 3};
      if (f[1] == 'i' || f[1] == 'd') return {'l', 2};
      return {0, 0};
    default: return {0, 0};
  }
}

}  // namespace

int format_trace(char* buf, size_t bound, const char* fmt, va_list ap) {
  va_list whole;  // for the C library, should the format need it
  va_copy(whole, ap);
  sink out(buf, bound);
  for (const char* f = fmt; *f;) {
    const char* pct = std::strchr(f, '%');
    if (!pct) {
      out.put(f, std::strlen(f));
      break;
    }
    out.put(f, static_cast<size_t>(pct - f));
    const conversion c = plain(pct + 1);
    switch (c.code) {
      // A char passed through variable arguments is promoted to int and must be fetched as one.
      case 'c': out.put(static_cast<char>(va_arg(ap, int))); break;
      case 'd': case 'i': put_decimal(out, va_arg(ap, int)); break;
      case 'l': put_decimal(out, va_arg(ap, long)); break;
      case 'L': put_decimal(out, va_arg(ap, long long)); break;
      case 'p': put_address(out, va_arg(ap, void*)); break;
      case 's': {
        const char* s = va_arg(ap, const char*);
        if (s) out.put(s, std::strlen(s));
        else out.put("(null)", 6);
        break;
      }
      case '%': out.put('%'); break;
      default: {
        // Starts over from the first character of fmt, overwriting what the sink stored. It needs
        // the untouched copy of the arguments, since ap has already moved past those consumed by
        // earlier conversions.
        const int n = std::vsnprintf(buf, bound, fmt, whole);
        va_end(whole);
        return n;
      }
    }
    f = pct + 1 + c.length;
  }
  va_end(whole);
  return out.finish(bound);
}

size_t trace_record(char* buf, size_t size, const char* line, double seconds) {
  sink out(buf, size);
  out.put("RVN_VERBOSE ", 12);
  if (line) out.put(line, std::strlen(line));
  out.put(' ');
  // Room for any double in fixed notation with two decimals.
  char digits[400];
  const double us = seconds * 1e6;
  auto r = std::to_chars(digits, digits + sizeof digits, us, std::chars_format::fixed, 2);
  // After a failed conversion r.ptr does not mark the end of any text, so it is set again from the
  // length snprintf reports.
  if (r.ec != std::errc()) r.ptr = digits + std::snprintf(digits, sizeof digits, "%.2f", us);
  out.put(digits, static_cast<size_t>(r.ptr - digits));
  out.put("us\n", 3);
  const int n = out.finish(size);
  // finish counts the whole record, but the caller needs what was stored: a record of 24
  // characters in a buffer of 16 returns 15.
  return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}

}  // namespace rvn_standin
