// The spies of the frame tests: the kernels the layer resolves, every call
// they see, and the reports that reach xerbla_.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "rvn/core/vsl.h"
#include "rvn_types.h"

namespace spy {

// One kernel call: its symbol and its arguments as 64-bit words (addresses,
// integers and the bits of real arguments converted to double).
struct Call {
  std::string kernel;
  std::vector<uint64_t> args;
  std::vector<double> reals;
};

struct Report {
  std::string name;
  rvn_int position;
  int32_t length;
};

extern std::vector<Call> calls;
extern std::vector<Report> reports;
extern std::vector<std::string> lookups;
// The statuses the spy kernels return, in turn (0 once used up).
extern std::vector<int32_t> statuses;
// Lookups come back empty, as after a failed load whose exit handler
// returned.
extern bool empty_lookups;

void reset();
int32_t next_status();

// A stream record the stream check accepts, and one it rejects.
extern rvn_vsl_stream_head good_stream, bad_stream;

}  // namespace spy
