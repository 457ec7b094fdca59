// The table of forms: for each real function that runs over blocks of
// lanes, in each precision, the vector form at the high accuracy (table
// index 2) and at the lower ones (indices 0 and 1), whether run takes it as
// a call, whether the function's results are exact and whether its first
// operand must be positive; and the kind of each complex function's block
// form. Every function whose kernel is chosen here has a row: one without
// a vector form says so (no_form, Complex::element), and a function with
// no row at all, a misspelled or forgotten one, is a build error that
// names it. The forms are
//   sleef_1ulp    SLEEF's function within 1.0 ulp (u10 in its name),
//   sleef_3_5ulp  SLEEF's function within 3.5 ulp (u35),
//                 calls, whose results are classified from memory in
//                 turns of stored blocks;
//   own           the library's own form at full accuracy (<name>_d,
//                 <name>_f of lanes_*.hpp), classified in registers;
//   own_lower     its own form within the lower accuracies' bound
//                 (<name>_d_la, <name>_f_la), the same;
//   in_turns      that lower form run in turns as SLEEF's calls are.
// A row that differs by tier is chosen by RVN_VML_TIER: here alone, as
// every form compiles at every tier, and a row that chose one whose
// instructions the tier lacks would stop the build. Included by
// sleef_kernel.hpp after the library's own forms.
#pragma once

#include <cstddef>
#include <type_traits>

namespace rvn::standin::vml::simd {

// The single erf, erfc and normal distribution at full accuracy (the
// entries the rows below and lanes_erf_la_float.hpp name): in float lanes
// where the tier fuses, else on the double forms (lanes_erf.hpp).
#if RVN_VML_TIER >= 7
inline vf erf_f(vf x) { return erf_f_float(x); }
inline vf erfc_f(vf x) { return erfc_f_float(x); }
inline vf cdfnorm_f(vf x) { return cdfnorm_f_float(x); }
#else
inline vf erf_f(vf x) { return erf_f_through_double(x); }
inline vf erfc_f(vf x) { return erfc_f_through_double(x); }
inline vf cdfnorm_f(vf x) { return cdfnorm_f_through_double(x); }
#endif

}  // namespace rvn::standin::vml::simd

