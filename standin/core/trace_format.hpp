// Formatting of trace lines without the C library's printf machinery.
//
// The trace formats use a handful of plain conversions (%c, %d, %lli, %p,
// %s, %%); those are formatted here with the results printf gives for
// them. A format with anything else (flags, widths, precisions, other
// conversions) is handed to vsnprintf whole.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace rvn_standin {

// As vsnprintf(buf, bound, fmt, ap): at most bound - 1 characters and a
// terminating zero are stored; the result is the length of the whole text.
int format_trace(char* buf, size_t bound, const char* fmt, va_list ap);

// "RVN_VERBOSE <line> <microseconds with two decimals>us\n" into buf
// (which holds at least size characters); the result is its length,
// clipped to size - 1.
size_t trace_record(char* buf, size_t size, const char* line, double seconds);

}  // namespace rvn_standin
