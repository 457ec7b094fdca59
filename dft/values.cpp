// Setting and reading descriptor parameters: the C DftiSetValue and
// DftiGetValue with their variadic values, and the Fortran-convention
// setters and getters, one per kind of value. Every integer setting goes
// through rvn_dft_dfti_set_value_intval, the one place that uncommits a
// descriptor. C strides and lengths are row-major and reversed on the way
// in and out; Fortran ones are in the core's order.
#include <cstring>

#include "dft/dfti.hpp"

namespace rvn::dft {
namespace {

// Parameters are compared with this as unsigned numbers, so one test refuses both ends: -1 becomes
// the largest unsigned value and fails like any number that is too large.
constexpr uint64_t kLastParameter = RVN_DFTI_P_LAST;
// The buffers of the version and name values, as the published header sizes them.
constexpr int kVersionSize = DFTI_VERSION_LENGTH;
constexpr int kNameSize = DFTI_MAX_NAME_LENGTH;
// Bounds the scan of a C name, which comes without a length. A longer name is passed on with this
// length.
constexpr size_t kLongestName = 4096;

template <class F>
void each_node(rvn_dfti_node* d, F store) {
  // A descriptor is a chain of nodes linked by next, and d is its first. Settings that each node
  // keeps for itself go through here so the nodes do not disagree.
  for (rvn_dfti_node* n = d; n != nullptr; n = n->next) store(n);
}

// Only the first node is changed. Clearing the two compute pointers along with the status and the
// low state bit keeps a computation prepared for the old settings from being reached through this
// node.
void uncommit(rvn_dfti_node* d) {
  d->forward = nullptr;
  d->backward = nullptr;
  d->state &= ~1u;
  d->commit_status = RVN_DFTI_UNCOMMITTED;
}

// Entries 1 to dimension of a stride array reversed, entry 0 in place.
void reverse_strides(rvn_int* s, int32_t dimension) {
  // With dimension 3, {0, 12, 4, 1} becomes {0, 1, 4, 12}: entries 1 and 3 are swapped, then i and
  // j meet at 2 and the loop ends. Doing it twice restores the array, which is why setter and
  // getter can share it. Dimension 1 changes nothing.
  for (int32_t i = 1, j = dimension; i < j; ++i, --j) {
    const rvn_int t = s[i];
    s[i] = s[j];
    s[j] = t;
  }
}

// The tests every Fortran-convention setter and getter starts with.
int32_t fortran_head(rvn_dfti_node* const* h, const rvn_int* param) {
  // The handle address must be tested before it is read. A result of 0 means the caller may go on
  // and use *h and *param.
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  if (!valid(*h)) return RVN_DFTI_BAD_DESCRIPTOR;
  if (static_cast<uint64_t>(*param) > kLastParameter) return RVN_DFTI_BAD_ARGUMENT;
  return 0;
}

// A method that yields an API integer: the mend initialises the local and
// stores nothing when the method fails.
template <class M>
int32_t integer_method(rvn_dfti_node* d, M method, rvn_int* out) {
  // The method writes to the local, so the caller's variable keeps its old value on failure.
  rvn_int v = 0;
  const int32_t st = method(d, &v);
  if (st == 0) *out = v;
  return st;
}

using integer_getter = int32_t (*)(rvn_dfti_node*, rvn_int*);
// A null result covers two cases the callers treat alike: the parameter is not one of these four,
// or the method table has no entry for it. Either way they go on to their later cases.
integer_getter integer_method_of(const rvn_dfti_node* d, rvn_int parameter) {
  switch (parameter) {
    case RVN_DFTI_P_NUMBER_OF_TRANSFORMS: return d->methods->get_number_of_transforms;
    case RVN_DFTI_P_INPUT_DISTANCE: return d->methods->get_input_distance;
    case RVN_DFTI_P_OUTPUT_DISTANCE: return d->methods->get_output_distance;
    case RVN_DFTI_P_THREAD_LIMIT: return d->methods->get_thread_limit;
    default: return nullptr;
  }
}

// The 32-bit fields a getter reads straight from the first node.
bool field_of(const rvn_dfti_node* d, rvn_int parameter, int32_t* v) {
  // False means the parameter is not kept as such a field, and *v is then untouched. Reading one
  // node is enough, since the integer setter stores these settings in every node or in the first.
  switch (parameter) {
    case RVN_DFTI_P_FORWARD_DOMAIN: *v = d->forward_domain; return true;
    case RVN_DFTI_P_PRECISION: *v = d->precision; return true;
    case RVN_DFTI_P_COMPLEX_STORAGE: *v = d->complex_storage; return true;
    case RVN_DFTI_P_REAL_STORAGE: *v = d->real_storage; return true;
    case RVN_DFTI_P_CONJUGATE_EVEN_STORAGE: *v = d->conjugate_even_storage; return true;
    case RVN_DFTI_P_PLACEMENT: *v = d->placement; return true;
    case RVN_DFTI_P_WORKSPACE: *v = d->workspace; return true;
    case RVN_DFTI_P_ORDERING: *v = d->ordering; return true;
    case RVN_DFTI_P_TRANSPOSE: *v = d->transpose; return true;
    case RVN_DFTI_P_PACKED_FORMAT: *v = d->packed_format; return true;
    case RVN_DFTI_P_COMMIT_STATUS: *v = d->commit_status; return true;
    // This setting is one bit of options, not a field of its own, so it is turned back into the
    // ALLOW or AVOID value the setter takes.
    case RVN_DFTI_P_DESTROY_INPUT:
      *v = (d->options & RVN_DFTI_OPT_DESTROY_INPUT) ? RVN_DFTI_ALLOW : RVN_DFTI_AVOID;
      return true;
    default: return false;
  }
}

// The scale as the method leaves it in a local that starts at 0; a failing
// method's status is returned and nothing stored.
int32_t scale_of(rvn_dfti_node* d, rvn_int parameter, double* scale) {
  // The method is given the parameter to tell the forward scale from the backward one. The value
  // is a double whatever the descriptor's precision; callers that need a float narrow it
  // themselves.
  double v = 0.0;
  const int32_t st = d->methods->get_scale(d, &v, parameter);
  if (st == 0) *scale = v;
  return st;
}

}  // namespace

rvn_int set_value(rvn_dfti_node* d, int32_t parameter, va_list ap) {
  if (!valid(d)) return RVN_DFTI_BAD_DESCRIPTOR;
  if (static_cast<uint32_t>(parameter) > kLastParameter) return RVN_DFTI_BAD_ARGUMENT;
  rvn_dfti_node* h = d;
  const rvn_int p = parameter;
  // The type named in va_arg must match what the caller passed, so the parameter has to be sorted
  // by kind of value before anything is read from the list.
  switch (parameter) {
    case 0: case 3: case 8: case 9: case 10: case 11: case 17: case 18: case 19: case 21: case 22: case 28: {
      // These values are passed as plain ints. Widening through uint32_t drops the sign, so with a
      // 64-bit API integer -1 arrives as 4294967295.
      const rvn_int v = static_cast<uint32_t>(va_arg(ap, int));
      return rvn_dft_dfti_set_value_intval(&h, &p, &v);
    }
    case 7: case 14: case 15: case 26: case 27: {
      // These take a whole API integer, and the caller must pass that type, not a plain int.
      const rvn_int v = va_arg(ap, rvn_int);
      return rvn_dft_dfti_set_value_intval(&h, &p, &v);
    }
    case 4: case 5:
      // A float argument is promoted to double by the variadic call, so this one read serves both
      // precisions. The scales, strides and name go straight to the descriptor's methods and do
      // not pass through uncommit here.
      return d->methods->set_scale(d, p, va_arg(ap, double));
    case 12: case 13: {
      const rvn_int* s = va_arg(ap, const rvn_int*);
      if (s == nullptr) return RVN_DFTI_BAD_ARGUMENT;
      // There are dimension + 1 entries: entry 0, which stays in place, and one stride per
      // dimension. The reversal works in place, so it needs a copy of the caller's const array.
      rvn_int copy[RVN_DFTI_MAX_RANK + 1];
      const int32_t dim = d->dimension;
      for (int32_t i = 0; i <= dim && i <= RVN_DFTI_MAX_RANK; ++i) copy[i] = s[i];
      reverse_strides(copy, dim);
      return parameter == 12 ? d->methods->set_input_strides(d, copy) : d->methods->set_output_strides(d, copy);
    }
    case 20: {
      const char* name = va_arg(ap, const char*);
      if (name == nullptr) return RVN_DFTI_BAD_ARGUMENT;
      // The last argument is 0 for a C string, where the Fortran setter passes a blank.
      return d->methods->set_name(d, name, static_cast<rvn_int>(rvn_serv_strnlen_s(name, kLongestName)), 0);
    }
    default:
      return RVN_DFTI_BAD_ARGUMENT;
  }
}

rvn_int get_value(rvn_dfti_node* d, int32_t parameter, va_list ap) {
  // The version is answered before the descriptor is tested, so it can be asked for without a
  // valid one.
  if (parameter == RVN_DFTI_P_VERSION) {
    char* out = va_arg(ap, char*);
    if (out == nullptr) return RVN_DFTI_BAD_ARGUMENT;
    // The buffer is cleared first and its last byte set to 0 afterwards, so the string is
    // terminated however much of it the call fills. The caller must provide all kVersionSize
    // bytes.
    std::memset(out, 0, kVersionSize);
    rvn_dft_dfti_get_version_string(out, kVersionSize);
    out[kVersionSize - 1] = 0;
    return 0;
  }
  if (!valid(d)) return RVN_DFTI_BAD_DESCRIPTOR;
  if (static_cast<uint32_t>(parameter) > kLastParameter) return RVN_DFTI_BAD_ARGUMENT;
  // Every value is returned through an address, so one read serves all the parameters below; each
  // case then casts it to the type it writes.
  void* out = va_arg(ap, void*);
  const int32_t dim = d->dimension;
  int32_t field = 0;
  // These are written as 32-bit integers, whereas the Fortran getter widens the same fields to an
  // API integer. The caller's variable has to match.
  if (field_of(d, parameter, &field)) {
    if (out == nullptr) return RVN_DFTI_BAD_ARGUMENT;
    *static_cast<int32_t*>(out) = field;
    return 0;
  }
  if (integer_getter m = integer_method_of(d, parameter)) {
    rvn_int v = 0;
    const int32_t st = m(d, &v);
    // The null test comes after the method has run and before its status is used, so a null
    // address gives BAD_ARGUMENT even if the method failed. For lengths, scales and strides below
    // it is the other way round: the method's failure is reported first.
    if (out == nullptr) return RVN_DFTI_BAD_ARGUMENT;
    if (st == 0) *static_cast<rvn_int*>(out) = v;
    return st;
  }
  switch (parameter) {
    // Both are written as whole API integers, unlike the 32-bit fields above.
    case RVN_DFTI_P_DIMENSION:
    case RVN_DFTI_P_NUMBER_OF_USER_THREADS:
      if (out == nullptr) return RVN_DFTI_BAD_ARGUMENT;
      *static_cast<rvn_int*>(out) = parameter == RVN_DFTI_P_DIMENSION ? dim : d->user_threads;
      return 0;
    case RVN_DFTI_P_LENGTHS: {
      rvn_int local[RVN_DFTI_MAX_RANK] = {};
      const int32_t st = d->methods->get_lengths(d, local);
      if (st != 0) return st;
      if (out == nullptr) return RVN_DFTI_BAD_ARGUMENT;
      // Core lengths {8, 4, 2} are returned as {2, 4, 8}: with dim 3, entry 0 is read from
      // local[2].
      for (int32_t i = 0; i < dim; ++i) static_cast<rvn_int*>(out)[i] = local[dim - 1 - i];
      return 0;
    }
    case RVN_DFTI_P_FORWARD_SCALE:
    case RVN_DFTI_P_BACKWARD_SCALE: {
      double v = 0.0;
      const int32_t st = scale_of(d, parameter, &v);
      if (st != 0) return st;
      if (out == nullptr) return RVN_DFTI_BAD_ARGUMENT;
      // The width written follows the descriptor's precision. Storing a double for a
      // single-precision descriptor would run past the caller's float.
      if (d->precision == RVN_DFTI_SINGLE) {
        *static_cast<float*>(out) = static_cast<float>(v);
      } else {
        *static_cast<double*>(out) = v;
      }
      return 0;
    }
    case RVN_DFTI_P_INPUT_STRIDES:
    case RVN_DFTI_P_OUTPUT_STRIDES: {
      rvn_int local[RVN_DFTI_MAX_RANK + 1] = {};
      const int32_t st = parameter == RVN_DFTI_P_INPUT_STRIDES ? d->methods->get_input_strides(d, local)
                                                               : d->methods->get_output_strides(d, local);
      if (st != 0) return st;
      // The same reversal as on setting, so strides given through the C setter read back in the
      // order they were given.
      reverse_strides(local, dim);
      if (out == nullptr) return RVN_DFTI_BAD_ARGUMENT;
      for (int32_t i = 0; i <= dim; ++i) static_cast<rvn_int*>(out)[i] = local[i];
      return 0;
    }
    case RVN_DFTI_P_DESCRIPTOR_NAME: {
      // Here the address is tested before the method runs, because the method writes straight into
      // the caller's buffer. That buffer must hold kNameSize bytes, and its last byte becomes 0
      // even when the method fails.
      if (out == nullptr) return RVN_DFTI_BAD_ARGUMENT;
      char* name = static_cast<char*>(out);
      const int32_t st = d->methods->get_name(d, name, kNameSize);
      name[kNameSize - 1] = 0;
      return st;
    }
    default:
      return RVN_DFTI_BAD_ARGUMENT;
  }
}

}  // namespace rvn::dft