namespace rvn::standin::vml::simd::forms {

// A function's name as the rows of the vector functions spell it ("Exp").
template <std::size_t N>
struct Name {
  char text[N];
  consteval Name(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

// A vector form: its entry, and whether run takes it as a call (Calls).
template <class Fn>
struct Form {
  Fn* entry;
  bool calls;
};
template <class Fn> consteval Form<Fn> sleef_1ulp(Fn* f) { return {f, true}; }
template <class Fn> consteval Form<Fn> sleef_3_5ulp(Fn* f) { return {f, true}; }
template <class Fn> consteval Form<Fn> own(Fn* f) { return {f, false}; }
template <class Fn> consteval Form<Fn> own_lower(Fn* f) { return {f, false}; }
template <class Fn> consteval Form<Fn> in_turns(Fn* f) { return {f, true}; }

// Exact: the vector form gives every finite result exactly as the element
// kernel does, the sign of a zero included, and raises no error on finite
// operands, so that its zero and subnormal results stand.
enum class Results : bool { rounded, exact };
// Positive: a first operand below zero goes to the element kernel (the
// power defined for positive bases only).
enum class Bases : bool { any, positive };

// A row of the table: the high accuracy's form and the lower accuracies'.
template <class Fn>
struct Row {
  Form<Fn> high;
  Form<Fn> lower;
  Results results = Results::rounded;
  Bases bases = Bases::any;
  // The entry and the Calls of run at table index i.
  consteval Fn* at(int i) const { return i == 2 ? high.entry : lower.entry; }
  consteval bool calls(int i) const { return i == 2 ? high.calls : lower.calls; }
  consteval bool exact() const { return results == Results::exact; }
  consteval bool positive() const { return bases == Bases::positive; }
};

// The functions of one operand (one) and of two (two, power with a scalar
// exponent among them) by element type and name. A function without a
// vector form has the row no_form: its element kernel runs. A function
// without a row is Missing.
struct NoForm {};
inline constexpr NoForm no_form{};
struct Missing {};
template <class T, Name F> inline constexpr Missing one{};
template <class T, Name F> inline constexpr Missing two{};

// Whether R, the row of function F in element type T, names a vector form.
// A Missing row stops the build; the instantiation it fails in names T and
// F.
template <class T, Name F, const auto& R>
consteval bool vector_form() {
  using Kind = std::remove_cvref_t<decltype(R)>;
  static_assert(!std::is_same_v<Kind, Missing>,
                "no row in the table of forms (forms.hpp) for this function: give its vector form, or no_form");
  return !std::is_same_v<Kind, NoForm>;
}

// The exponentials and logarithms: the lower accuracies the library's own
// (or SLEEF's functions under their names, lanes_explog.hpp), in turns.
// From tier 7 the high accuracy's exponentials and ln(1 + x) of the
// library's own too, which need the fused operations, and the lower
// accuracies' shorter forms (on tables read by plain loads); below it the
// lower accuracies' forms of any instruction set.
#if RVN_VML_TIER >= 7
template <> inline constexpr auto one<double, "Exp"> = Row{own(&exp_d), in_turns(&exp_d_table)};
template <> inline constexpr auto one<float, "Exp"> = Row{own(&exp_f), in_turns(&exp_f_base)};
template <> inline constexpr auto one<double, "Exp2"> = Row{own(&exp2_d), in_turns(&exp2_d_base)};
template <> inline constexpr auto one<float, "Exp2"> = Row{own(&exp2_f), in_turns(&exp2_f_base)};
template <> inline constexpr auto one<double, "Exp10"> = Row{own(&exp10_d), in_turns(&exp10_d_table)};
template <> inline constexpr auto one<float, "Exp10"> = Row{own(&exp10_f), in_turns(&exp10_f_base)};
template <> inline constexpr auto one<double, "Expm1"> = Row{own(&expm1_d), in_turns(&expm1_d_table)};
template <> inline constexpr auto one<double, "Ln"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(log, u10)), in_turns(&log_d_table)};
template <> inline constexpr auto one<float, "Ln"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(log, u10)), in_turns(&log_f_short)};
template <> inline constexpr auto one<double, "Log10"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(log10, u10)), in_turns(&log10_d_table)};
template <> inline constexpr auto one<float, "Log10"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(log10, u10)), in_turns(&log10_f_short)};
template <> inline constexpr auto one<double, "Log2"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(log2, u10)), in_turns(&log2_d_table)};
template <> inline constexpr auto one<float, "Log2"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(log2, u10)), in_turns(&log2_f_short)};
template <> inline constexpr auto one<double, "Log1p"> = Row{own(&log1p_d), in_turns(&log1p_d_table)};
template <> inline constexpr auto one<float, "Log1p"> = Row{own(&log1p_f), in_turns(&log1p_f_short)};
#else
template <> inline constexpr auto one<double, "Exp"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(exp, u10)), in_turns(&exp_d_la)};
template <> inline constexpr auto one<float, "Exp"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(exp, u10)), in_turns(&exp_f_la)};
template <> inline constexpr auto one<double, "Exp2"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(exp2, u10)), in_turns(&exp2_d_la)};
template <> inline constexpr auto one<float, "Exp2"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(exp2, u10)), in_turns(&exp2_f_la)};
template <> inline constexpr auto one<double, "Exp10"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(exp10, u10)), in_turns(&exp10_d_la)};
template <> inline constexpr auto one<float, "Exp10"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(exp10, u10)), in_turns(&exp10_f_la)};
template <> inline constexpr auto one<double, "Expm1"> = Row{own(&expm1_d), in_turns(&expm1_d_la)};
template <> inline constexpr auto one<double, "Ln"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(log, u10)), in_turns(&log_d_la)};
template <> inline constexpr auto one<float, "Ln"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(log, u10)), in_turns(&log_f_la)};
template <> inline constexpr auto one<double, "Log10"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(log10, u10)), in_turns(&log10_d_la)};
template <> inline constexpr auto one<float, "Log10"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(log10, u10)), in_turns(&log10_f_la)};
template <> inline constexpr auto one<double, "Log2"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(log2, u10)), in_turns(&log2_d_la)};
template <> inline constexpr auto one<float, "Log2"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(log2, u10)), in_turns(&log2_f_la)};
template <> inline constexpr auto one<double, "Log1p"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(log1p, u10)), in_turns(&log1p_d_la)};
template <> inline constexpr auto one<float, "Log1p"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(log1p, u10)), in_turns(&log1p_f_la)};
#endif
template <> inline constexpr auto one<float, "Expm1"> = Row{own(&expm1_f), in_turns(&expm1_f_la)};
// The circular functions: SLEEF's at the high accuracy in double, each
// lane by its own reduction's range (sin_d_u10 ... of lanes_circ.hpp, as
// SLEEF's lower accuracy below tier 7); the lower accuracy's sine, cosine
// and tangent of the library's own from tier 7 (lanes_circ.hpp,
// lanes_trig.hpp: the exact reduction to 2^22, a NaN for the element
// kernel beyond), SLEEF's below; the single high accuracy's of the
// library's own from tier 7 (lanes_trig.hpp: in double lanes of the
// register's halves), SLEEF's below tier 7.
#if RVN_VML_TIER >= 7
template <> inline constexpr auto one<double, "Sin"> = Row{sleef_1ulp(&sin_d_u10), own_lower(&sin_d_half_period)};
template <> inline constexpr auto one<double, "Cos"> = Row{sleef_1ulp(&cos_d_u10), own_lower(&cos_d_half_period)};
template <> inline constexpr auto one<double, "Tan"> = Row{sleef_1ulp(&tan_d_u10), in_turns(&tan_d_la)};
template <> inline constexpr auto one<float, "Sin"> = Row{own(&sin_f), own_lower(&sin_f_half_period)};
template <> inline constexpr auto one<float, "Cos"> = Row{own(&cos_f), own_lower(&cos_f_half_period)};
template <> inline constexpr auto one<float, "Tan"> = Row{own(&tan_f), in_turns(&tan_f_la)};
#else
template <> inline constexpr auto one<double, "Sin"> = Row{sleef_1ulp(&sin_d_u10), own_lower(&sin_d_la)};
template <> inline constexpr auto one<float, "Sin"> = Row{sleef_1ulp(&sin_f_u10), own_lower(&sin_f_la)};
template <> inline constexpr auto one<double, "Cos"> = Row{sleef_1ulp(&cos_d_u10), own_lower(&cos_d_la)};
template <> inline constexpr auto one<float, "Cos"> = Row{sleef_1ulp(&cos_f_u10), own_lower(&cos_f_la)};
template <> inline constexpr auto one<double, "Tan"> = Row{sleef_1ulp(&tan_d_u10), sleef_3_5ulp(&tan_d_u35)};
template <> inline constexpr auto one<float, "Tan"> = Row{sleef_1ulp(&tan_f_u10), sleef_3_5ulp(&tan_f_u35)};
#endif
// The inverse circular functions, of one operand and of two (lanes_arc.hpp):
// the double arcsine SLEEF's at every tier; where the tier fuses, the
// single ones in float lanes, the short forms in the lower accuracies, in
// double as well (but SLEEF's 3.5-ulp single arcsine, which measured
// faster at AVX2); where it does
// not, the single ones in half turns through the short double forms and in
// radians SLEEF's, the double ones' lower accuracies the full forms in half
// turns and SLEEF's 3.5-ulp functions in radians.
template <> inline constexpr auto one<double, "Asin"> = Row{own(&asin_d), own_lower(&asin_d_la)};
#if RVN_VML_TIER >= 7
template <> inline constexpr auto one<float, "Asin"> = Row{own(&asin_f_float), own_lower(&asin_f_la_by_sleef)};
template <> inline constexpr auto one<double, "Acos"> = Row{own(&acos_d), own_lower(&acos_d_la_short)};
template <> inline constexpr auto one<float, "Acos"> = Row{own(&acos_f_float), own_lower(&acos_f_la_short)};
template <> inline constexpr auto one<double, "Atan"> = Row{own(&atan_d), own_lower(&atan_d_la_short)};
template <> inline constexpr auto one<float, "Atan"> = Row{own(&atan_f_float), own_lower(&atan_f_la_short)};
template <> inline constexpr auto one<double, "Asinpi"> = Row{own(&asinpi_d), own_lower(&asinpi_d_la_short)};
template <> inline constexpr auto one<float, "Asinpi"> = Row{own(&asinpi_f_float), own_lower(&asinpi_f_la_short)};
template <> inline constexpr auto one<double, "Acospi"> = Row{own(&acospi_d), own_lower(&acospi_d_la_short)};
template <> inline constexpr auto one<float, "Acospi"> = Row{own(&acospi_f_float), own_lower(&acospi_f_la_short)};
template <> inline constexpr auto one<double, "Atanpi"> = Row{own(&atanpi_d), own_lower(&atanpi_d_la_short)};
template <> inline constexpr auto one<float, "Atanpi"> = Row{own(&atanpi_f_float), own_lower(&atanpi_f_la_short)};
template <> inline constexpr auto two<double, "Atan2"> = Row{own(&atan2_d), own_lower(&atan2_d_la_short)};
template <> inline constexpr auto two<float, "Atan2"> = Row{own(&atan2_f_float), own_lower(&atan2_f_la_halves)};
template <> inline constexpr auto two<double, "Atan2pi"> = Row{own(&atan2pi_d), own_lower(&atan2pi_d_la_short)};
template <> inline constexpr auto two<float, "Atan2pi"> = Row{own(&atan2pi_f_float), own_lower(&atan2pi_f_la_short)};
#else
template <> inline constexpr auto one<float, "Asin"> = Row{own(&asin_f_by_sleef), own_lower(&asin_f_la_by_sleef)};
template <> inline constexpr auto one<double, "Acos"> = Row{own(&acos_d), own_lower(&acos_d_la_by_sleef)};
template <> inline constexpr auto one<float, "Acos"> = Row{own(&acos_f_by_sleef), own_lower(&acos_f_la_by_sleef)};
template <> inline constexpr auto one<double, "Atan"> = Row{own(&atan_d), own_lower(&atan_d_la_by_sleef)};
template <> inline constexpr auto one<float, "Atan"> = Row{own(&atan_f_by_sleef), own_lower(&atan_f_la_by_sleef)};
template <> inline constexpr auto one<double, "Asinpi"> = Row{own(&asinpi_d), own_lower(&asinpi_d)};
template <> inline constexpr auto one<float, "Asinpi"> = Row{own(&asinpi_f_through_double), own_lower(&asinpi_f_through_double)};
template <> inline constexpr auto one<double, "Acospi"> = Row{own(&acospi_d), own_lower(&acospi_d)};
template <> inline constexpr auto one<float, "Acospi"> = Row{own(&acospi_f_through_double), own_lower(&acospi_f_through_double)};
template <> inline constexpr auto one<double, "Atanpi"> = Row{own(&atanpi_d), own_lower(&atanpi_d)};
template <> inline constexpr auto one<float, "Atanpi"> = Row{own(&atanpi_f_through_double), own_lower(&atanpi_f_through_double)};
template <> inline constexpr auto two<double, "Atan2"> = Row{own(&atan2_d), own_lower(&atan2_d_la_by_sleef)};
template <> inline constexpr auto two<float, "Atan2"> = Row{own(&atan2_f_by_sleef), own_lower(&atan2_f_la_by_sleef)};
template <> inline constexpr auto two<double, "Atan2pi"> = Row{own(&atan2pi_d), own_lower(&atan2pi_d)};
template <> inline constexpr auto two<float, "Atan2pi"> = Row{own(&atan2pi_f_through_double), own_lower(&atan2pi_f_through_double)};
#endif
// The hyperbolic functions' lower accuracies: from tier 7 the shorter
// forms (the sine and cosine from one reduction's pair, the tangents
// short and in pieces), below it the forms of any instruction set.
#if RVN_VML_TIER >= 7
template <> inline constexpr auto one<double, "Sinh"> = Row{own(&sinh_d), in_turns(&sinh_d_pair)};
template <> inline constexpr auto one<float, "Sinh"> = Row{own(&sinh_f), in_turns(&sinh_f_pair)};
template <> inline constexpr auto one<double, "Cosh"> = Row{own(&cosh_d), in_turns(&cosh_d_pair)};
template <> inline constexpr auto one<float, "Cosh"> = Row{own(&cosh_f), in_turns(&cosh_f_pair)};
template <> inline constexpr auto one<double, "Tanh"> = Row{own(&tanh_d), in_turns(&tanh_d_short)};
template <> inline constexpr auto one<float, "Tanh"> = Row{own(&tanh_f), in_turns(&tanh_f_pieces)};
#else
template <> inline constexpr auto one<double, "Sinh"> = Row{own(&sinh_d), in_turns(&sinh_d_la)};
template <> inline constexpr auto one<float, "Sinh"> = Row{own(&sinh_f), in_turns(&sinh_f_la)};
template <> inline constexpr auto one<double, "Cosh"> = Row{own(&cosh_d), in_turns(&cosh_d_la)};
template <> inline constexpr auto one<float, "Cosh"> = Row{own(&cosh_f), in_turns(&cosh_f_la)};
template <> inline constexpr auto one<double, "Tanh"> = Row{own(&tanh_d), in_turns(&tanh_d_la)};
template <> inline constexpr auto one<float, "Tanh"> = Row{own(&tanh_f), in_turns(&tanh_f_la)};
#endif
template <> inline constexpr auto one<double, "Asinh"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(asinh, u10)), in_turns(&asinh_d_la)};
template <> inline constexpr auto one<float, "Asinh"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(asinh, u10)), in_turns(&asinh_f_la)};
template <> inline constexpr auto one<double, "Acosh"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(acosh, u10)), in_turns(&acosh_d_la)};
template <> inline constexpr auto one<float, "Acosh"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(acosh, u10)), in_turns(&acosh_f_la)};
template <> inline constexpr auto one<double, "Atanh"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(atanh, u10)), in_turns(&atanh_d_la)};
template <> inline constexpr auto one<float, "Atanh"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(atanh, u10)), in_turns(&atanh_f_la)};
// Roots, the special functions, the functions in turns of pi and in degrees,
// and the exact ones.
// The cube roots of the library's own where the fused operations are,
// SLEEF's below tier 7 (lanes_real.hpp).
#if RVN_VML_TIER >= 7
template <> inline constexpr auto one<double, "Cbrt"> = Row{own(&cbrt_d), own_lower(&cbrt_d_la)};
template <> inline constexpr auto one<float, "Cbrt"> = Row{own(&cbrt_f), own_lower(&cbrt_f_la)};
#else
template <> inline constexpr auto one<double, "Cbrt"> = Row{own(&cbrt_d_by_sleef), own_lower(&cbrt_d_la_by_sleef)};
template <> inline constexpr auto one<float, "Cbrt"> = Row{own(&cbrt_f_by_sleef), own_lower(&cbrt_f_la_by_sleef)};
#endif
template <> inline constexpr auto one<double, "Sqrt"> = Row{own(&sqrt_d), own(&sqrt_d)};
template <> inline constexpr auto one<float, "Sqrt"> = Row{own(&sqrt_f), own(&sqrt_f)};
// The error functions and the normal distribution: from tier 7 the lower
// accuracies' short forms (lanes_erf_la.hpp, lanes_erf_la_float.hpp, in
// turns there: their tables' lookups by plain loads and in-lane permutes,
// which AVX2 and AVX-512 have), below it the full forms.
#if RVN_VML_TIER >= 7
template <> inline constexpr auto one<double, "Erf"> = Row{own(&erf_d), own_lower(&erf_d_la)};
template <> inline constexpr auto one<float, "Erf"> = Row{own(&erf_f), own_lower(&erf_f_la)};
template <> inline constexpr auto one<double, "Erfc"> = Row{own(&erfc_d), own_lower(&erfc_d_la)};
template <> inline constexpr auto one<float, "Erfc"> = Row{own(&erfc_f), own_lower(&erfc_f_la)};
template <> inline constexpr auto one<double, "CdfNorm"> = Row{own(&cdfnorm_d), own_lower(&cdfnorm_d_la)};
template <> inline constexpr auto one<float, "CdfNorm"> = Row{own(&cdfnorm_f), own_lower(&cdfnorm_f_la)};
#else
template <> inline constexpr auto one<double, "Erf"> = Row{own(&erf_d), own_lower(&erf_d)};
template <> inline constexpr auto one<double, "Erfc"> = Row{own(&erfc_d), own_lower(&erfc_d)};
template <> inline constexpr auto one<double, "CdfNorm"> = Row{own(&cdfnorm_d), own_lower(&cdfnorm_d)};
template <> inline constexpr auto one<float, "CdfNorm"> = Row{own(&cdfnorm_f), own_lower(&cdfnorm_f)};
template <> inline constexpr auto one<float, "Erf"> = Row{own(&erf_f), own_lower(&erf_f)};
template <> inline constexpr auto one<float, "Erfc"> = Row{own(&erfc_f), own_lower(&erfc_f)};
#endif
template <> inline constexpr auto one<double, "TGamma"> = Row{own(&tgamma_d), own_lower(&tgamma_d_la)};
template <> inline constexpr auto one<float, "TGamma"> = Row{own(&tgamma_f), own_lower(&tgamma_f_la)};
// From tier 7 the lower accuracies' double logarithm of the gamma function
// of the library's own (lanes_gamma.hpp), which needs the fused operations.
#if RVN_VML_TIER >= 7
template <> inline constexpr auto one<double, "LGamma"> = Row{own(&lgamma_d), own_lower(&lgamma_d_short)};
#else
template <> inline constexpr auto one<double, "LGamma"> = Row{own(&lgamma_d), own_lower(&lgamma_d_la)};
#endif
template <> inline constexpr auto one<float, "LGamma"> = Row{own(&lgamma_f), own_lower(&lgamma_f_la)};
// The circular functions in half turns and degrees (lanes_trig.hpp): from
// tier 7 the lower accuracy's short forms, and the full one's fused
// tangent in degrees.
#if RVN_VML_TIER >= 7
template <> inline constexpr auto one<double, "Sinpi"> = Row{own(&sinpi_d), own_lower(&sinpi_d_short)};
template <> inline constexpr auto one<float, "Sinpi"> = Row{own(&sinpi_f), own_lower(&sinpi_f_short)};
template <> inline constexpr auto one<double, "Cospi"> = Row{own(&cospi_d), own_lower(&cospi_d_short)};
template <> inline constexpr auto one<float, "Cospi"> = Row{own(&cospi_f), own_lower(&cospi_f_short)};
#else
template <> inline constexpr auto one<double, "Sinpi"> = Row{own(&sinpi_d), own_lower(&sinpi_d_la)};
template <> inline constexpr auto one<float, "Sinpi"> = Row{own(&sinpi_f), own_lower(&sinpi_f_la)};
template <> inline constexpr auto one<double, "Cospi"> = Row{own(&cospi_d), own_lower(&cospi_d_la)};
template <> inline constexpr auto one<float, "Cospi"> = Row{own(&cospi_f), own_lower(&cospi_f_la)};
#endif
template <> inline constexpr auto one<double, "Abs"> = Row{own(&fabs_d), own(&fabs_d), Results::exact};
template <> inline constexpr auto one<float, "Abs"> = Row{own(&fabs_f), own(&fabs_f), Results::exact};
template <> inline constexpr auto one<double, "Floor"> = Row{own(&floor_d), own(&floor_d), Results::exact};
template <> inline constexpr auto one<float, "Floor"> = Row{own(&floor_f), own(&floor_f), Results::exact};
template <> inline constexpr auto one<double, "Ceil"> = Row{own(&ceil_d), own(&ceil_d), Results::exact};
template <> inline constexpr auto one<float, "Ceil"> = Row{own(&ceil_f), own(&ceil_f), Results::exact};
template <> inline constexpr auto one<double, "Trunc"> = Row{own(&trunc_d), own(&trunc_d), Results::exact};
template <> inline constexpr auto one<float, "Trunc"> = Row{own(&trunc_f), own(&trunc_f), Results::exact};
template <> inline constexpr auto one<double, "Round"> = Row{own(&round_d), own(&round_d), Results::exact};
template <> inline constexpr auto one<float, "Round"> = Row{own(&round_f), own(&round_f), Results::exact};
template <> inline constexpr auto one<double, "Inv"> = Row{own(&inv_d), own(&inv_d)};
template <> inline constexpr auto one<float, "Inv"> = Row{own(&inv_f), own(&inv_f)};
template <> inline constexpr auto one<double, "Sqr"> = Row{own(&sqr_d), own(&sqr_d)};
template <> inline constexpr auto one<float, "Sqr"> = Row{own(&sqr_f), own(&sqr_f)};
template <> inline constexpr auto one<double, "Rint"> = Row{own(&rint_d), own_lower(&rint_d_la), Results::exact};
template <> inline constexpr auto one<float, "Rint"> = Row{own(&rint_f), own_lower(&rint_f_la), Results::exact};
template <> inline constexpr auto one<double, "NearbyInt"> =
    Row{own(&nearbyint_d), own_lower(&nearbyint_d_la), Results::exact};
