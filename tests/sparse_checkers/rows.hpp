// The classic sparse BLAS table seen from a test: one Row per routine with
// its argument names and kinds, its three name variants and its checker
// callable on an argument store, and the spied core entries that record
// what reached them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rvn/kinds.h"

namespace spt {

// One value per 1-based position: an API integer, a letter or descriptor
// text, an integer array (conversion control), or a distinct block whose
// address stands for every other argument; any may be a null address.
struct Args {
  static constexpr int kMax = 18;
  rvn_int ints[kMax + 1] = {};
  rvn_int job[kMax + 1][8] = {};
  std::string text[kMax + 1];
  bool null[kMax + 1] = {};
  alignas(16) unsigned char blob[kMax + 1][64] = {};
  int32_t hidden[4] = {};
  void* at(int pos, char kind);
};

using Call = void (*)(Args&);
using Check = int32_t (*)(Args&);

struct Row {
  std::string name, upper, literal;
  bool muted;                      // refused silently before the mend
  std::vector<std::string> names;  // argument names by position - 1
  std::string kinds;               // per argument: 'i' integer, 'c' letter, 'd' descriptor, 'j' control array, 'p' other
  int hidden;                      // hidden length arguments
  Call variants[3];
  Check checker;
  int position(const std::string& arg) const;
};

const std::vector<Row>& rows();
const Row& row(const std::string& name);

// What the last core entry call received.
struct CoreCall {
  std::string name;
  std::vector<const void*> args;
  std::vector<int32_t> hidden;
};
extern std::vector<CoreCall> g_core_calls;

}  // namespace spt