using rvn::dft::fortran_head;
using rvn::dft::valid;

extern "C" {

RVN_EXPORT int32_t rvn_dft_dfti_set_value_intval(rvn_dfti_node** h, const rvn_int* param, const rvn_int* value) {
  if (h == nullptr) return RVN_DFTI_BAD_ARGUMENT;
  rvn_dfti_node* d = *h;
  if (!valid(d)) return RVN_DFTI_BAD_DESCRIPTOR;
  // This comes before the parameter and value are looked at, so even a call that ends in
  // BAD_ARGUMENT or UNIMPLEMENTED leaves the descriptor uncommitted.
  rvn::dft::uncommit(d);
  const uint64_t p = static_cast<uint64_t>(*param);
  if (p > rvn::dft::kLastParameter) return RVN_DFTI_BAD_ARGUMENT;
  const rvn_int v = *value;
  // Stores v in one field of the whole chain, the field being chosen by a member pointer. The cast
  // to 32 bits relies on the case having checked v first. It returns 0 so that a case can return
  // the call itself.
  auto on_every_node = [&](int32_t rvn_dfti_node::*field) {
    rvn::dft::each_node(d, [&](rvn_dfti_node* n) { n->*field = static_cast<int32_t>(v); });
    return 0;
  };
  switch (p) {
    // These four values are handed over untested and at full width; the method's status is the
    // answer.
    case RVN_DFTI_P_NUMBER_OF_TRANSFORMS: return d->methods->set_number_of_transforms(d, v);
    case RVN_DFTI_P_INPUT_DISTANCE: return d->methods->set_input_distance(d, v);
    case RVN_DFTI_P_OUTPUT_DISTANCE: return d->methods->set_output_distance(d, v);
    case RVN_DFTI_P_THREAD_LIMIT: return d->methods->set_thread_limit(d, v);
    case RVN_DFTI_P_COMPLEX_STORAGE:
      // The storage cases answer in three ways: a supported value is stored, a known but
      // unsupported one gives UNIMPLEMENTED, and anything else gives BAD_ARGUMENT.
      if (v == RVN_DFTI_COMPLEX_COMPLEX || v == RVN_DFTI_REAL_REAL) return on_every_node(&rvn_dfti_node::complex_storage);
      return v == RVN_DFTI_COMPLEX_REAL || v == RVN_DFTI_REAL_COMPLEX ? RVN_DFTI_UNIMPLEMENTED : RVN_DFTI_BAD_ARGUMENT;
    case RVN_DFTI_P_REAL_STORAGE:
      if (v == RVN_DFTI_REAL_REAL) return on_every_node(&rvn_dfti_node::real_storage);
      return v == RVN_DFTI_REAL_COMPLEX ? RVN_DFTI_UNIMPLEMENTED : RVN_DFTI_BAD_ARGUMENT;
    case RVN_DFTI_P_CONJUGATE_EVEN_STORAGE:
      // This choice also sets the packed format to CCE in every node, overwriting an earlier
      // format. COMPLEX_REAL below leaves the format as it is.
      if (v == RVN_DFTI_COMPLEX_COMPLEX) {
        rvn::dft::each_node(d, [](rvn_dfti_node* n) {
          n->conjugate_even_storage = RVN_DFTI_COMPLEX_COMPLEX;
          n->packed_format = RVN_DFTI_CCE_FORMAT;
        });
        return 0;
      }
      if (v == RVN_DFTI_COMPLEX_REAL) return on_every_node(&rvn_dfti_node::conjugate_even_storage);
      return v == RVN_DFTI_REAL_COMPLEX || v == RVN_DFTI_REAL_REAL ? RVN_DFTI_UNIMPLEMENTED : RVN_DFTI_BAD_ARGUMENT;
    case RVN_DFTI_P_PLACEMENT:
      if (v == RVN_DFTI_INPLACE || v == RVN_DFTI_NOT_INPLACE) return on_every_node(&rvn_dfti_node::placement);
      return RVN_DFTI_BAD_ARGUMENT;
    case RVN_DFTI_P_WORKSPACE:
      if (v != RVN_DFTI_ALLOW && v != RVN_DFTI_AVOID) return RVN_DFTI_BAD_ARGUMENT;
      // Kept in the first node only, which is also where field_of reads it.
      d->workspace = static_cast<int32_t>(v);
      return 0;
    case RVN_DFTI_P_ORDERING:
      // Backward scrambling is stored only for a domain that is not real. For a real one the
      // condition fails and the return below answers UNIMPLEMENTED, as it does for forward
      // scrambling in any domain.
      if (v == RVN_DFTI_ORDERED || (v == RVN_DFTI_BACKWARD_SCRAMBLED && d->forward_domain != RVN_DFTI_REAL))
        return on_every_node(&rvn_dfti_node::ordering);
      return v == RVN_DFTI_BACKWARD_SCRAMBLED || v == RVN_DFTI_FORWARD_SCRAMBLED ? RVN_DFTI_UNIMPLEMENTED
                                                                                 : RVN_DFTI_BAD_ARGUMENT;
    case RVN_DFTI_P_PACKED_FORMAT:
      // A range test: every value from the CCS to the CCE constant passes, so it depends on the
      // format constants lying together between those two.
      if (v >= RVN_DFTI_CCS_FORMAT && v <= RVN_DFTI_CCE_FORMAT) return on_every_node(&rvn_dfti_node::packed_format);
      return RVN_DFTI_BAD_ARGUMENT;
    case RVN_DFTI_P_NUMBER_OF_USER_THREADS:
      // Tested at full width, because the store below narrows to 32 bits and would otherwise turn
      // a large count into a different one.
      if (v < INT32_MIN || v > INT32_MAX) return RVN_DFTI_BAD_ARGUMENT;
      return on_every_node(&rvn_dfti_node::user_threads);
    case RVN_DFTI_P_DESTROY_INPUT:
      if (v == RVN_DFTI_ALLOW) {
        // Only this bit of the first node's options changes; the other options are kept.
        d->options |= RVN_DFTI_OPT_DESTROY_INPUT;
      } else if (v == RVN_DFTI_AVOID) {
        d->options &= ~RVN_DFTI_OPT_DESTROY_INPUT;
      } else {
        return RVN_DFTI_BAD_ARGUMENT;
      }
      return 0;
    default:
      return RVN_DFTI_BAD_ARGUMENT;
  }
}

RVN_EXPORT int32_t rvn_dft_dfti_set_value_intvec(rvn_dfti_node** h, const rvn_int* param, const rvn_int* value) {
  if (int32_t st = fortran_head(h, param)) return st;
  rvn_dfti_node* d = *h;
  if (*param != RVN_DFTI_P_INPUT_STRIDES && *param != RVN_DFTI_P_OUTPUT_STRIDES) return RVN_DFTI_BAD_ARGUMENT;
  rvn_int copy[RVN_DFTI_MAX_RANK + 1];
  // No reversal here, unlike the C setter, because the caller's strides are already in the core's
  // order. The second bound keeps the loop inside copy.
  for (int32_t i = 0; i <= d->dimension && i <= RVN_DFTI_MAX_RANK; ++i) copy[i] = value[i];
  return *param == RVN_DFTI_P_INPUT_STRIDES ? d->methods->set_input_strides(d, copy)
                                            : d->methods->set_output_strides(d, copy);
}

RVN_EXPORT int32_t rvn_dft_dfti_set_value_dblval(rvn_dfti_node** h, const rvn_int* param, const double* value) {
  if (int32_t st = fortran_head(h, param)) return st;
  if (*param != RVN_DFTI_P_FORWARD_SCALE && *param != RVN_DFTI_P_BACKWARD_SCALE) return RVN_DFTI_BAD_ARGUMENT;
  // The parameter goes along so that the method knows which of the two scales to set.
  return (*h)->methods->set_scale(*h, *param, *value);
}

RVN_EXPORT int32_t rvn_dft_dfti_set_value_sglval(rvn_dfti_node** h, const rvn_int* param, const float* value) {
  if (int32_t st = fortran_head(h, param)) return st;
  if (*param != RVN_DFTI_P_FORWARD_SCALE && *param != RVN_DFTI_P_BACKWARD_SCALE) return RVN_DFTI_BAD_ARGUMENT;
  // Widening a float to double is exact, so the single and double setters can share one method.
  return (*h)->methods->set_scale(*h, *param, static_cast<double>(*value));
}

RVN_EXPORT int32_t rvn_dft_dfti_set_value_chars(rvn_dfti_node** h, const rvn_int* param, const char* value,
                                                rvn_int value_len) {
  if (int32_t st = fortran_head(h, param)) return st;
  if (*param != RVN_DFTI_P_DESCRIPTOR_NAME) return RVN_DFTI_BAD_ARGUMENT;
  // The length is passed explicitly because a Fortran string has no terminator; the blank tells
  // the method which character pads it.
  return (*h)->methods->set_name(*h, value, value_len, ' ');
}

RVN_EXPORT int32_t rvn_dft_dfti_get_value_intval(rvn_dfti_node** h, const rvn_int* param, rvn_int* value) {
  if (int32_t st = fortran_head(h, param)) return st;
  rvn_dfti_node* d = *h;
  const rvn_int p = *param;
  int32_t field = 0;
  // The commit status is taken here ahead of field_of, which also knows it, so it keeps its sign
  // and skips the unsigned widening below. The other two are not among field_of's parameters.
  if (p == RVN_DFTI_P_DIMENSION || p == RVN_DFTI_P_COMMIT_STATUS || p == RVN_DFTI_P_NUMBER_OF_USER_THREADS) {
    *value = p == RVN_DFTI_P_DIMENSION ? d->dimension
             : p == RVN_DFTI_P_COMMIT_STATUS ? d->commit_status : d->user_threads;
    return 0;
  }
  if (rvn::dft::field_of(d, p, &field)) {
    *value = static_cast<uint32_t>(field);
    return 0;
  }
  if (auto m = rvn::dft::integer_method_of(d, p)) return rvn::dft::integer_method(d, m, value);
  // A single integer can hold the lengths of a 1-D descriptor only. For higher dimensions this
  // falls through to BAD_ARGUMENT, and the vector getter must be used.
  if (p == RVN_DFTI_P_LENGTHS && d->dimension == 1) {
    rvn_int local[RVN_DFTI_MAX_RANK] = {};
    const int32_t st = d->methods->get_lengths(d, local);
    if (st != 0) return st;
    *value = local[0];
    return 0;
  }
  return RVN_DFTI_BAD_ARGUMENT;
}

RVN_EXPORT int32_t rvn_dft_dfti_get_value_intvec(rvn_dfti_node** h, const rvn_int* param, rvn_int* value) {
  if (int32_t st = fortran_head(h, param)) return st;
  rvn_dfti_node* d = *h;
  rvn_int local[RVN_DFTI_MAX_RANK + 1] = {};
  // The count starts at the size of a stride array, dimension + 1, and the lengths case lowers it
  // to dimension. For dimension 2 that is 3 strides entries but 2 lengths.
  int32_t st = 0, count = d->dimension + 1;
  switch (*param) {
    case RVN_DFTI_P_LENGTHS: st = d->methods->get_lengths(d, local); count = d->dimension; break;
    case RVN_DFTI_P_INPUT_STRIDES: st = d->methods->get_input_strides(d, local); break;
    case RVN_DFTI_P_OUTPUT_STRIDES: st = d->methods->get_output_strides(d, local); break;
    default: return RVN_DFTI_BAD_ARGUMENT;
  }
  // The caller's array is written only after the method has succeeded.
  if (st != 0) return st;
  for (int32_t i = 0; i < count; ++i) value[i] = local[i];
  return 0;
}

RVN_EXPORT int32_t rvn_dft_dfti_get_value_dblval(rvn_dfti_node** h, const rvn_int* param, double* value) {
  if (int32_t st = fortran_head(h, param)) return st;
  if (*param != RVN_DFTI_P_FORWARD_SCALE && *param != RVN_DFTI_P_BACKWARD_SCALE) return RVN_DFTI_BAD_ARGUMENT;
  // The result is a double even for a single-precision descriptor, unlike the C getter, where the
  // precision decides the width.
  return rvn::dft::scale_of(*h, *param, value);
}

RVN_EXPORT int32_t rvn_dft_dfti_get_value_sglval(rvn_dfti_node** h, const rvn_int* param, float* value) {
  if (int32_t st = fortran_head(h, param)) return st;
  if (*param != RVN_DFTI_P_FORWARD_SCALE && *param != RVN_DFTI_P_BACKWARD_SCALE) return RVN_DFTI_BAD_ARGUMENT;
  double v = 0.0;
  const int32_t st = rvn::dft::scale_of(*h, *param, &v);
  if (st == 0) *value = static_cast<float>(v);
  return st;
}

RVN_EXPORT int32_t rvn_dft_dfti_get_value_chars(rvn_dfti_node** h, const rvn_int* param, char* value,
                                                rvn_int value_len) {
  // Answered before the handle is tested, so h may be null for this parameter.
  if (*param == RVN_DFTI_P_VERSION) {
    if (value_len > 0) std::memset(value, ' ', static_cast<size_t>(value_len));
    rvn_dft_dfti_get_version_string(value, value_len);
    return 0;
  }
  if (int32_t st = fortran_head(h, param)) return st;
  if (*param != RVN_DFTI_P_DESCRIPTOR_NAME) return RVN_DFTI_BAD_ARGUMENT;
  // The blanks go in first so that whatever the method does not overwrite reads as Fortran
  // padding. A length of zero or less skips the fill, since it would become a huge size_t.
  if (value_len > 0) std::memset(value, ' ', static_cast<size_t>(value_len));
  return (*h)->methods->get_name(*h, value, value_len);
}

}  // extern "C"