template <> inline constexpr auto one<float, "NearbyInt"> =
    Row{own(&nearbyint_f), own_lower(&nearbyint_f_la), Results::exact};
template <> inline constexpr auto one<double, "Frac"> = Row{own(&frac_d), own_lower(&frac_d_la), Results::exact};
template <> inline constexpr auto one<float, "Frac"> = Row{own(&frac_f), own_lower(&frac_f_la), Results::exact};
template <> inline constexpr auto one<double, "Logb"> = Row{own(&logb_d), own_lower(&logb_d_la)};
template <> inline constexpr auto one<float, "Logb"> = Row{own(&logb_f), own_lower(&logb_f_la)};
// The reciprocal roots and the fractional powers (lanes_real.hpp,
// lanes_real_entries.hpp, lanes_frac.hpp): the double 1/sqrt and the
// single x^(3/2) from the processor's estimate of 1/sqrt at AVX-512, whose
// lower accuracies take the full accuracy's forms; else from tier 7 the
// lower accuracies' of their own; below tier 7 the roots from SLEEF's.
#if RVN_VML_TIER >= 9
template <> inline constexpr auto one<double, "InvSqrt"> = Row{own(&invsqrt_d_estimate), own_lower(&invsqrt_d_estimate)};
#else
template <> inline constexpr auto one<double, "InvSqrt"> = Row{own(&invsqrt_d), own_lower(&invsqrt_d_la)};
#endif
template <> inline constexpr auto one<float, "InvSqrt"> = Row{own(&invsqrt_f), own_lower(&invsqrt_f_la)};
#if RVN_VML_TIER >= 7
template <> inline constexpr auto one<double, "InvCbrt"> = Row{own(&invcbrt_d), own_lower(&invcbrt_d_la)};
template <> inline constexpr auto one<float, "InvCbrt"> = Row{own(&invcbrt_f), own_lower(&invcbrt_f_la)};
template <> inline constexpr auto one<double, "Pow2o3"> = Row{own(&pow2o3_d), own_lower(&pow2o3_d_la)};
template <> inline constexpr auto one<float, "Pow2o3"> = Row{own(&pow2o3_f), own_lower(&pow2o3_f_la)};
#else
template <> inline constexpr auto one<double, "InvCbrt"> =
    Row{own(&invcbrt_d_sleef_seed), own_lower(&invcbrt_d_la_by_sleef)};
