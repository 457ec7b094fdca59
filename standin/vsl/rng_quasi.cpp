// Quasi-random generators: the Sobol sequence over the published primitive
// polynomials and initial direction numbers (rng_sobol_table.inc), and
// Niederreiter's sequence in base 2 over the irreducible polynomials of
// GF(2) in increasing order. Both are digital sequences: coordinate d of
// point i is the xor of the generator matrix columns C_d[b] over the bits
// b of the point's Gray code, so that point i follows point i - 1 by one
// xor per coordinate (the column of the lowest zero bit of i - 1). The
// stream hands out the coordinates of points 1, 2, ... one after another
// (point 0, the origin, is left out: every number lies in (0, 1)), each
// as a 32-bit word or as the word over 2^32.
//
// Initialisation words: none, dimension 1; word 0, the dimension (1 to
// the table's); word 1 VSL_USER_QRNG_INITIAL_VALUES, then the caller's
// own parameters as rvn_vsl_defs.h describes them.
#include <cstring>
#include <vector>

#include "rng_stream.hpp"

namespace rvn::standin::rng::quasi {
namespace {

#include "rng_sobol_table.inc"

constexpr int kBits = 32;
constexpr int32_t kNiederreiterDimensions = 318;
constexpr int64_t kMaxUserDimension = 65536;
constexpr int kMaxDegree = 31;

// The tail: this head, the current point, the generator columns.
struct Head {
  int32_t dimension;
  int32_t coord;  // the next coordinate of the current point to hand out
  int32_t leap;   // -1, or the one coordinate handed out after leapfrog
  int32_t reserved;
  uint64_t index;  // the current point
};
static_assert(sizeof(Head) % 8 == 0);

Head& head(Record& r) { return *reinterpret_cast<Head*>(r.user_state()); }
const Head& head(const Record& r) { return *reinterpret_cast<const Head*>(const_cast<Record&>(r).user_state()); }
uint32_t* point(Record& r) { return reinterpret_cast<uint32_t*>(r.user_state() + sizeof(Head)); }
uint32_t* columns(Record& r) { return point(r) + head(r).dimension; }

int degree(uint64_t p) { return p == 0 ? -1 : 63 - __builtin_clzll(p); }

// Polynomials over GF(2) as bit sets: the product of a and b modulo m.
uint64_t mulmod(uint64_t a, uint64_t b, uint64_t m) {
  const int dm = degree(m);
  uint64_t r = 0;
  for (; b; b >>= 1) {
    if (b & 1) r ^= a;
    a <<= 1;
    if ((a >> dm) & 1) a ^= m;
  }
  return r;
}
uint64_t gcd(uint64_t a, uint64_t b) {
  while (b) {
    while (degree(a) >= degree(b)) a ^= b << (degree(a) - degree(b));
    std::swap(a, b);
  }
  return a;
}
// x^(2^k) modulo m.
uint64_t x_pow2k(int k, uint64_t m) {
  uint64_t r = degree(m) > 1 ? 2 : (2 ^ m);  // x reduced modulo m
  for (int i = 0; i < k; ++i) r = mulmod(r, r, m);
  return r;
}
// Rabin's test: p of degree e is irreducible when x^(2^e) = x modulo p
// and x^(2^(e/q)) - x is prime to p for every prime q dividing e.
bool irreducible(uint64_t p) {
  const int e = degree(p);
  if (e < 1) return false;
  if (e == 1) return true;
  if ((p & 1) == 0) return false;
  if (x_pow2k(e, p) != 2) return false;
  for (int q = 2; q <= e; ++q) {
    if (e % q != 0) continue;
    bool prime = true;
    for (int f = 2; f * f <= q; ++f) prime = prime && q % f != 0;
    if (prime && gcd(p, x_pow2k(e / q, p) ^ 2) != 1) return false;
  }
  return true;
}

const std::vector<uint32_t>& niederreiter_polynomials() {
  static const std::vector<uint32_t> polys = [] {
    std::vector<uint32_t> v;
    for (uint32_t p = 2; static_cast<int32_t>(v.size()) < kNiederreiterDimensions; ++p)
      if (irreducible(p)) v.push_back(p);
    return v;
  }();
  return polys;
}

// The Sobol columns of a dimension from its primitive polynomial p of
// degree s (1: the van der Corput sequence) and its initial numbers m:
// v_k = m_k 2^(32-k) for k <= s, then Bratley and Fox's recurrence.
void sobol_columns(uint32_t p, const uint32_t* m, uint32_t* col) {
  const int s = degree(p);
  for (int k = 0; k < kBits; ++k) {
    if (s == 0) {
      col[k] = uint32_t{1} << (kBits - 1 - k);
    } else if (k < s) {
      col[k] = m[k] << (kBits - 1 - k);
    } else {
      uint32_t v = col[k - s] ^ (col[k - s] >> s);
      for (int i = 1; i < s; ++i)
        if ((p >> (s - i)) & 1) v ^= col[k - i];
      col[k] = v;
    }
  }
}

// The Niederreiter columns of a dimension from its irreducible polynomial
// p of degree e: row j = q e + k of the generator matrix holds the digits
// of the Laurent series of x^(e-k-1) / p^(q+1) = sum over r of
// a_r x^(-r-1); column r, bit 31 - j, is a_r.
void niederreiter_columns(uint32_t p, uint32_t* col) {
  const int e = degree(p);
  std::memset(col, 0, kBits * sizeof(uint32_t));
  uint64_t power = 1;  // p^(q+1)
  int q_done = -1;
  for (int j = 0; j < kBits; ++j) {
    const int q = j / e, k = j % e;
    for (; q_done < q; ++q_done) {
      uint64_t next = 0;
      for (int b = 0; b <= e; ++b)
        if ((p >> b) & 1) next ^= power << b;
      power = next;
    }
    const int dm = degree(power);
    uint64_t rem = uint64_t{1} << (e - k - 1);
    for (int r = 0; r < kBits; ++r) {
      rem <<= 1;
      if ((rem >> dm) & 1) {
        rem ^= power;
        col[r] |= uint32_t{1} << (kBits - 1 - j);
      }
    }
  }
}

// The caller's Sobol parameters after words 0 to 2: with
// VSL_USER_DIRECTION_NUMBERS, 32 direction numbers per dimension; with
// VSL_USER_PRIMITIVE_POLYMS | VSL_USER_INIT_DIRECTION_NUMBERS, one
// polynomial per dimension, the largest degree S, and S initial numbers per
// dimension (the first s of them used).
int32_t user_sobol(int32_t dim, int32_t n, const uint32_t* w, uint32_t* col) {
  if (n < 3) return VSL_ERROR_BADARGS;
  const uint32_t flags = w[2];
  const int64_t have = n - 3;
  const uint32_t* p = w + 3;
  if (flags == VSL_USER_DIRECTION_NUMBERS) {
    if (have < int64_t{kBits} * dim) return VSL_ERROR_BADARGS;
    for (int64_t i = 0; i < int64_t{kBits} * dim; ++i) {
      // Direction number b is an odd m_(b+1) < 2^(b+1) times 2^(31-b).
      const int low = kBits - 1 - static_cast<int>(i % kBits);
      if (((p[i] >> low) & 1) == 0 || (p[i] & ((uint32_t{1} << low) - 1)) != 0) return VSL_ERROR_BADARGS;
      col[i] = p[i];
    }
    return VSL_STATUS_OK;
  }
  if (flags != (VSL_USER_PRIMITIVE_POLYMS | VSL_USER_INIT_DIRECTION_NUMBERS)) return VSL_ERROR_BADARGS;
  if (have < int64_t{dim} + 1) return VSL_ERROR_BADARGS;
  const int64_t max_degree = p[dim];
  if (max_degree < 0 || max_degree > kMaxDegree || have < dim + 1 + max_degree * dim) return VSL_ERROR_BADARGS;
  const uint32_t* m = p + dim + 1;
  for (int32_t d = 0; d < dim; ++d) {
    const int s = degree(p[d]);
    if (s < 0 || s > max_degree || (p[d] & 1) == 0) return VSL_ERROR_BADARGS;
    for (int k = 0; k < s; ++k) {
      const uint32_t mk = m[d * max_degree + k];
      if ((mk & 1) == 0 || mk >> (k + 1) != 0) return VSL_ERROR_BADARGS;
    }
    sobol_columns(p[d], m + d * max_degree, col + d * kBits);
  }
  return VSL_STATUS_OK;
}

// The caller's Niederreiter parameters after words 0 to 2
// (VSL_USER_IRRED_POLYMS): one irreducible polynomial per dimension.
int32_t user_niederreiter(int32_t dim, int32_t n, const uint32_t* w, uint32_t* col) {
  if (n < 3 || w[2] != VSL_USER_IRRED_POLYMS || n - 3 < dim) return VSL_ERROR_BADARGS;
  for (int32_t d = 0; d < dim; ++d) {
    if (degree(w[3 + d]) > kMaxDegree || !irreducible(w[3 + d])) return VSL_ERROR_BADARGS;
    niederreiter_columns(w[3 + d], col + d * kBits);
  }
  return VSL_STATUS_OK;
}

// The point of Gray-code index i, written afresh.
void set_point(Record& r, uint64_t i) {
  Head& h = head(r);
  const uint64_t g = i ^ (i >> 1);
  uint32_t* x = point(r);
  const uint32_t* c = columns(r);
  for (int32_t d = 0; d < h.dimension; ++d) {
    uint32_t v = 0;
    for (int b = 0; b < kBits; ++b)
      if ((g >> b) & 1) v ^= c[d * kBits + b];
    x[d] = v;
  }
  h.index = i;
}

constexpr uint64_t kLastPoint = 0xffffffffu;

}  // namespace

int32_t tail_bytes(Kind kind, int64_t dimension) {
  if (dimension < 1 || dimension > kMaxUserDimension) return -1;
  return static_cast<int32_t>(sizeof(Head) + static_cast<size_t>(dimension) * (1 + kBits) * sizeof(uint32_t));
}

int64_t tail_dimension(Kind kind, int32_t bytes) {
  constexpr int64_t per_dimension = (1 + kBits) * sizeof(uint32_t);
  const int64_t rest = int64_t{bytes} - static_cast<int64_t>(sizeof(Head));
  if (rest < per_dimension || rest % per_dimension != 0) return -1;
  return tail_bytes(kind, rest / per_dimension) == bytes ? rest / per_dimension : -1;
}

int64_t dimension(Kind kind, int32_t n, const uint32_t* w) {
  if (n <= 0) return 1;
  const bool user = n >= 2 && w[1] == VSL_USER_QRNG_INITIAL_VALUES;
  const int64_t table = kind == Kind::sobol ? kSobolDimensions : kNiederreiterDimensions;
  const int64_t d = w[0];
  if (d < 1 || d > (user ? kMaxUserDimension : table)) return VSL_ERROR_BADARGS;
  return d;
}

int32_t init(Record& r, Kind kind, int32_t n, const uint32_t* w) {
  const int64_t dim = dimension(kind, n, w);
  if (dim < 0) return static_cast<int32_t>(dim);
  Head& h = head(r);
  h = Head{static_cast<int32_t>(dim), static_cast<int32_t>(dim), -1, 0, 0};
  uint32_t* col = columns(r);
  std::memset(point(r), 0, static_cast<size_t>(dim) * sizeof(uint32_t));
  if (n >= 2 && w[1] == VSL_USER_QRNG_INITIAL_VALUES)
    return kind == Kind::sobol ? user_sobol(h.dimension, n, w, col) : user_niederreiter(h.dimension, n, w, col);
  if (kind == Kind::niederr) {
    for (int32_t d = 0; d < h.dimension; ++d) niederreiter_columns(niederreiter_polynomials()[d], col + d * kBits);
    return VSL_STATUS_OK;
  }
  sobol_columns(1, nullptr, col);
  size_t at = 0;
  for (int32_t d = 1; d < h.dimension; ++d) {
    const uint32_t p = kSobolTable[at];
    uint32_t m[kBits];
    const int s = degree(p);
    for (int k = 0; k < s; ++k) m[k] = kSobolTable[at + 1 + k];
    sobol_columns(p, m, col + d * kBits);
    at += 1 + static_cast<size_t>(s);
  }
  return VSL_STATUS_OK;
}

bool valid(const Record& r) {
  if (r.user_size < static_cast<int32_t>(sizeof(Head))) return false;
  const Head& h = head(r);
  return tail_bytes(r.kind, h.dimension) == r.user_size && h.coord >= 0 && h.coord <= h.dimension &&
         h.leap >= -1 && h.leap < h.dimension && h.index <= kLastPoint;
}

uint32_t next(Record& r) {
  Head& h = head(r);
  uint32_t* x = point(r);
  const bool whole = h.leap < 0;
  if (!whole || h.coord == h.dimension) {
    // The next point, through the column of the lowest zero bit of the
    // current index (after the last point the sequence starts again).
    if (h.index == kLastPoint) {
      set_point(r, 0);
    }
    const int b = __builtin_ctzll(h.index + 1);
    const uint32_t* c = columns(r);
    if (whole) {
      for (int32_t d = 0; d < h.dimension; ++d) x[d] ^= c[d * kBits + b];
    } else {
      x[h.leap] ^= c[h.leap * kBits + b];
    }
    ++h.index;
    h.coord = 0;
  }
  if (!whole) return x[h.leap];
  return x[h.coord++];
}

int32_t skip(Record& r, uint64_t n) {
  Head& h = head(r);
  if (h.leap >= 0) {
    if (n > kLastPoint - h.index) return VSL_ERROR_BADARGS;
    set_point(r, h.index + n);
    return VSL_STATUS_OK;
  }
  // Numbers handed out so far: index points, less what is left of the
  // current one.
  const auto d = static_cast<unsigned __int128>(h.dimension);
  const unsigned __int128 pos = h.index * d + static_cast<uint64_t>(h.coord) - d + n;
  if (pos == 0) return VSL_STATUS_OK;
  const unsigned __int128 index = (pos - 1) / d + 1;
  if (index > kLastPoint) return VSL_ERROR_BADARGS;
  set_point(r, static_cast<uint64_t>(index));
  h.coord = static_cast<int32_t>(pos - (index - 1) * d);
  return VSL_STATUS_OK;
}

int32_t leapfrog(Record& r, int32_t k, int32_t nstreams) {
  Head& h = head(r);
  if (nstreams > h.dimension) return VSL_RNG_ERROR_LEAPFROG_NSTREAMS_TOO_BIG;
  if (nstreams != h.dimension || k < 0 || k >= nstreams) return VSL_ERROR_BADARGS;
  // From the next whole point on, coordinate k alone.
  h.leap = k;
  h.coord = h.dimension;
  return VSL_STATUS_OK;
}

}  // namespace rvn::standin::rng::quasi
