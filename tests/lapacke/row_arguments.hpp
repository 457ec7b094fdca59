// The arguments of a routine row's call, synthesised by name: shared by
// the tests that call every row.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "lapacke.h"
#include "rvn/pp.h"

namespace {

template <class T> T make(double v) {
  if constexpr (std::is_same_v<T, RVN_Complex8>) return T{static_cast<float>(v), 0.25f};
  else if constexpr (std::is_same_v<T, RVN_Complex16>) return T{v, 0.25};
  else return static_cast<T>(v);
}

// Letters of one routine (its name without the precision letter) that
// take its paths with the most copies, checks and work arrays.
const std::map<std::string, char>& routine_letters() {
  static const std::map<std::string, char> letters = {
      {"gges:jobvsl", 'V'}, {"gges:jobvsr", 'V'}, {"gges:sort", 'S'}, {"gges3:jobvsl", 'V'}, {"gges3:jobvsr", 'V'},
      {"gges3:sort", 'S'}, {"ggesx:jobvsl", 'V'}, {"ggesx:jobvsr", 'V'}, {"ggesx:sort", 'S'}, {"ggesx:sense", 'B'},
      {"ggev:jobvl", 'V'}, {"ggev:jobvr", 'V'}, {"ggev3:jobvl", 'V'}, {"ggev3:jobvr", 'V'}, {"ggevx:jobvl", 'V'},
      {"ggevx:jobvr", 'V'}, {"ggevx:sense", 'B'}, {"ggevx:balanc", 'B'}, {"ggbal:job", 'B'}, {"tgevc:side", 'B'},
      {"tgevc:howmny", 'B'}, {"tgsna:job", 'B'}, {"tgsja:jobu", 'U'}, {"tgsja:jobv", 'I'}, {"tgsja:jobq", 'Q'},
      {"ggsvd:jobu", 'U'}, {"ggsvd:jobv", 'V'}, {"ggsvd:jobq", 'Q'}, {"ggsvd3:jobu", 'U'}, {"ggsvd3:jobv", 'V'},
      {"ggsvd3:jobq", 'Q'}, {"ggsvp:jobu", 'U'}, {"ggsvp:jobv", 'V'}, {"ggsvp:jobq", 'Q'}, {"ggsvp3:jobu", 'U'},
      {"ggsvp3:jobv", 'V'}, {"ggsvp3:jobq", 'Q'}, {"tpmqrt:side", 'L'}, {"tprfb:side", 'L'},
      {"tprfb:storev", 'C'}, {"trevc:side", 'B'}, {"trevc:howmny", 'B'}};
  return letters;
}

// The arguments of a call: integers by name (distinct dimensions, leading
// dimensions above every dimension), letters 'N', reals 1.5, arrays of
// `elements` elements (512 unless the test says) with a pattern.
struct env {
  int layout = 102;
  int elements = 512;
  std::set<std::string> floating;  // the arrays of floating elements
  bool nan_fill = false;  // floating arrays hold NaN in every element from the start
  std::string routine;  // without its precision letter
  std::map<std::string, rvn_int> ints;
  std::map<std::string, std::shared_ptr<std::vector<unsigned char>>> arrays;
  std::map<std::string, double> reals;
  std::map<std::string, std::function<void()>> poison;  // NaN in every element
  std::map<std::string, char> letters;  // option letters other than the defaults
  // Matrices of order ld - 1 with leading dimension ld, upper
  // quasi-triangular (a 2 x 2 block on the diagonal at every third row),
  // stored in the call's layout; the rest of their array as ever.
  std::map<std::string, rvn_int> quasi_triangular;
  rvn_int integer(const std::string& name) const {
    if (auto it = ints.find(name); it != ints.end()) return it->second;
    if (name.rfind("ld", 0) == 0) return 7;
    if (name == "m") return 5;
    if (name == "n") return 4;
    if (name == "nrhs") return 3;
    if (name == "kd") return 0;  // element 0 of a band array is then on the diagonal, examined
    return 2;
  }
  template <class T> T* array(const std::string& name) {
    auto& a = arrays[name];
    if (!a) {
      const int count = elements;
      a = std::make_shared<std::vector<unsigned char>>(count * sizeof(T));
      T* p = reinterpret_cast<T*>(a->data());
      for (int k = 0; k < count; ++k) p[k] = make<T>(1.0 + (k * 7 + name.size()) % 13);
      if constexpr (std::is_same_v<T, char>) std::fill(p, p + count, 'B');  // a letter the core may write
      if (auto q = quasi_triangular.find(name); q != quasi_triangular.end()) {
        const rvn_int ld = q->second;
        for (rvn_int j = 0; j < ld; ++j)
          for (rvn_int i = 0; i < ld && (i + j * ld) < count; ++i) {
            const bool zero = i > j + 1 || (i == j + 1 && j % 3 != 1);
            p[layout == 101 ? i * ld + j : i + j * ld] =
                zero ? T{} : make<T>(1.0 + static_cast<double>((i * 7 + j * 3 + name.size()) % 11) / 4.0);
          }
      }
      if constexpr (std::is_floating_point_v<T> || std::is_same_v<T, RVN_Complex8> || std::is_same_v<T, RVN_Complex16>)
        floating.insert(name);
      // Every element: band storage keeps element 0 outside the band.
      poison[name] = [p, count] { for (int k = 0; k < count; ++k) p[k] = make<T>(NAN); };
      if (nan_fill && floating.count(name)) poison[name]();
    }
    return reinterpret_cast<T*>(a->data());
  }
  template <class T> T get(const std::string& name) {
    if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>) {
      return nullptr;  // a caller's function the layer only hands on
    } else if constexpr (std::is_pointer_v<T>) {
      return array<std::remove_cv_t<std::remove_pointer_t<T>>>(name);
    } else if constexpr (std::is_same_v<T, char>) {
      if (auto own = this->letters.find(name); own != this->letters.end()) return own->second;
      // Letters that take the paths with the most copies.
      if (auto own = this->letters.find(name); own != this->letters.end()) return own->second;
      static const std::map<std::string, char> letters = {
          {"jobz", 'V'}, {"compz", 'V'}, {"job", 'B'}, {"initv", 'U'}, {"fact", 'F'}, {"equed", 'B'}, {"jobv", 'V'}, {"side", 'L'}, {"compq", 'I'}, {"range", 'A'}, {"uplo", 'U'}, {"jobu1", 'Y'}, {"jobu2", 'Y'},
          {"jobv1t", 'Y'}, {"jobv2t", 'Y'}};
      if (auto own = routine_letters().find(routine + ":" + name); own != routine_letters().end()) return own->second;
      // Where one letter means different paths in different routines.
      static const std::map<std::string, std::map<std::string, char>> by_routine = {
          {"trexc", {{"compq", 'V'}}}, {"trsen", {{"compq", 'V'}}}};
      if (auto r = by_routine.find(routine); r != by_routine.end())
        if (auto l = r->second.find(name); l != r->second.end()) return l->second;
      auto it = letters.find(name);
      return it == letters.end() ? 'N' : it->second;
    } else if constexpr (std::is_same_v<T, rvn_int>) {
      return integer(name);
    } else {
      auto it = reals.find(name);
      return make<T>(it == reals.end() ? 1.5 : it->second);
    }
  }
};