template <> inline constexpr auto one<float, "InvCbrt"> = Row{own(&invcbrt_f_by_sleef), own_lower(&invcbrt_f_by_sleef)};
template <> inline constexpr auto one<double, "Pow2o3"> =
    Row{own(&pow2o3_d_sleef_seed), own_lower(&pow2o3_d_sleef_seed)};
template <> inline constexpr auto one<float, "Pow2o3"> =
    Row{own(&pow2o3_f_sleef_seed), own_lower(&pow2o3_f_sleef_seed)};
#endif
template <> inline constexpr auto one<double, "Pow3o2"> = Row{own(&pow3o2_d), own_lower(&pow3o2_d_la)};
#if RVN_VML_TIER >= 9
template <> inline constexpr auto one<float, "Pow3o2"> = Row{own(&pow3o2_f_estimate), own_lower(&pow3o2_f_estimate)};
#elif RVN_VML_TIER >= 7
template <> inline constexpr auto one<float, "Pow3o2"> = Row{own(&pow3o2_f), own_lower(&pow3o2_f_la)};
#else
template <> inline constexpr auto one<float, "Pow3o2"> = Row{own(&pow3o2_f), own_lower(&pow3o2_f)};
#endif
#if RVN_VML_TIER >= 7
template <> inline constexpr auto one<double, "Sind"> = Row{own(&sind_d), own_lower(&sind_d_short)};
template <> inline constexpr auto one<float, "Sind"> = Row{own(&sind_f), own_lower(&sind_f_short)};
template <> inline constexpr auto one<double, "Cosd"> = Row{own(&cosd_d), own_lower(&cosd_d_short)};
template <> inline constexpr auto one<float, "Cosd"> = Row{own(&cosd_f), own_lower(&cosd_f_short)};
template <> inline constexpr auto one<double, "Tanpi"> = Row{own(&tanpi_d), own_lower(&tanpi_d_short)};
template <> inline constexpr auto one<float, "Tanpi"> = Row{own(&tanpi_f), own_lower(&tanpi_f_short)};
template <> inline constexpr auto one<double, "Tand"> = Row{own(&tand_d_fused), own_lower(&tand_d_short)};
template <> inline constexpr auto one<float, "Tand"> = Row{own(&tand_f), own_lower(&tand_f_short)};
#else
template <> inline constexpr auto one<double, "Sind"> = Row{own(&sind_d), own_lower(&sind_d_la)};
template <> inline constexpr auto one<float, "Sind"> = Row{own(&sind_f), own_lower(&sind_f_la)};
template <> inline constexpr auto one<double, "Cosd"> = Row{own(&cosd_d), own_lower(&cosd_d_la)};
template <> inline constexpr auto one<float, "Cosd"> = Row{own(&cosd_f), own_lower(&cosd_f_la)};
template <> inline constexpr auto one<double, "Tanpi"> = Row{own(&tanpi_d), own_lower(&tanpi_d_la)};
template <> inline constexpr auto one<float, "Tanpi"> = Row{own(&tanpi_f), own_lower(&tanpi_f_la)};
template <> inline constexpr auto one<double, "Tand"> = Row{own(&tand_d), own_lower(&tand_d_la)};
template <> inline constexpr auto one<float, "Tand"> = Row{own(&tand_f), own_lower(&tand_f_la)};
#endif
template <> inline constexpr auto one<double, "ErfInv"> = Row{own(&erfinv_d), own_lower(&erfinv_d_la)};
template <> inline constexpr auto one<float, "ErfInv"> = Row{own(&erfinv_f), own_lower(&erfinv_f_la)};
template <> inline constexpr auto one<double, "ErfcInv"> = Row{own(&erfcinv_d), own_lower(&erfcinv_d_la)};
template <> inline constexpr auto one<float, "ErfcInv"> = Row{own(&erfcinv_f), own_lower(&erfcinv_f_la)};
template <> inline constexpr auto one<double, "CdfNormInv"> = Row{own(&cdfnorminv_d), own_lower(&cdfnorminv_d_la)};
template <> inline constexpr auto one<float, "CdfNormInv"> = Row{own(&cdfnorminv_f), own_lower(&cdfnorminv_f_la)};
template <> inline constexpr auto one<double, "ExpInt1"> = Row{own(&expint1_d), own_lower(&expint1_d_la)};
template <> inline constexpr auto one<float, "ExpInt1"> = Row{own(&expint1_f), own_lower(&expint1_f_la)};
// The functions of two operands. From tier 7 the power of the library's
// own (lanes_pow.hpp), which needs the fused operations: the lower
// accuracies' in both precisions, the high accuracy's in single (the
// double one SLEEF's, in the calls' turns).
#if RVN_VML_TIER >= 7
template <> inline constexpr auto two<double, "Pow"> = Row{own(&pow_d), in_turns(&pow_d_la)};
template <> inline constexpr auto two<float, "Pow"> = Row{own(&pow_f), in_turns(&pow_f_la)};
template <> inline constexpr auto two<double, "Powx"> = Row{own(&pow_d), in_turns(&pow_d_la)};
template <> inline constexpr auto two<float, "Powx"> = Row{own(&pow_f), in_turns(&pow_f_la)};
template <> inline constexpr auto two<double, "Powr"> =
    Row{own(&pow_d), in_turns(&pow_d_la), Results::rounded, Bases::positive};
