// The LAPACK tables seen from a test: one Row per wrapper row and one
// CheckerRow per checker, generated from lapack/lapack.def, so a row
// added to the tables is covered by every test that walks them. Rows,
// argument stores and trace lines are those of the BLAS tests
// (tests/support/blas_rows.hpp); a LAPACK row adds what its family has
// more: the core entry's name, hooks, and by-value arguments.
#pragma once

#include <string>
#include <vector>

#include "tests/support/blas_rows.hpp"

namespace lt {

enum class Hooks { None, Xerbla, Progress };

// rvt::Row with the LAPACK specifics. `upper` is the name the trace line
// shows ("SGETRF", "RVN_SGETRFNPI"), `name` the lower-case exported name
// ("sgetrf", "rvn_sgetrfnpi"); the variants take a caller's hidden length
// of 7 per letter.
struct Row : rvt::Row {
  std::string core;             // "rvn_lapack_sgetrf", "rvn_lapack_sgetrfnpi"
  std::vector<int> sizes;       // per argument: the size of its parameter (4 for a 32-bit value)
  std::vector<bool> by_value;   // per argument: passed by value (C-convention entries)
  std::vector<bool> zero_extended;  // per argument: a 32-bit value traced zero-extended
  std::vector<bool> written;    // per argument: an API integer the routine writes (INFO)
  std::vector<int32_t> hidden;  // the hidden lengths the core must receive from a variant
  Hooks hooks = Hooks::Xerbla;
  bool checked = false;
};

// A checker: shape Checking, `upper` the name it gives to xerbla, `checker`
// the checker with hidden lengths 1, and the lower-case wrapper as the one
// variant where this block has one.
struct CheckerRow : rvt::Row {};

const std::vector<Row>& rows();
const Row& row(const std::string& name);
// The untraced rows: forwarders (hooks None, not checked) and checked
// entries (hooks Xerbla, checked), their core entries rvn_lapack_ps_<name>.
const std::vector<Row>& untraced_rows();
const std::vector<CheckerRow>& checkers();
const CheckerRow& checker(const std::string& name);

// Every integer different and, but for 32-bit by-value parameters, wider
// than 32 bits; letters distinct from their accepted values: for the trace
// checks.
rvt::Args distinct_args(const Row& r);
// Values every checker accepts: counts 3, leading dimensions 3, workspace
// sizes 1000, INFO 12345, the first accepted letter of each option.
rvt::Args valid_args(const CheckerRow& r);

}  // namespace lt