// A leading dimension written in parentheses (to escape the row check)
// is the argument of that name.
std::string unparenthesised(std::string s) {
  while (s.size() > 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
  return s;
}

}  // namespace

// Row facets expanded into the locals of a call and its two levels'
// argument lists (the rows' own argument kinds from lapacke/shapes.hpp).
#define T_EACH(m, facet) T_EACH_(m, RVN_PP_UNPACK facet)
#define T_EACH_(m, ...) __VA_OPT__(RVN_PP_FOR_EACH(m, RVN_PP_NOTHING, __VA_ARGS__))
#define T_STR_(...) #__VA_ARGS__
#define T_STR(...) T_STR_(__VA_ARGS__)

// The locals of a call, named as the row names its arguments.
#define T_LOCAL_(p, kind, name) RVN_LK_T(p, kind) name = tenv.get<RVN_LK_T(p, kind)>(#name);
#define T_LOCALS(p, L) T_LOCALS_(p, RVN_PP_UNPACK L)
#define T_LOCALS_(p, ...) __VA_OPT__(RVN_PP_FOR_EACH_C(T_LOCAL_, p, RVN_PP_NOTHING, __VA_ARGS__))
#define T_WLOCAL_(p, kind, name) RVN_PP_CAT(T_WLOCAL_, T_OWN_##kind)(p, kind, name)
#define T_WLOCAL_1(p, kind, name) T_LOCAL_(p, kind, name)
#define T_WLOCAL_0(p, kind, name)
#define T_OWN_WE 1
#define T_OWN_WR 1
#define T_OWN_IA 1
#define T_OWN_I 1
#define T_OWN_WLE 1
#define T_OWN_PIA 0
#define T_OWN_PI 0
#define T_WLOCALS(p, L) T_WLOCALS_(p, RVN_PP_UNPACK L)
#define T_WLOCALS_(p, ...) __VA_OPT__(RVN_PP_FOR_EACH_C(T_WLOCAL_, p, RVN_PP_NOTHING, __VA_ARGS__))
#define T_NAME_(kind, name) , name
#define T_MNAME_(kind, name) RVN_PP_CAT(T_MNAME_, RVN_LK_MID(kind))(name)
#define T_MNAME_1(name) , name
#define T_MNAME_0(name)
#define T_NAMES(L) T_EACH(T_NAME_, L)
#define T_DROP1_(x, ...) __VA_ARGS__
#define T_DROP1(...) T_DROP1_(__VA_ARGS__)
#define T_CALLARGS_STATUS(ARGS, WARGS) tenv.layout T_EACH(T_MNAME_, ARGS) T_NAMES(WARGS)
#define T_CALLARGS_NOLAYOUT(ARGS, WARGS) T_DROP1(T_EACH(T_MNAME_, ARGS) T_NAMES(WARGS))
#define T_HIGHARGS_STATUS(ARGS) tenv.layout T_NAMES(ARGS)
#define T_HIGHARGS_NOLAYOUT(ARGS) T_DROP1(T_NAMES(ARGS))