template <> inline constexpr auto two<float, "Powr"> =
    Row{own(&pow_f), in_turns(&pow_f_la), Results::rounded, Bases::positive};
#else
template <> inline constexpr auto two<double, "Pow"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(pow, u10)),
        sleef_1ulp(&RVN_LANES_SLEEF(pow, u10))};
template <> inline constexpr auto two<float, "Pow"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(pow, u10)),
        sleef_1ulp(&RVN_LANES_SLEEF_F(pow, u10))};
template <> inline constexpr auto two<double, "Powx"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(pow, u10)),
        sleef_1ulp(&RVN_LANES_SLEEF(pow, u10))};
template <> inline constexpr auto two<float, "Powx"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(pow, u10)),
        sleef_1ulp(&RVN_LANES_SLEEF_F(pow, u10))};
template <> inline constexpr auto two<double, "Powr"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF(pow, u10)),
        sleef_1ulp(&RVN_LANES_SLEEF(pow, u10)), Results::rounded, Bases::positive};
template <> inline constexpr auto two<float, "Powr"> =
    Row{sleef_1ulp(&RVN_LANES_SLEEF_F(pow, u10)),
        sleef_1ulp(&RVN_LANES_SLEEF_F(pow, u10)), Results::rounded, Bases::positive};
#endif
template <> inline constexpr auto two<double, "Hypot"> = Row{own(&hypot_d), own_lower(&hypot_d_la)};
// The float hypotenuse's lower accuracies in float lanes from tier 7
// (lanes_circ.hpp), below it the full accuracy's form through double.
#if RVN_VML_TIER >= 7
template <> inline constexpr auto two<float, "Hypot"> = Row{own(&hypot_f), own_lower(&hypot_f_la)};
#else
template <> inline constexpr auto two<float, "Hypot"> = Row{own(&hypot_f), own_lower(&hypot_f)};
#endif
template <> inline constexpr auto two<double, "Fmax"> = Row{own(&fmax_d), own(&fmax_d), Results::exact};
template <> inline constexpr auto two<float, "Fmax"> = Row{own(&fmax_f), own(&fmax_f), Results::exact};
template <> inline constexpr auto two<double, "Fmin"> = Row{own(&fmin_d), own(&fmin_d), Results::exact};
template <> inline constexpr auto two<float, "Fmin"> = Row{own(&fmin_f), own(&fmin_f), Results::exact};
template <> inline constexpr auto two<double, "Fdim"> = Row{own(&fdim_d), own(&fdim_d), Results::exact};
template <> inline constexpr auto two<float, "Fdim"> = Row{own(&fdim_f), own(&fdim_f), Results::exact};
template <> inline constexpr auto two<double, "CopySign"> = Row{own(&copysign_d), own(&copysign_d), Results::exact};
template <> inline constexpr auto two<float, "CopySign"> = Row{own(&copysign_f), own(&copysign_f), Results::exact};
template <> inline constexpr auto two<double, "NextAfter"> = Row{own(&nextafter_d), own(&nextafter_d)};
template <> inline constexpr auto two<float, "NextAfter"> = Row{own(&nextafter_f), own(&nextafter_f)};
// The remainders: from tier 7 the library's own (lanes_rem.hpp), below
// it SLEEF's in registers.
#if RVN_VML_TIER >= 7
template <> inline constexpr auto two<double, "Fmod"> = Row{own(&fmod_d_own), own(&fmod_d_own)};
template <> inline constexpr auto two<float, "Fmod"> = Row{own(&fmod_f_own), own(&fmod_f_own)};
template <> inline constexpr auto two<double, "Remainder"> = Row{own(&remainder_d_own), own(&remainder_d_own)};
template <> inline constexpr auto two<float, "Remainder"> = Row{own(&remainder_f_own), own(&remainder_f_own)};
#else
template <> inline constexpr auto two<double, "Fmod"> = Row{own(&fmod_d), own(&fmod_d)};
template <> inline constexpr auto two<float, "Fmod"> = Row{own(&fmod_f), own(&fmod_f)};
template <> inline constexpr auto two<double, "Remainder"> = Row{own(&remainder_d), own(&remainder_d)};
template <> inline constexpr auto two<float, "Remainder"> = Row{own(&remainder_f), own(&remainder_f)};
#endif
template <> inline constexpr auto two<double, "MaxMag"> = Row{own(&maxmag_d), own_lower(&maxmag_d_la), Results::exact};
template <> inline constexpr auto two<float, "MaxMag"> = Row{own(&maxmag_f), own_lower(&maxmag_f_la), Results::exact};
template <> inline constexpr auto two<double, "MinMag"> = Row{own(&minmag_d), own_lower(&minmag_d_la), Results::exact};
template <> inline constexpr auto two<float, "MinMag"> = Row{own(&minmag_f), own_lower(&minmag_f_la), Results::exact};
// The plain arithmetic: its element kernel runs lane by lane already
// (Lanes of ops_two.hpp).
template <> inline constexpr auto two<double, "Add"> = no_form;
template <> inline constexpr auto two<float, "Add"> = no_form;
template <> inline constexpr auto two<double, "Sub"> = no_form;
template <> inline constexpr auto two<float, "Sub"> = no_form;
template <> inline constexpr auto two<double, "Mul"> = no_form;
template <> inline constexpr auto two<float, "Mul"> = no_form;
template <> inline constexpr auto two<double, "Div"> = no_form;
template <> inline constexpr auto two<float, "Div"> = no_form;

// The complex functions by how their vector form is computed: exact
// (cx::Exact's form), sleef (cx::Ops's, on SLEEF's functions and the
// library's own) or quotient (cx::Ops's, a block form that screens its own
// operands); element for one without a vector form (its element kernel
// runs); missing for a function without a row.
enum class Complex { element, exact, sleef, quotient, missing };
template <Name F> inline constexpr Complex complex = Complex::missing;
template <> inline constexpr Complex complex<"Add"> = Complex::exact;
template <> inline constexpr Complex complex<"Sub"> = Complex::exact;
template <> inline constexpr Complex complex<"Mul"> = Complex::exact;
template <> inline constexpr Complex complex<"MulByConj"> = Complex::exact;
template <> inline constexpr Complex complex<"Conj"> = Complex::exact;
template <> inline constexpr Complex complex<"Exp"> = Complex::sleef;
template <> inline constexpr Complex complex<"Ln"> = Complex::sleef;
template <> inline constexpr Complex complex<"Log10"> = Complex::sleef;
template <> inline constexpr Complex complex<"Sqrt"> = Complex::sleef;
template <> inline constexpr Complex complex<"Sin"> = Complex::sleef;
template <> inline constexpr Complex complex<"Cos"> = Complex::sleef;
template <> inline constexpr Complex complex<"Tan"> = Complex::sleef;
template <> inline constexpr Complex complex<"Sinh"> = Complex::sleef;
template <> inline constexpr Complex complex<"Cosh"> = Complex::sleef;
template <> inline constexpr Complex complex<"Tanh"> = Complex::sleef;
template <> inline constexpr Complex complex<"Atan"> = Complex::sleef;
template <> inline constexpr Complex complex<"Atanh"> = Complex::sleef;
template <> inline constexpr Complex complex<"Asin"> = Complex::sleef;
template <> inline constexpr Complex complex<"Acos"> = Complex::sleef;
template <> inline constexpr Complex complex<"Asinh"> = Complex::sleef;
template <> inline constexpr Complex complex<"Acosh"> = Complex::sleef;
template <> inline constexpr Complex complex<"Abs"> = Complex::sleef;
template <> inline constexpr Complex complex<"Arg"> = Complex::sleef;
template <> inline constexpr Complex complex<"CIS"> = Complex::sleef;
template <> inline constexpr Complex complex<"Pow"> = Complex::sleef;
template <> inline constexpr Complex complex<"Powx"> = Complex::sleef;
template <> inline constexpr Complex complex<"Div"> = Complex::quotient;