#define T_NANARR_ge(m, n, a, lda) #a
#define T_NANARR_s(x) #x
#define T_NANARR_gel(l, m, n, a, lda) #a
#define T_NANARR_v(n, x) #x
#define T_NANARR_vi(n, x, inc) #x
#define T_NANARR_vo(n, x, offset) #x
#define T_NANARR_sb(uplo, n, kd, ab, ldab) #ab
#define T_NANARR_sp(n, ap) #ap
#define T_NANARR_pf(n, a) #a
#define T_NANARR_hp(n, ap) #ap
#define T_NANARR_hb(uplo, n, kd, ab, ldab) #ab
#define T_NANARR_sy(uplo, n, a, lda) #a
#define T_NANARR_he(uplo, n, a, lda) #a
#define T_NANARR_po(uplo, n, a, lda) #a
#define T_NANARR_gb(m, n, kl, ku, ab, ldab) #ab
#define T_NANARR_pb(uplo, n, kd, ab, ldab) #ab
#define T_NANARR_pp(n, ap) #ap
#define T_NANARR_tr(uplo, diag, n, a, lda) #a
#define T_NANARR_hs(n, a, lda) #a
#define T_NANARR_hook(expression) ""
#define T_NANARR_tb(uplo, diag, n, kd, ab, ldab) #ab
#define T_NANARR_tp(uplo, diag, n, ap) #ap
#define T_NANARR_tf(transr, uplo, diag, n, a) #a

#define T_ISLAYOUT_STATUS true
#define T_ISLAYOUT_NOLAYOUT false
#define T_ISLAYOUT_REAL true
#define T_ISLAYOUT_NOLAYOUT_REAL false
#define T_ISREAL_STATUS false
#define T_ISREAL_NOLAYOUT false
#define T_ISREAL_REAL true
#define T_ISREAL_NOLAYOUT_REAL true
#define T_CALLARGS_REAL T_CALLARGS_STATUS
#define T_CALLARGS_NOLAYOUT_REAL T_CALLARGS_NOLAYOUT
#define T_HIGHARGS_REAL T_HIGHARGS_STATUS
#define T_HIGHARGS_NOLAYOUT_REAL T_HIGHARGS_NOLAYOUT