// The block form of the complex function F by its kind: at table index I,
// Names::exact<> (cx::Exact's form) or Names::ops<I> (cx::Ops's), Names
// naming the function's members of both. A function without a row stops
// the build; the instantiation it fails in names F.
template <Name F, class Names>
struct ComplexForm {
  static constexpr Complex kind = complex<F>;
  static_assert(kind != Complex::missing,
                "no row in the table of forms (forms.hpp) for this complex function: give its kind, or element");
  static constexpr bool listed = kind != Complex::element;
  static constexpr bool exact = kind == Complex::exact;
  static constexpr bool screens = kind == Complex::quotient;
  template <int I>
  static consteval auto entry() {
    if constexpr (exact) return Names::template exact<>;
    else return Names::template ops<I>;
  }
  template <int I> static constexpr auto at = entry<I>();
};

}  // namespace rvn::standin::vml::simd::forms

namespace rvn::standin::vml::simd {

// The properties of forms that hold at some tiers only, for the forms
// that those rows name at every tier.
#if RVN_VML_TIER == 7
// At AVX2 the gamma functions in the calls' turns: stored as computed and
// classified from memory a turn later, as SLEEF's other functions are
// (the classes in registers a block at a time cost them a few percent).
template <> inline constexpr bool batched<&tgamma_d> = true;
template <> inline constexpr bool batched<&tgamma_d_la> = true;
template <> inline constexpr bool batched<&tgamma_f> = true;
template <> inline constexpr bool batched<&tgamma_f_la> = true;
template <> inline constexpr bool batched<&lgamma_d> = true;
template <> inline constexpr bool batched<&lgamma_f> = true;
template <> inline constexpr bool batched<&lgamma_f_la> = true;
// And x^(3/2) in double at the lower accuracies, a few operations, and
// SLEEF's 3.5-ulp arcsines, whose rows are of the library's own forms, as
// the calls of the other rows are (at AVX-512 the block loop's classes in
// mask registers cost such calls less).
template <> inline constexpr bool batched<&pow3o2_d_la> = true;
template <> inline constexpr bool batched<&asin_d_la> = true;
template <> inline constexpr bool batched<&asin_f_la_by_sleef> = true;
#endif
// From tier 7 the double hypotenuse's lower accuracies in turns too.
#if RVN_VML_TIER >= 7
template <> inline constexpr bool batched<&hypot_d_la> = true;
#endif

}  // namespace rvn::standin::vml::simd
