// Inspector-executor entries of the core stand-in: a handle is a matrix
// held as 0-based CSR with sorted columns, of the precision it was created
// in (a BSR handle also keeps its block size and block layout for export).
// Creation copies the caller's arrays once, sorting the columns of each row
// and adding entries given twice at the same place; the products and
// solves then run on those arrays as they are. optimize() adds what the
// hints ask for: a transposed copy for repeated transposed products. The
// staged sparse-sparse products compute the whole result at the count
// stage; the finalize stage then finds it done. No exception leaves an
// entry: a failed allocation answers RVN_SPARSE_STATUS_ALLOC_FAILED.
#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <numeric>
#include <type_traits>
#include <vector>

#include "csr_kernels.hpp"
#include "csr_tiers.hpp"
#include "engine.hpp"
#include "export.hpp"
#include "memory_limit.hpp"
#include "rvn/core/sparse_ie.h"

// Turns coordinate, compressed and block input into one internal row-compressed layout, and
// multiplies, adds, solves and exports from it. Creation checks the caller's arrays, builds a
// Mat<U> and hands it out as this base type, whose prec tag lets mat<T>() or with_matrix() recover
// the typed matrix later. The steps after creation rely on strictly ascending columns in each row,
// on ptr starting at 0 and on ptr[rows] being the entry count. Hints only add up announced calls;
// optimize() turns them into a transpose and diagonal splits, which products and solves use when
// present. The entries run their work inside guarded().
struct rvn_sparse_matrix {
  virtual ~rvn_sparse_matrix() = default;
  char prec = 'd';
  rvn_int rows = 0, cols = 0;
  // Only the caller's side uses this base: exports add it back and set_value() subtracts it from
  // the row and column it is given. ptr, col and the prepared arrays stay 0-based whatever it
  // holds.
  int32_t base = 0;  // index base of exported arrays
  // Zero marks a handle without a block size, which export_bsr() refuses. The stored entries are
  // plain CSR in either case.
  rvn_int block = 0;  // block size when created or converted as BSR
  int32_t block_layout = RVN_SPARSE_LAYOUT_ROW_MAJOR;
  std::vector<rvn_int> ptr, col;
  // All export formats fill these same vectors, so a second export from a handle, even in another
  // format, replaces the arrays whose addresses the first one gave out.
  std::vector<rvn_int> ex_start, ex_end, ex_col;  // exported arrays
  // Hints given since the last optimize(), and what it prepared.
  rvn_int transposed_calls = 0, solve_calls = 0;
  // An empty t_ptr means no transpose is prepared; a prepared one has cols + 1 elements, so it is
  // never empty even for a matrix without entries. The values are kept unconjugated, and a
  // conjugate-transposed product conjugates them while reading.
  std::vector<rvn_int> t_ptr, t_col;  // the transpose, when prepared
  // Holds absolute positions in col, not offsets within the row. It depends on the pattern alone,
  // so changing a stored value leaves it valid.
  std::vector<rvn_int> split;         // each row's first entry on or right of the diagonal, when prepared
  // Also prepared for solves: 'L' when every row ends at its diagonal
  // (a stored lower triangle), 'U' when every row starts at it, else 0.
  char one_triangle = 0;
};

namespace {

using namespace rvn_sparse;
using Handle = rvn_sparse_matrix_t;

template <class U>
struct Mat : rvn_sparse_matrix {
  using value_type = U;
  // ex_val and t_val belong to ex_col and t_col in the base; they live here because their element
  // type depends on the precision.
  std::vector<U> val, ex_val, t_val;
};

// Types without a specialization get 0, a tag that equals none of the four letters below.
template <class T> constexpr char prec_of = 0;
template <> constexpr char prec_of<float> = 's';
template <> constexpr char prec_of<double> = 'd';
template <> constexpr char prec_of<RVN_Complex8> = 'c';
template <> constexpr char prec_of<RVN_Complex16> = 'z';

// The tag comparison is what makes the downcast valid. A null handle and a handle of another
// precision both give nullptr, which callers report as kNone, so a double entry called with a
// float matrix answers "not initialized" and reads nothing from it.
template <class T>
Mat<elem_t<T>>* mat(Handle h) {
  return h && h->prec == prec_of<T> ? static_cast<Mat<elem_t<T>>*>(h) : nullptr;
}

constexpr rvn_sparse_status_t kOk = RVN_SPARSE_STATUS_SUCCESS;
constexpr rvn_sparse_status_t kBad = RVN_SPARSE_STATUS_INVALID_VALUE;
// Answer for a null handle and, in the typed operations, also for a handle of the wrong precision.
constexpr rvn_sparse_status_t kNone = RVN_SPARSE_STATUS_NOT_INITIALIZED;
constexpr rvn_sparse_status_t kNoMemory = RVN_SPARSE_STATUS_ALLOC_FAILED;
constexpr rvn_sparse_status_t kUnsupported = RVN_SPARSE_STATUS_NOT_SUPPORTED;

// Runs an entry's work; an exception becomes the entry's status.
template <class F>
rvn_sparse_status_t guarded(F&& f) noexcept {
  // The function is noexcept, so an exception that got past these handlers would end the process.
  // The catch-all is therefore needed besides bad_alloc, for instance for the length_error a
  // vector throws when asked for more than its maximum size.
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  } catch (...) {
    return RVN_SPARSE_STATUS_INTERNAL_ERROR;
  }
}

// Whether a matrix of count entries of U could be held at all: more bytes
// than the machine has are refused before anything is allocated or read.
template <class U>
bool holdable(rvn_int count) {
  // Each entry is counted as one value plus one column index. The product is formed in double
  // because count times the element size could overflow an integer for the very counts this test
  // has to refuse.
  return static_cast<double>(count) * static_cast<double>(sizeof(U) + sizeof(rvn_int)) <= rvn_standin::machine_bytes();
}

template <class T>
T unit() {
  // The public complex types are written through the el() view, since T itself need not be
  // constructible from the number 1.
  T v{};
  *rvn_standin::el(&v) = elem_t<T>(1);
  return v;
}

// A range test stands for a list of cases here, so it relies on the operation codes lying next to
// each other.
bool good_op(int32_t op) { return op >= RVN_SPARSE_OP_NON_TRANSPOSE && op <= RVN_SPARSE_OP_CONJUGATE_TRANSPOSE; }

// Sorts the columns of every row of m's arrays and adds entries at the
// same place; rows already sorted are only moved down.
template <class U>
void normalize(Mat<U>& m) {
  // Works in place: out never runs ahead of the row being read, because rows only keep their
  // length or shrink. Columns 3, 1, 3 with values 5, 2, 4 become columns 1, 3 with values 2, 9,
  // and the following rows move down by one. An entry whose sum is zero stays stored.
  std::vector<rvn_int> perm;
  std::vector<std::pair<rvn_int, U>> row;
  rvn_int out = 0;
  for (rvn_int i = 0; i < m.rows; ++i) {
    // Both bounds are taken before ptr[i] is overwritten with the new start. ptr[i + 1] still
    // holds its old value here and is rewritten only in the next round.
    const rvn_int b = m.ptr[i], e = m.ptr[i + 1];
    m.ptr[i] = out;
    bool sorted = true;
    // The comparison is strict, so a row with a repeated column counts as unsorted and goes
    // through the merging path below.
    for (rvn_int q = b + 1; q < e && sorted; ++q) sorted = m.col[q] > m.col[q - 1];
    if (sorted) {
      std::copy(m.col.begin() + b, m.col.begin() + e, m.col.begin() + out);
      std::copy(m.val.begin() + b, m.val.begin() + e, m.val.begin() + out);
      out += e - b;
      continue;
    }
    row.clear();
    for (rvn_int q = b; q < e; ++q) row.push_back({m.col[q], m.val[q]});
    // A stable sort keeps entries of the same column in the order given, so their floating-point
    // sum is formed in that order and repeats bit for bit.
    std::stable_sort(row.begin(), row.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t k = 0; k < row.size(); ++k) {
      if (k > 0 && row[k].first == row[k - 1].first) {
        // The first entry of this column was written at out - 1 just before, and later duplicates
        // add to it without advancing out.
        m.val[out - 1] += row[k].second;
        continue;
      }
      m.col[out] = row[k].first;
      m.val[out] = row[k].second;
      ++out;
    }
  }
  // The last pointer is set only now, since the last row needed its old value as its end; the
  // arrays are then cut to what the merging left.
  m.ptr[m.rows] = out;
  m.col.resize(out);
  m.val.resize(out);
}

// ptr is left empty, so the caller has to give it rows + 1 elements before anything reads the
// matrix. Ownership stays with the unique_ptr until release(), which frees a half-built matrix on
// every early return.
template <class U>
std::unique_ptr<Mat<U>> blank(char prec, rvn_int rows, rvn_int cols, int32_t base) {
  auto m = std::make_unique<Mat<U>>();
  m->prec = prec;
  m->rows = rows;
  m->cols = cols;
  m->base = base;
  return m;
}

// Builds a handle from entries (0-based); entries at the same place add up.
template <class U>
rvn_sparse_status_t make(Handle* out, char prec, rvn_int rows, rvn_int cols, int32_t base, const Entries<U>& e) {
  // *out is written only on success, so a refused or failed build leaves the caller's handle
  // variable as it was.
  if (!out || rows < 0 || cols < 0) return kBad;
  auto m = blank<U>(prec, rows, cols, base);
  m->ptr.assign(static_cast<size_t>(rows) + 1, 0);
  for (const auto& x : e) {
    if (x.i < 0 || x.i >= rows || x.j < 0 || x.j >= cols) return kBad;
    // Counts go one place to the right so that the running sum turns them into row starts. Entries
    // in rows 0, 2, 2 of a three-row matrix count as 0, 1, 0, 2 and sum to 0, 1, 1, 3: row 1 is
    // empty and row 2 covers positions 1 and 2.
    ++m->ptr[static_cast<size_t>(x.i) + 1];
  }
  std::partial_sum(m->ptr.begin(), m->ptr.end(), m->ptr.begin());
  m->col.resize(e.size());
  m->val.resize(e.size());
  // A separate cursor per row is advanced while filling, so ptr itself keeps the starts. Entries
  // of a row land in input order, and normalize() then sorts and merges them.
  std::vector<rvn_int> next(m->ptr.begin(), m->ptr.end() - 1);
  for (const auto& x : e) {
    const rvn_int q = next[static_cast<size_t>(x.i)]++;
    m->col[q] = x.j;
    m->val[q] = x.v;
  }
  normalize(*m);
  *out = m.release();
  return kOk;
}

template <class U>
Entries<U> entries(const Mat<U>& m) {
  // The result is ordered by row and then by column and is independent of m, so callers may scale,
  // swap or conjugate it freely.
  Entries<U> e;
  e.reserve(m.val.size());
  for (rvn_int i = 0; i < m.rows; ++i)
    for (rvn_int q = m.ptr[i]; q < m.ptr[i + 1]; ++q) e.push_back({i, m.col[q], m.val[q]});
  return e;
}

// The entries of op(A).
template <class U>
Entries<U> entries_op(const Mat<U>& m, int32_t op) {
  // Swapping leaves the list ordered by the old rows, so for a transposed operation the new rows
  // are not ascending. Users of this list must not assume row order.
  Entries<U> e = entries(m);
  if (op != RVN_SPARSE_OP_NON_TRANSPOSE)
    for (auto& x : e) {
      std::swap(x.i, x.j);
      if (op == RVN_SPARSE_OP_CONJUGATE_TRANSPOSE) x.v = conj_of(x.v);
    }
  return e;
}

// Rejects a type outside 0 to 4 before using it as an index into kinds. Any mode other than upper
// is read as lower and any diag other than unit as non-unit. The base is 0 because the handle's
// arrays are already 0-based.
bool read_descr(const rvn_matrix_descr& d, Shape& s) {
  static const char kinds[] = "GSHTD";
  if (d.type < 0 || d.type > 4) return false;
  s.kind = kinds[d.type];
  s.tri = d.mode == RVN_SPARSE_FILL_MODE_UPPER ? 'U' : 'L';
  s.diag = d.diag == RVN_SPARSE_DIAG_UNIT ? 'U' : 'N';
  s.base = 0;
  return true;
}

template <class U>
Dense<U> dense(U* p, int32_t layout, rvn_int ld) {
  // Any layout value other than row-major is treated as column-major.
  return {p, ld, layout == RVN_SPARSE_LAYOUT_ROW_MAJOR};
}

// The transpose (conjugated if cj) of rows x cols CSR arrays; the columns
// of each result row come out sorted.
template <class U>
void transpose(rvn_int rows, rvn_int cols, const std::vector<rvn_int>& ptr, const std::vector<rvn_int>& col,
               const std::vector<U>& val, bool cj, std::vector<rvn_int>& tp, std::vector<rvn_int>& tc,
               std::vector<U>& tv) {
  // A counting sort by column: count, sum to starts, then place. Source rows are visited in
  // ascending order, which is why each result row comes out sorted with no further step. The
  // output vectors must not be the input ones, as they are resized before the input is read.
  tp.assign(static_cast<size_t>(cols) + 1, 0);
  tc.resize(col.size());
  tv.resize(val.size());
  for (rvn_int q = 0; q < ptr[rows]; ++q) ++tp[static_cast<size_t>(col[q]) + 1];
  std::partial_sum(tp.begin(), tp.end(), tp.begin());
  std::vector<rvn_int> next(tp.begin(), tp.end() - 1);
  for (rvn_int i = 0; i < rows; ++i)
    for (rvn_int q = ptr[i]; q < ptr[i + 1]; ++q) {
      // For rows {0: columns 0, 2} and {1: column 2}, tp becomes 0, 1, 1, 3; column 2 receives
      // source row 0 at position 1 and then source row 1 at position 2.
      const rvn_int d = next[static_cast<size_t>(col[q])]++;
      tc[d] = i;
      tv[d] = cj ? conj_of(val[q]) : val[q];
    }
}

// Checks compressed pointers: every segment starts at or after the base
// and ends no earlier than it starts; count receives the number of stored
// entries (false when it does not fit an integer).
bool segments(rvn_int outer, const rvn_int* s, const rvn_int* e, rvn_int base, rvn_int& count) {
  // Segments may leave gaps, overlap or come in any order, because only their lengths are added
  // up. With outer 0 neither array is read, so null pointers are accepted in that case.
  count = 0;
  for (rvn_int i = 0; i < outer; ++i) {
    if (s[i] < base || e[i] < s[i]) return false;
    // The test above makes the difference non-negative, so the total can only overflow upwards.
    if (__builtin_add_overflow(count, e[i] - s[i], &count)) return false;
  }
  return true;
}

template <class T>
rvn_sparse_status_t create_coo(Handle* A, int32_t base, rvn_int rows, rvn_int cols, rvn_int nnz, const void* ri,
                               const void* ci, const void* val) {
  using U = elem_t<T>;
  // Index and value arrays may be null when nnz is 0. The individual indices are range-checked
  // later by make(), after the base has been taken off.
  if (!A || nnz < 0 || rows < 0 || cols < 0 || (base != 0 && base != 1)) return kBad;
  if (nnz > 0 && (!ri || !ci || !val)) return kBad;
  if (!holdable<U>(nnz)) return kNoMemory;
  return make<U>(A, prec_of<T>, rows, cols, base,
                 from_coo<U>(nnz, static_cast<const U*>(val), static_cast<const rvn_int*>(ri),
                             static_cast<const rvn_int*>(ci), base));
}

// CSR, or CSC read as the CSR of the transpose and turned round once.
template <class T>
rvn_sparse_status_t create_csr(Handle* A, int32_t base, rvn_int rows, rvn_int cols, const void* start,
                               const void* end, const void* idx, const void* val, bool csc) {
  using U = elem_t<T>;
  const auto* s = static_cast<const rvn_int*>(start);
  const auto* e = static_cast<const rvn_int*>(end);
  const auto* c = static_cast<const rvn_int*>(idx);
  const auto* v = static_cast<const U*>(val);
  if (!A || (base != 0 && base != 1) || rows < 0 || cols < 0) return kBad;
  // For CSC the compressed direction is the columns, so the first matrix built is cols by rows:
  // the transpose of the one asked for.
  const rvn_int outer = csc ? cols : rows, inner = csc ? rows : cols;
  rvn_int count = 0;
  if (outer > 0 && (!s || !e)) return kBad;
  if (!segments(outer, s, e, base, count)) return kBad;
  if (count > 0 && (!c || !v)) return kBad;
  // Comes after the pointer check, which supplies count, and before the first allocation, so that
  // nonsensical pointers cannot trigger a huge request.
  if (!holdable<U>(count)) return kNoMemory;
  auto m = blank<U>(prec_of<T>, outer, inner, base);
  m->ptr.resize(static_cast<size_t>(outer) + 1);
  m->col.resize(static_cast<size_t>(count));
  m->val.resize(static_cast<size_t>(count));
  rvn_int q = 0;
  m->ptr[0] = 0;
  for (rvn_int i = 0; i < outer; ++i) {
    // The caller's segments may be scattered; copying them one after another packs them, and q
    // becomes the new row end. Starts 0, 5 and ends 2, 6 in base 0 give ptr 0, 2, 3.
    for (rvn_int k = s[i] - base; k < e[i] - base; ++k, ++q) {
      const rvn_int j = c[k] - base;
      // An index out of range abandons the matrix, which its unique_ptr frees, and *A stays
      // untouched.
      if (j < 0 || j >= inner) return kBad;
      m->col[q] = j;
      m->val[q] = v[k];
    }
    m->ptr[static_cast<size_t>(i) + 1] = q;
  }
  // Duplicates have to be merged before the transpose below, which keeps every entry it reads and
  // would otherwise carry repeated columns into the result.
  normalize(*m);
  if (csc) {
    auto t = blank<U>(prec_of<T>, rows, cols, base);
    transpose(outer, inner, m->ptr, m->col, m->val, false, t->ptr, t->col, t->val);
    m = std::move(t);
  }
  *A = m.release();
  return kOk;
}

template <class T>
rvn_sparse_status_t create_bsr(Handle* A, int32_t base, int32_t layout, rvn_int rows, rvn_int cols, rvn_int bs,
                               const void* start, const void* end, const void* col, const void* val) {
  using U = elem_t<T>;
  rvn_int count = 0, brows = 0, bcols = 0, bsq = 0, values = 0;
  // rows and cols count blocks here, while brows and bcols count elements; the handle is built
  // with the latter.
  if (!A || (base != 0 && base != 1) || bs < 1 || rows < 0 || cols < 0) return kBad;
  if (layout != RVN_SPARSE_LAYOUT_ROW_MAJOR && layout != RVN_SPARSE_LAYOUT_COLUMN_MAJOR) return kBad;
  // The sizes are caller input, so the products are tested for overflow before any of them is used
  // as a dimension.
  if (__builtin_mul_overflow(rows, bs, &brows) || __builtin_mul_overflow(cols, bs, &bcols) ||
      __builtin_mul_overflow(bs, bs, &bsq))
    return kBad;
  const auto* s = static_cast<const rvn_int*>(start);
  const auto* e = static_cast<const rvn_int*>(end);
  const auto* c = static_cast<const rvn_int*>(col);
  if (rows > 0 && (!s || !e)) return kBad;
  if (!segments(rows, s, e, base, count) || __builtin_mul_overflow(count, bsq, &values)) return kBad;
  if (count > 0 && (!c || !val)) return kBad;
  // values counts every element of every block, zeros included, though from_bsr() later drops the
  // zero ones.
  if (!holdable<U>(values)) return kNoMemory;
  // Block columns are tested before from_bsr() multiplies them by the block size, where an index
  // far out of range could overflow. The lower bound is tested first, so the subtraction that
  // follows starts from at least base.
  for (rvn_int ib = 0; ib < rows; ++ib)
    for (rvn_int q = s[ib] - base; q < e[ib] - base; ++q)
      if (c[q] < base || c[q] - base >= cols) return kBad;
  // Blocks are stored in the layout given; from_bsr reads column-major
  // blocks with base 1 and row-major ones with base 0.
  Entries<U> en = from_bsr<U>(rows, bs, static_cast<const U*>(val), c, s, e, base);
  // from_bsr() ties the block layout to the base, so the two mixed cases, column-major with base 0
  // and row-major with base 1, have been read with each block transposed, and this loop turns the
  // blocks back.
  if ((layout == RVN_SPARSE_LAYOUT_COLUMN_MAJOR) != (base == 1))
    for (auto& x : en) {
      // With bs 2, element (3, 4) lies in the block starting at (2, 4) at offset (1, 0); the
      // offsets change places and it moves to (2, 5). The block itself stays where it is.
      const rvn_int bi = x.i / bs * bs, bj = x.j / bs * bs;
      const rvn_int ri = x.i - bi, rj = x.j - bj;
      x.i = bi + rj;
      x.j = bj + ri;
    }
  const rvn_sparse_status_t st = make<U>(A, prec_of<T>, brows, bcols, base, en);
  if (st == kOk) {
    (*A)->block = bs;
    (*A)->block_layout = layout;
  }
  return st;
}

// Where an export stores what it gives: every address must be one.
template <class... P>
bool all_given(P... p) {
  // Exports test every address before writing the first result, so a missing one leaves the other
  // outputs untouched.
  return ((p != nullptr) && ...);
}

// BSR export: block rows and columns of the handle's block size, each block
// stored whole in the handle's block layout.
template <class T>
rvn_sparse_status_t export_bsr(Handle h, void* base, void* layout, void* rows, void* cols, void* bsize, void* start,
                               void* end, void* idx, void* vals) {
  using U = elem_t<T>;
  auto* m = mat<T>(h);
  if (!m) return kNone;
  if (!all_given(base, layout, rows, cols, bsize, start, end, idx, vals)) return kBad;
  const rvn_int bs = m->block;
  if (bs < 1) return kBad;
  // Sizes that are not a multiple of bs are rounded up, so 5 rows with bs 2 export as 3 block
  // rows, the last one padded with zeros.
  const rvn_int mb = (m->rows + bs - 1) / bs, kb = (m->cols + bs - 1) / bs;
  // The ordered map keeps the block columns of a block row ascending and creates a block only
  // where an entry is stored.
  std::vector<std::map<rvn_int, std::vector<U>>> blocks(static_cast<size_t>(mb));
  const bool rm = m->block_layout == RVN_SPARSE_LAYOUT_ROW_MAJOR;
  for (const auto& x : entries(*m)) {
    auto& b = blocks[static_cast<size_t>(x.i / bs)][x.j / bs];
    // Fills the block with zeros on first touch; later calls find the size already right and
    // change nothing.
    b.resize(static_cast<size_t>(bs * bs), U(0));
    const rvn_int r = x.i % bs, c = x.j % bs;
    // With bs 2, the element at row 0, column 1 of a block goes to slot 1 in row-major layout and
    // to slot 2 in column-major layout.
    b[static_cast<size_t>(rm ? r * bs + c : r + c * bs)] = x.v;
  }
  m->ex_start.assign(static_cast<size_t>(mb), 0);
  m->ex_end.assign(static_cast<size_t>(mb), 0);
  m->ex_col.clear();
  m->ex_val.clear();
  for (rvn_int ib = 0; ib < mb; ++ib) {
    // The number of blocks written so far is the start of this block row, and the same count after
    // the inner loop is its end. An empty block row gets equal start and end.
    m->ex_start[static_cast<size_t>(ib)] = static_cast<rvn_int>(m->ex_col.size()) + m->base;
    for (const auto& [jb, b] : blocks[static_cast<size_t>(ib)]) {
      m->ex_col.push_back(jb + m->base);
      m->ex_val.insert(m->ex_val.end(), b.begin(), b.end());
    }
    m->ex_end[static_cast<size_t>(ib)] = static_cast<rvn_int>(m->ex_col.size()) + m->base;
  }
  *static_cast<int32_t*>(base) = m->base;
  *static_cast<int32_t*>(layout) = m->block_layout;
  *static_cast<rvn_int*>(rows) = mb;
  *static_cast<rvn_int*>(cols) = kb;
  *static_cast<rvn_int*>(bsize) = bs;
  *static_cast<rvn_int**>(start) = m->ex_start.data();
  *static_cast<rvn_int**>(end) = m->ex_end.data();
  *static_cast<rvn_int**>(idx) = m->ex_col.data();
  *static_cast<T**>(vals) = reinterpret_cast<T*>(m->ex_val.data());
  return kOk;
}

// Export: arrays owned by the handle, valid until it changes or ends.
template <class T>
rvn_sparse_status_t export_cs(Handle h, void* base, void* rows, void* cols, void* start, void* end, void* idx,
                              void* vals, bool csc) {
  auto* m = mat<T>(h);
  if (!m) return kNone;
  if (!all_given(base, rows, cols, start, end, idx, vals)) return kBad;
  std::vector<rvn_int> ptr;
  if (csc) {
    // Writes column indices and values straight into the export vectors. Only the pointers need a
    // temporary, because they are handed out as separate start and end arrays.
    transpose(m->rows, m->cols, m->ptr, m->col, m->val, false, ptr, m->ex_col, m->ex_val);
  } else {
    ptr = m->ptr;
    m->ex_col = m->col;
    m->ex_val = m->val;
  }
  const rvn_int outer = csc ? m->cols : m->rows;
  m->ex_start.resize(static_cast<size_t>(outer));
  m->ex_end.resize(static_cast<size_t>(outer));
  // ptr 0, 2, 3 with base 1 is exported as start 1, 3 and end 3, 4. Each end equals the next
  // start, so the exported rows are packed.
  for (rvn_int i = 0; i < outer; ++i) {
    m->ex_start[static_cast<size_t>(i)] = ptr[static_cast<size_t>(i)] + m->base;
    m->ex_end[static_cast<size_t>(i)] = ptr[static_cast<size_t>(i) + 1] + m->base;
  }
  if (m->base != 0)
    for (auto& c : m->ex_col) c += m->base;
  *static_cast<int32_t*>(base) = m->base;
  *static_cast<rvn_int*>(rows) = m->rows;
  *static_cast<rvn_int*>(cols) = m->cols;
  *static_cast<rvn_int**>(start) = m->ex_start.data();
  *static_cast<rvn_int**>(end) = m->ex_end.data();
  *static_cast<rvn_int**>(idx) = m->ex_col.data();
  *static_cast<T**>(vals) = reinterpret_cast<T*>(m->ex_val.data());
  return kOk;
}

// Calls f with the handle's matrix in its own precision.
template <class F>
rvn_sparse_status_t with_matrix(Handle h, F&& f) {
  // Reads the tag without testing the handle, so callers must refuse null first. f is instantiated
  // for all four element types and has to compile for each of them.
  switch (h->prec) {
    case 's': return f(*static_cast<Mat<float>*>(h));
    case 'd': return f(*static_cast<Mat<double>*>(h));
    case 'c': return f(*static_cast<Mat<std::complex<float>>*>(h));
    default: return f(*static_cast<Mat<std::complex<double>>*>(h));
  }
}

// Two handles of precision T and a valid operation.
template <class T>
rvn_sparse_status_t pair(Handle ha, Handle hb, int32_t op, Mat<elem_t<T>>*& a, Mat<elem_t<T>>*& b) {
  // a and b are set even when the call fails, possibly to null, so callers look at the status
  // before using them.
  a = mat<T>(ha);
  b = mat<T>(hb);
  if (!a || !b) return kNone;
  return good_op(op) ? kOk : kBad;
}

// op(A) as a matrix of its own, straight from the stored arrays.
template <class U>
std::unique_ptr<Mat<U>> op_copy(const Mat<U>& m, int32_t op) {
  // The copy carries the precision, size and base but starts without hints, a prepared transpose
  // or splits.
  if (op == RVN_SPARSE_OP_NON_TRANSPOSE) {
    auto c = blank<U>(m.prec, m.rows, m.cols, m.base);
    c->ptr = m.ptr;
    c->col = m.col;
    c->val = m.val;
    return c;
  }
  auto c = blank<U>(m.prec, m.cols, m.rows, m.base);
  transpose(m.rows, m.cols, m.ptr, m.col, m.val, op == RVN_SPARSE_OP_CONJUGATE_TRANSPOSE, c->ptr, c->col, c->val);
  return c;
}

rvn_sparse_status_t copy_any(Handle src, int32_t op, Handle* dest) {
  // The handle is judged before the other arguments, so a null source answers kNone even when op
  // or dest is wrong too.
  if (!src) return kNone;
  if (!good_op(op) || !dest) return kBad;
  return with_matrix(src, [&](auto& m) {
    *dest = op_copy(m, op).release();
    return kOk;
  });
}

template <class T>
rvn_sparse_status_t set_value(Handle h, rvn_int row, rvn_int col, T value) {
  auto* m = mat<T>(h);
  if (!m) return kNone;
  const rvn_int i = row - m->base, j = col - m->base;
  if (i < 0 || i >= m->rows || j < 0 || j >= m->cols) return kBad;
  const auto b = m->col.begin() + m->ptr[i], e = m->col.begin() + m->ptr[i + 1];
  // Binary search is valid because the columns of a row are strictly ascending.
  const auto p = std::lower_bound(b, e, j);
  // Only a place that already holds an entry can be changed. An absent one is refused, since
  // inserting would shift the arrays and invalidate ptr and everything prepared from the pattern.
  if (p == e || *p != j) return kBad;
  m->val[static_cast<size_t>(p - m->col.begin())] = *rvn_standin::el(&value);
  // Without this second write, a transposed product on an optimized handle would go on using the
  // old value. The search for i in row j must succeed, because the transpose holds the same places
  // mirrored.
  if (!m->t_ptr.empty()) {  // the prepared transpose follows
    const auto tb = m->t_col.begin() + m->t_ptr[j], te = m->t_col.begin() + m->t_ptr[j + 1];
    m->t_val[static_cast<size_t>(std::lower_bound(tb, te, i) - m->t_col.begin())] = *rvn_standin::el(&value);
  }
  return kOk;
}

template <class U>
CsrView<U> view(const Mat<U>& m) {
  return {m.rows, m.cols, m.ptr.data(), m.col.data(), m.val.data()};
}

// One column of a dense block: contiguous (column-major) or strided.
template <class U>
Strided<U> column(U* p, int32_t layout, rvn_int ld, rvn_int c) {
  // With ld 4, row-major column 2 starts at p + 2 and goes on at p + 6, while column-major column
  // 2 starts at p + 8 and is contiguous.
  return layout == RVN_SPARSE_LAYOUT_ROW_MAJOR ? Strided<U>{p + c, ld} : Strided<U>{p + c * ld, 1};
}

// The general gather of a block of columns, on the build the processor
// and the reproducibility branch choose where the elements are real
// (csr_tiers.hpp), else on this one's.
template <bool Conj, class U>
void general_mm(const CsrView<U>& a, U alpha, rvn_int nvec, Block<const U> b, U beta, Block<U> c) {
  // Must be a compile-time test: the two builds are declared for float and double only, so the
  // calls would not compile for complex elements. Conj is not passed on because conjugation
  // changes no real number.
  if constexpr (std::is_floating_point_v<U>) {
    // Asked on each call and not kept, because the reproducibility branch may be changed between
    // two products.
    const tiers::Build run = tiers::build();
    if (run.tier == 9)
      return tiers::gather_mm_avx512(a, alpha, nvec, b.p, b.row, b.column, beta, c.p, c.row, c.column, run.fused);
    if (run.tier == 7)
      return tiers::gather_mm_avx2(a, alpha, nvec, b.p, b.row, b.column, beta, c.p, c.row, c.column, run.fused);
  }
  gather_mm<Conj>(a, alpha, nvec, b, beta, c);
}

// The general gather of one column, likewise where both vectors are
// contiguous (never fused).
template <bool Conj, class U, class X, class Y>
void general_mv(const CsrView<U>& a, U alpha, X x, U beta, Y y) {
  // Row-major columns arrive as Strided objects and not as pointers, so they take the generic
  // kernel below whatever the processor is.
  if constexpr (std::is_floating_point_v<U> && std::is_pointer_v<X> && std::is_pointer_v<Y>) {
    const tiers::Build run = tiers::build();
    if (run.tier == 9) return tiers::gather_mv_avx512(a, alpha, x, beta, y);
    if (run.tier == 7) return tiers::gather_mv_avx2(a, alpha, x, beta, y);
  }
  gather_mv<Conj>(a, alpha, x, beta, y);
}

// y = alpha op(A) x + beta y for one column, by the descriptor's kind.
template <class U, class X, class Y>
void product_column(const Mat<U>& m, const Shape& s, int32_t op, U alpha, X x, U beta, Y y) {
  const bool conj = op == RVN_SPARSE_OP_CONJUGATE_TRANSPOSE;
  if (s.kind == 'G') {
    if (op == RVN_SPARSE_OP_NON_TRANSPOSE)
      general_mv<false>(view(m), alpha, x, beta, y);
    else if (!m.t_ptr.empty()) {  // prepared by optimize()
      // The transpose is read as an ordinary cols by rows matrix, which turns the transposed
      // product into a plain row gather; without it the product has to scatter each stored row
      // over y.
      const CsrView<U> t = {m.cols, m.rows, m.t_ptr.data(), m.t_col.data(), m.t_val.data()};
      conj ? general_mv<true>(t, alpha, x, beta, y) : general_mv<false>(t, alpha, x, beta, y);
    } else
      conj ? scatter_mv<true>(view(m), alpha, x, beta, y) : scatter_mv<false>(view(m), alpha, x, beta, y);
    return;
  }
  // For a symmetric matrix the conjugate transpose is the conjugate of A, so only that operation
  // conjugates. For a Hermitian one it is the plain transpose that equals the conjugate of A,
  // while the conjugate transpose is A itself, so the choice is reversed.
  const bool cj = s.kind == 'S' ? conj : s.kind == 'H' ? op == RVN_SPARSE_OP_TRANSPOSE : conj;
  described_mv(view(m), s, op != RVN_SPARSE_OP_NON_TRANSPOSE, cj, alpha, x, beta, y);
}

// C = alpha op(A) B + beta C, nvec columns; mv is one column. A
// descriptor other than general needs a square matrix.
template <class T>
rvn_sparse_status_t mm(int32_t op, T alpha, Handle h, rvn_matrix_descr d, int32_t layout, const void* b,
                       rvn_int columns, rvn_int ldb, T beta, void* c, rvn_int ldc) {
  using U = elem_t<T>;
  auto* m = mat<T>(h);
  Shape s;
  if (!m) return kNone;
  if (!good_op(op) || !read_descr(d, s) || columns < 0) return kBad;
  // The kinds other than general are described by a triangle or a diagonal, which are meaningful
  // here only for equal dimensions.
  if (s.kind != 'G' && m->rows != m->cols) return kBad;
  const U al = *rvn_standin::el(&alpha), be = *rvn_standin::el(&beta);
  const U* bp = static_cast<const U*>(b);
  U* cp = static_cast<U*>(c);
  const bool row_major = layout == RVN_SPARSE_LAYOUT_ROW_MAJOR;
  // A single column goes to product_column() even for a general matrix, and so never uses a fused
  // build. Zero columns also pass by here and do nothing in the loops below.
  if (s.kind == 'G' && columns > 1) {
    // General: each stored row read once for a block of columns.
    const Block<const U> bb = row_major ? Block<const U>{bp, ldb, 1} : Block<const U>{bp, 1, ldb};
    const Block<U> cb = row_major ? Block<U>{cp, ldc, 1} : Block<U>{cp, 1, ldc};
    const bool conj = op == RVN_SPARSE_OP_CONJUGATE_TRANSPOSE;
    if (op == RVN_SPARSE_OP_NON_TRANSPOSE) {
      general_mm<false>(view(*m), al, columns, bb, be, cb);
    } else if (!m->t_ptr.empty()) {  // prepared by optimize()
      const CsrView<U> t = {m->cols, m->rows, m->t_ptr.data(), m->t_col.data(), m->t_val.data()};
      conj ? general_mm<true>(t, al, columns, bb, be, cb) : general_mm<false>(t, al, columns, bb, be, cb);
    } else {
      conj ? scatter_mm<true>(view(*m), al, columns, bb, be, cb) : scatter_mm<false>(view(*m), al, columns, bb, be, cb);
    }
    return kOk;
  }
  if (!row_major) {
    // Passes plain pointers, which is what lets general_mv() choose a vector build; the row-major
    // branch cannot do so.
    for (rvn_int k = 0; k < columns; ++k) product_column(*m, s, op, al, bp + k * ldb, be, cp + k * ldc);
  } else {
    for (rvn_int k = 0; k < columns; ++k)
      product_column(*m, s, op, al, column(bp, layout, ldb, k), be, column(cp, layout, ldc, k));
  }
  return kOk;
}

template <class T>
rvn_sparse_status_t trsm(int32_t op, T alpha, Handle h, rvn_matrix_descr d, int32_t layout, const void* x,
                         rvn_int columns, rvn_int ldx, void* y, rvn_int ldy) {
  using U = elem_t<T>;
  auto* m = mat<T>(h);
  Shape s;
  if (!m) return kNone;
  // General, symmetric and Hermitian descriptors are refused, since the solve is one substitution
  // over a triangle or a diagonal.
  if (!good_op(op) || !read_descr(d, s) || (s.kind != 'T' && s.kind != 'D') || m->rows != m->cols || columns < 0)
    return kBad;
  const U al = *rvn_standin::el(&alpha);
  const bool trans = op != RVN_SPARSE_OP_NON_TRANSPOSE, cj = op == RVN_SPARSE_OP_CONJUGATE_TRANSPOSE;
  const U* xp = static_cast<const U*>(x);
  U* yp = static_cast<U*>(y);
  // A null split tells the solver that optimize() has prepared nothing for it. The arrays stay
  // owned by the handle and are only borrowed for the call.
  const Prepared prep = {m->split.empty() ? nullptr : m->split.data(), m->one_triangle};
  if (layout != RVN_SPARSE_LAYOUT_ROW_MAJOR) {
    // The right-hand sides are independent of each other, so each column is solved on its own with
    // the same prepared data.
    for (rvn_int k = 0; k < columns; ++k) triangular_solve(view(*m), prep, s, trans, cj, al, xp + k * ldx, yp + k * ldy);
  } else {
    for (rvn_int k = 0; k < columns; ++k)
      triangular_solve(view(*m), prep, s, trans, cj, al, column(xp, layout, ldx, k), column(yp, layout, ldy, k));
  }
  return kOk;
}

// One symmetric Gauss-Seidel sweep on A x = alpha b: forward, then back.
template <class T>
rvn_sparse_status_t symgs(int32_t op, Handle h, rvn_matrix_descr d, T alpha, const void* b, void* x, void* y) {
  using U = elem_t<T>;
  auto* m = mat<T>(h);
  Shape s;
  if (!m) return kNone;
  if (!good_op(op) || !read_descr(d, s) || m->rows != m->cols) return kBad;
  const rvn_int n = m->rows;
  // Expands the stored triangle to the full matrix first, as a sweep needs every neighbour of a
  // row; a symmetric matrix with lower entries (0,0), (1,0), (1,1) gains (0,1).
  Entries<U> a = effective(entries(*m), s, n, n);
  if (op != RVN_SPARSE_OP_NON_TRANSPOSE)
    for (auto& e : a) {
      std::swap(e.i, e.j);
      if (op == RVN_SPARSE_OP_CONJUGATE_TRANSPOSE) e.v = conj_of(e.v);
    }
  std::vector<std::vector<std::pair<rvn_int, U>>> rows(static_cast<size_t>(n));
  std::vector<U> diag(static_cast<size_t>(n), U(0));
  for (const auto& e : a) {
    // The diagonal is kept apart because relaxing a row divides by it and leaves it out of the
    // sum.
    if (e.i == e.j)
      diag[static_cast<size_t>(e.i)] += e.v;
    else
      rows[static_cast<size_t>(e.i)].push_back({e.j, e.v});
  }
  // All diagonals are tested before x is touched, so a missing or zero one fails with the caller's
  // starting values intact.
  for (auto dv : diag)
    if (dv == U(0)) return RVN_SPARSE_STATUS_EXECUTION_FAILED;
  const U* bb = static_cast<const U*>(b);
  U* xx = static_cast<U*>(x);
  const U al = *rvn_standin::el(&alpha);
  // x is both the starting guess and the result. Each step uses the values updated earlier in the
  // same sweep, so the order of the rows is part of the method and the loops cannot be reordered
  // or split among threads without changing the answer.
  auto relax = [&](rvn_int i) {
    U sum = al * bb[i];
    for (const auto& [j, v] : rows[static_cast<size_t>(i)]) sum -= v * xx[j];
    xx[i] = sum / diag[static_cast<size_t>(i)];
  };
  for (rvn_int i = 0; i < n; ++i) relax(i);
  for (rvn_int i = n - 1; i >= 0; --i) relax(i);
  // The optional product uses the final x and the same expanded entries, after op was applied to
  // them, so y is op(A) x for the matrix just relaxed.
  if (y) {
    U* yy = static_cast<U*>(y);
    for (rvn_int i = 0; i < n; ++i) yy[i] = U(0);
    for (const auto& e : a) yy[e.i] += e.v * xx[e.j];
  }
  return kOk;
}

// C = alpha op(A) + B.
template <class T>
rvn_sparse_status_t add(int32_t op, Handle ha, T alpha, Handle hb, Handle* c) {
  using U = elem_t<T>;
  Mat<U>* a;
  Mat<U>* b;
  if (const rvn_sparse_status_t st = pair<T>(ha, hb, op, a, b); st != kOk) return st;
  const bool t = op != RVN_SPARSE_OP_NON_TRANSPOSE;
  // The dimensions compared are those of op(A): a 2 by 3 matrix under a transposed operation needs
  // a 3 by 2 second operand.
  if ((t ? a->cols : a->rows) != b->rows || (t ? a->rows : a->cols) != b->cols) return kBad;
  Entries<U> e = entries_op(*a, op);
  for (auto& x : e) x.v *= *rvn_standin::el(&alpha);
  const Entries<U> eb = entries(*b);
  // Both lists are simply joined; make() then adds the entries that meet at the same place. Places
  // that cancel to zero remain stored.
  e.insert(e.end(), eb.begin(), eb.end());
  return make<U>(c, a->prec, b->rows, b->cols, b->base, e);
}

template <class U>
Entries<U> product(const Entries<U>& a, const Mat<U>& b, rvn_int) {
  Entries<U> out;
  // Expands every pairing without merging, so the same place may appear many times and the list
  // can be far longer than the final result. Callers have to add repeats up, and each x.j must be
  // a valid row of b.
  for (const auto& x : a)
    for (rvn_int q = b.ptr[x.j]; q < b.ptr[x.j + 1]; ++q) out.push_back({x.i, b.col[q], x.v * b.val[q]});
  return out;
}

// C = A B row by row: a dense accumulator as wide as B and the columns
// each row of C touches, sorted at the end of the row.
template <class U>
std::unique_ptr<Mat<U>> multiply_csr(const Mat<U>& a, const Mat<U>& b, int32_t base) {
  auto c = blank<U>(a.prec, a.rows, b.cols, base);
  std::vector<U> acc(static_cast<size_t>(b.cols));
  // mark[j] holds the last row of C that touched column j. Comparing it with i replaces clearing
  // the accumulator after each row; -1 is no row index, so at first no column counts as touched.
  std::vector<rvn_int> mark(static_cast<size_t>(b.cols), -1), touched;
  c->ptr.assign(static_cast<size_t>(a.rows) + 1, 0);
  for (rvn_int i = 0; i < a.rows; ++i) {
    touched.clear();
    for (rvn_int q = a.ptr[i]; q < a.ptr[i + 1]; ++q) {
      const rvn_int k = a.col[q];
      const U av = a.val[q];
      for (rvn_int p = b.ptr[k]; p < b.ptr[k + 1]; ++p) {
        const rvn_int j = b.col[p];
        if (mark[static_cast<size_t>(j)] != i) {
          mark[static_cast<size_t>(j)] = i;
          // Assigns where the other branch adds, because acc[j] may still hold the sum of an
          // earlier row.
          acc[static_cast<size_t>(j)] = av * b.val[p];
          touched.push_back(j);
        } else {
          acc[static_cast<size_t>(j)] += av * b.val[p];
        }
      }
    }
    // Restores the ascending column order that later searches and solves rely on; columns are
    // touched in the order of B's rows, not in their own. No normalize() is needed, as each column
    // was recorded once.
    std::sort(touched.begin(), touched.end());
    for (const rvn_int j : touched) {
      c->col.push_back(j);
      c->val.push_back(acc[static_cast<size_t>(j)]);
    }
    c->ptr[static_cast<size_t>(i) + 1] = static_cast<rvn_int>(c->col.size());
  }
  return c;
}

template <class U>
rvn_sparse_status_t spmm_of(int32_t op, const Mat<U>& a, const Mat<U>& b, Handle* c) {
  if (!good_op(op) || !c) return kBad;
  const bool t = op != RVN_SPARSE_OP_NON_TRANSPOSE;
  // op(A)'s column count has to equal B's row count, as columns of A are used to index B's row
  // pointers without a further check.
  if ((t ? a.rows : a.cols) != b.rows) return kBad;
  *c = (t ? multiply_csr(*op_copy(a, op), b, a.base) : multiply_csr(a, b, a.base)).release();
  return kOk;
}

rvn_sparse_status_t spmm_any(int32_t op, Handle a, Handle b, Handle* c) {
  if (!a || !b) return kNone;
  // Has to come before the cast of b below, which takes over the element type found for a.
  if (a->prec != b->prec) return kBad;
  return with_matrix(a, [&](auto& m) {
    using M = std::remove_reference_t<decltype(m)>;
    return spmm_of(op, m, *static_cast<M*>(b), c);
  });
}

template <class U>
Entries<U> adjoint(Entries<U> e) {
  for (auto& x : e) {
    std::swap(x.i, x.j);
    x.v = conj_of(x.v);
  }
  return e;
}

// The symmetric products: M = op(A), of order n by inner, and its
// adjoint as a matrix to multiply by.
template <class U>
struct Gram {
  // adj is owned here and freed on every way out, also when a later step throws. A copy of this
  // struct would free the same handle twice, so it is only passed by reference.
  Entries<U> m;
  rvn_int n = 0, inner = 0;
  Handle adj = nullptr;
  ~Gram() { delete adj; }
};

template <class U>
rvn_sparse_status_t gram(const Mat<U>& a, int32_t op, Gram<U>& g) {
  if (!good_op(op)) return kBad;
  const bool t = op != RVN_SPARSE_OP_NON_TRANSPOSE;
  // For A of 2 by 3 untransposed, n is 2 and inner is 3; transposed, n is 3 and inner is 2. The
  // adjoint is always inner by n, so m's column indices are row indices of adj.
  g.m = entries_op(a, op);
  g.n = t ? a.cols : a.rows;
  g.inner = t ? a.rows : a.cols;
  return make<U>(&g.adj, a.prec, g.inner, g.n, 0, adjoint(g.m));
}

// C = op(A) op(A)^H (op(A)^T in the real precisions).
rvn_sparse_status_t syrk_any(int32_t op, Handle a, Handle* c) {
  if (!a) return kNone;
  return with_matrix(a, [&](auto& m) {
    using U = typename std::remove_reference_t<decltype(m)>::value_type;
    Gram<U> g;
    if (const rvn_sparse_status_t st = gram(m, op, g); st != kOk) return st;
    // make() adds up the repeated places that product() leaves. The complete result is stored,
    // both triangles of it.
    return make<U>(c, m.prec, g.n, g.n, m.base, product(g.m, *static_cast<Mat<U>*>(g.adj), g.n));
  });
}

// C = op(A) B op(A)^H with B sparse, square of op(A)'s column count.
rvn_sparse_status_t sypr_any(int32_t op, Handle a, Handle b, Handle* c) {
  if (!a || !b) return kNone;
  if (a->prec != b->prec) return kBad;
  return with_matrix(a, [&](auto& m) {
    using U = typename std::remove_reference_t<decltype(m)>::value_type;
    Gram<U> g;
    if (const rvn_sparse_status_t st = gram(m, op, g); st != kOk) return st;
    const auto& bm = *static_cast<Mat<U>*>(b);
    // With op(A) 2 by 3, B has to be 3 by 3 and the result is 2 by 2. The check also protects the
    // product below, which looks up B's rows by op(A)'s column indices.
    if (bm.rows != g.inner || bm.cols != g.inner) return kBad;
    Handle mb = nullptr;
    if (const rvn_sparse_status_t st = make<U>(&mb, m.prec, g.n, g.inner, 0, product(g.m, bm, g.inner)); st != kOk)
      return st;
    const Entries<U> e = product(entries(*static_cast<Mat<U>*>(mb)), *static_cast<Mat<U>*>(g.adj), g.n);
    delete mb;
    return make<U>(c, m.prec, g.n, g.n, m.base, e);
  });
}

// Dense C = alpha op(A) op(A)^H + beta C.
template <class T>
rvn_sparse_status_t syrkd(int32_t op, Handle h, T alpha, T beta, void* c, int32_t layout, rvn_int ldc) {
  using U = elem_t<T>;
  auto* m = mat<T>(h);
  if (!m) return kNone;
  Gram<U> g;
  if (const rvn_sparse_status_t st = gram(*m, op, g); st != kOk) return st;
  Dense<U> cc = dense(static_cast<U*>(c), layout, ldc);
  const U al = *rvn_standin::el(&alpha), be = *rvn_standin::el(&beta);
  for (rvn_int i = 0; i < g.n; ++i)
    for (rvn_int j = 0; j < g.n; ++j) cc.at(i, j) = be == U(0) ? U(0) : be * cc.at(i, j);
  for (const auto& x : product(g.m, *static_cast<Mat<U>*>(g.adj), g.n)) cc.at(x.i, x.j) += al * x.v;
  return kOk;
}

// Dense C = alpha op(A) B op(A)^H + beta C with B dense.
template <class T>
rvn_sparse_status_t syprd(int32_t op, Handle h, const void* b, int32_t layout_b, rvn_int ldb, T alpha, T beta, void* c,
                          int32_t layout_c, rvn_int ldc) {
  using U = elem_t<T>;
  auto* m = mat<T>(h);
  if (!m) return kNone;
  Gram<U> g;
  if (const rvn_sparse_status_t st = gram(*m, op, g); st != kOk) return st;
  const Dense<const U> bb = dense(static_cast<const U*>(b), layout_b, ldb);
  // The intermediate product is dense, n by inner, since B is dense and fills every column that a
  // stored entry touches.
  std::vector<U> mb(static_cast<size_t>(g.n * g.inner), U(0));  // op(A) B, column-major
  for (const auto& x : g.m)
    for (rvn_int j = 0; j < g.inner; ++j) mb[static_cast<size_t>(x.i + j * g.n)] += x.v * bb.at(x.j, j);
  Dense<U> cc = dense(static_cast<U*>(c), layout_c, ldc);
  const U al = *rvn_standin::el(&alpha), be = *rvn_standin::el(&beta);
  for (rvn_int i = 0; i < g.n; ++i)
    for (rvn_int j = 0; j < g.n; ++j) cc.at(i, j) = be == U(0) ? U(0) : be * cc.at(i, j);
  for (const auto& x : g.m)  // C(p, x.i) += (op(A) B)(p, x.j) conj(x.v)
    for (rvn_int p = 0; p < g.n; ++p) cc.at(p, x.i) += al * mb[static_cast<size_t>(p + x.j * g.n)] * conj_of(x.v);
  return kOk;
}

// Dense C = alpha op(A) B + beta C from two sparse matrices.
template <class T>
rvn_sparse_status_t spmmd(int32_t op, Handle ha, Handle hb, int32_t layout, void* c, rvn_int ldc, T alpha, T beta) {
  using U = elem_t<T>;
  Mat<U>* a;
  Mat<U>* b;
  if (const rvn_sparse_status_t st = pair<T>(ha, hb, op, a, b); st != kOk) return st;
  const bool t = op != RVN_SPARSE_OP_NON_TRANSPOSE;
  if ((t ? a->rows : a->cols) != b->rows) return kBad;
  const rvn_int rows = t ? a->cols : a->rows;
  Dense<U> cc = dense(static_cast<U*>(c), layout, ldc);
  const U al = *rvn_standin::el(&alpha), be = *rvn_standin::el(&beta);
  // C is scaled over its whole extent once, before anything is added, because the sparse product
  // visits only some places and may visit one several times.
  for (rvn_int i = 0; i < rows; ++i)
    for (rvn_int j = 0; j < b->cols; ++j) cc.at(i, j) = be == U(0) ? U(0) : be * cc.at(i, j);
  // Repeated places in the product list need no merging here, since each one is added into the
  // dense C.
  for (const auto& x : product(entries_op(*a, op), *b, b->cols)) cc.at(x.i, x.j) += al * x.v;
  return kOk;
}

// op(B) as a matrix of its own when op is not N; none needed otherwise.
struct OpB {
  Handle own = nullptr;
  ~OpB() { delete own; }
  rvn_sparse_status_t of(Handle b, int32_t op, Handle& use) {
    // For the plain operation use is the caller's own handle and nothing is owned, so the
    // destructor deletes a null pointer. When the copy fails, use ends up null together with a bad
    // status.
    use = b;
    if (op == RVN_SPARSE_OP_NON_TRANSPOSE) return b ? kOk : kNone;
    const rvn_sparse_status_t st = copy_any(b, op, &own);
    use = own;
    return st;
  }
};

rvn_sparse_status_t staged(int32_t request, Handle* C) {
  // Finalizing requires the result of an earlier stage in *C and computes nothing. C itself is not
  // tested for the computing stages; that is left to the product, which refuses a null one.
  if (request == RVN_SPARSE_STAGE_FINALIZE_MULT) return C && *C ? kOk : kNone;
  return request == RVN_SPARSE_STAGE_FULL_MULT || request == RVN_SPARSE_STAGE_NNZ_COUNT ? kOk : kBad;
}

// The product entry of each precision, which its dotmv calls.
constexpr auto mv_entry(float) { return rvn_sparse_s_mv_i8; }
constexpr auto mv_entry(double) { return rvn_sparse_d_mv_i8; }
constexpr auto mv_entry(RVN_Complex8) { return rvn_sparse_c_mv_i8; }
constexpr auto mv_entry(RVN_Complex16) { return rvn_sparse_z_mv_i8; }

// The operations with precisions over element type T, each entry's body:
// the entries, written from the records (sparse/core_ie.inc), return
// Ie<T>::<op> of their arguments. The steps they run, at namespace scope,
// are named as the operations, hence ::. The values come by reference, so
// that the work captures the entry's own arguments.
template <class T>
struct Ie {
  [[gnu::always_inline]] static rvn_sparse_status_t create_coo(Handle* A, int32_t b, rvn_int r, rvn_int c, rvn_int nnz,
                                                               const void* ri, const void* ci, const void* v) {
    return guarded([&]() -> rvn_sparse_status_t { return ::create_coo<T>(A, b, r, c, nnz, ri, ci, v); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t create_csr(Handle* A, int32_t b, rvn_int r, rvn_int c,
                                                               const void* s, const void* e, const void* ci,
                                                               const void* v) {
    return guarded([&]() -> rvn_sparse_status_t { return ::create_csr<T>(A, b, r, c, s, e, ci, v, false); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t create_csc(Handle* A, int32_t b, rvn_int r, rvn_int c,
                                                               const void* s, const void* e, const void* ri,
                                                               const void* v) {
    return guarded([&]() -> rvn_sparse_status_t { return ::create_csr<T>(A, b, r, c, s, e, ri, v, true); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t create_bsr(Handle* A, int32_t b, int32_t l, rvn_int r, rvn_int c,
                                                               rvn_int bs, const void* s, const void* e, const void* ci,
                                                               const void* v) {
    return guarded([&]() -> rvn_sparse_status_t { return ::create_bsr<T>(A, b, l, r, c, bs, s, e, ci, v); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t export_csr(Handle h, void* b, void* r, void* c, void* s, void* e,
                                                               void* ci, void* v) {
    return guarded([&]() -> rvn_sparse_status_t { return ::export_cs<T>(h, b, r, c, s, e, ci, v, false); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t export_csc(Handle h, void* b, void* r, void* c, void* s, void* e,
                                                               void* ri, void* v) {
    return guarded([&]() -> rvn_sparse_status_t { return ::export_cs<T>(h, b, r, c, s, e, ri, v, true); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t export_bsr(Handle h, void* b, void* l, void* r, void* c, void* bs,
                                                               void* s, void* e, void* ci, void* v) {
    return guarded([&]() -> rvn_sparse_status_t { return ::export_bsr<T>(h, b, l, r, c, bs, s, e, ci, v); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t set_value(Handle h, rvn_int r, rvn_int c, const T& v) {
    return guarded([&]() -> rvn_sparse_status_t { return ::set_value<T>(h, r, c, v); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t mv(int32_t op, const T& alpha, Handle h, const rvn_matrix_descr& d,
                                                       const void* x, const T& beta, void* y) {
    // One column in column-major layout, so the leading dimensions never enter an address. They
    // are taken from h only when it is not null, leaving a null handle for mm() to answer with
    // kNone.
    return guarded([&]() -> rvn_sparse_status_t {
      return ::mm<T>(op, alpha, h, d, RVN_SPARSE_LAYOUT_COLUMN_MAJOR, x, 1, h ? std::max<rvn_int>(h->cols, 1) : 1, beta,
                     y, h ? std::max<rvn_int>(h->rows, 1) : 1);
    });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t dotmv(int32_t op, const T& alpha, Handle h,
                                                          const rvn_matrix_descr& d, const void* x, const T& beta,
                                                          void* y, void* dot) {
    return guarded([&]() -> rvn_sparse_status_t {
      using U = elem_t<T>;
      // Goes through the public product entry of the precision, with its own guard. A null or
      // mismatched handle is refused there, so h may be dereferenced after the status check.
      const rvn_sparse_status_t st = mv_entry(alpha)(op, alpha, h, d, x, beta, y);
      if (st != kOk) return st;
      const rvn_int n = op == RVN_SPARSE_OP_NON_TRANSPOSE ? h->rows : h->cols;
      U sum(0);
      for (rvn_int i = 0; i < n; ++i) sum += static_cast<const U*>(x)[i] * static_cast<const U*>(y)[i];
      *static_cast<U*>(dot) = sum;
      return kOk;
    });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t mm(int32_t op, const T& alpha, Handle h, const rvn_matrix_descr& d,
                                                       int32_t layout, const void* b, rvn_int columns, rvn_int ldb,
                                                       const T& beta, void* c, rvn_int ldc) {
    return guarded(
        [&]() -> rvn_sparse_status_t { return ::mm<T>(op, alpha, h, d, layout, b, columns, ldb, beta, c, ldc); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t trsv(int32_t op, const T& alpha, Handle h,
                                                         const rvn_matrix_descr& d, const void* x, void* y) {
    return guarded([&]() -> rvn_sparse_status_t {
      return ::trsm<T>(op, alpha, h, d, RVN_SPARSE_LAYOUT_COLUMN_MAJOR, x, 1, h ? std::max<rvn_int>(h->rows, 1) : 1, y,
                       h ? std::max<rvn_int>(h->rows, 1) : 1);
    });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t trsm(int32_t op, const T& alpha, Handle h,
                                                         const rvn_matrix_descr& d, int32_t layout, const void* x,
                                                         rvn_int columns, rvn_int ldx, void* y, rvn_int ldy) {
    return guarded(
        [&]() -> rvn_sparse_status_t { return ::trsm<T>(op, alpha, h, d, layout, x, columns, ldx, y, ldy); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t symgs(int32_t op, Handle h, const rvn_matrix_descr& d,
                                                          const T& alpha, const void* b, void* x) {
    // The null y tells symgs() to skip the closing product that symgs_mv asks for.
    return guarded([&]() -> rvn_sparse_status_t { return ::symgs<T>(op, h, d, alpha, b, x, nullptr); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t symgs_mv(int32_t op, Handle h, const rvn_matrix_descr& d,
                                                             const T& alpha, const void* b, void* x, void* y) {
    return guarded([&]() -> rvn_sparse_status_t { return ::symgs<T>(op, h, d, alpha, b, x, y); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t add(int32_t op, Handle a, const T& alpha, Handle b, Handle* c) {
    return guarded([&]() -> rvn_sparse_status_t { return ::add<T>(op, a, alpha, b, c); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t spmmd(int32_t op, Handle a, Handle b, int32_t layout, void* c,
                                                          rvn_int ldc) {
    // Factors 1 and 0 make this a plain product that overwrites C without reading it.
    return guarded([&]() -> rvn_sparse_status_t { return ::spmmd<T>(op, a, b, layout, c, ldc, unit<T>(), T{}); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t sp2md(int32_t opa, const rvn_matrix_descr&, Handle a, int32_t opb,
                                                          const rvn_matrix_descr&, Handle b, const T& alpha,
                                                          const T& beta, void* c, int32_t layout, rvn_int ldc) {
    return guarded([&]() -> rvn_sparse_status_t {
      // Declared outside the if so that a transposed copy of B lives until spmmd() has finished
      // with it. The descriptors are unnamed and play no part.
      OpB ob;
      Handle bb = nullptr;
      if (const rvn_sparse_status_t st = ob.of(b, opb, bb); st != kOk) return st;
      return ::spmmd<T>(opa, a, bb, layout, c, ldc, alpha, beta);
    });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t syrkd(int32_t op, Handle h, const T& alpha, const T& beta, void* c,
                                                          int32_t layout, rvn_int ldc) {
    return guarded([&]() -> rvn_sparse_status_t { return ::syrkd<T>(op, h, alpha, beta, c, layout, ldc); });
  }
  [[gnu::always_inline]] static rvn_sparse_status_t syprd(int32_t op, Handle h, const void* b, int32_t lb, rvn_int ldb,
                                                          const T& alpha, const T& beta, void* c, int32_t lc,
                                                          rvn_int ldc) {
    return guarded([&]() -> rvn_sparse_status_t { return ::syprd<T>(op, h, b, lb, ldb, alpha, beta, c, lc, ldc); });
  }
};

}  // namespace

#include "sparse/core_ie.inc"

RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_copy_i8(Handle src, rvn_matrix_descr, Handle* dest) {
  return guarded([&]() -> rvn_sparse_status_t { return copy_any(src, RVN_SPARSE_OP_NON_TRANSPOSE, dest); });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_convert_csr_i8(Handle src, int32_t op, Handle* dest) {
  return guarded([&]() -> rvn_sparse_status_t { return copy_any(src, op, dest); });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_convert_bsr_i8(Handle src, rvn_int block_size, int32_t layout,
                                                              int32_t op, Handle* dest) {
  return guarded([&]() -> rvn_sparse_status_t {
    // Tested before copying so that nothing has to be undone. A null source still takes precedence
    // over a bad block size or layout.
    if (block_size < 1 || (layout != RVN_SPARSE_LAYOUT_ROW_MAJOR && layout != RVN_SPARSE_LAYOUT_COLUMN_MAJOR))
      return src ? kBad : kNone;
    // The entries stay in plain CSR; the block size and layout set on the copy afterwards only
    // steer a later block export, which does the regrouping.
    const rvn_sparse_status_t st = copy_any(src, op, dest);
    if (st == kOk) {
      (*dest)->block = block_size;
      (*dest)->block_layout = layout;
    }
    return st;
  });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_destroy_i8(Handle A) {
  return guarded([&]() -> rvn_sparse_status_t {
    if (!A) return kNone;
    // The virtual destructor frees the typed arrays through the base pointer. Arrays exported from
    // this handle end with it.
    delete A;
    return kOk;
  });
}
// Hints record what is coming; optimize() prepares it. Transposed
// products of a general matrix announced by a hint get a transposed copy,
// so that they read rows as the plain product does; announced triangular
// solves get each row's split at the diagonal, so that a solve reads only
// its triangle's entries and compares no column. The other operations
// need nothing beyond the sorted rows.
namespace {
// Adds without overflowing: with have two below the maximum and calls 5, the result stays at the
// maximum. This relies on have never being negative, which holds since callers pass only positive
// calls.
rvn_int add_calls(rvn_int have, rvn_int calls) { return calls > INT64_MAX - have ? INT64_MAX : have + calls; }

rvn_sparse_status_t hint(Handle A, int32_t op, const rvn_matrix_descr& d, rvn_int calls, bool solve = false) {
  if (!A) return kNone;
  if (!good_op(op) || d.type < 0 || d.type > 4) return kBad;
  // A count of zero or less is accepted but records nothing, so it triggers no preparation.
  if (solve && calls > 0) A->solve_calls = add_calls(A->solve_calls, calls);
  // Only general matrices use the prepared transpose, so hints for the other kinds do not ask for
  // one.
  if (op != RVN_SPARSE_OP_NON_TRANSPOSE && d.type == RVN_SPARSE_MATRIX_TYPE_GENERAL && calls > 0)
    A->transposed_calls = add_calls(A->transposed_calls, calls);
  return kOk;
}
}  // namespace
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_set_mv_hint_i8(Handle A, int32_t o, rvn_matrix_descr d, rvn_int n) {
  return guarded([&]() -> rvn_sparse_status_t { return hint(A, o, d, n); });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_set_dotmv_hint_i8(Handle A, int32_t o, rvn_matrix_descr d, rvn_int n) {
  return guarded([&]() -> rvn_sparse_status_t { return hint(A, o, d, n); });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_set_sv_hint_i8(Handle A, int32_t o, rvn_matrix_descr d, rvn_int n) {
  return guarded([&]() -> rvn_sparse_status_t { return hint(A, o, d, n, true); });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_set_symgs_hint_i8(Handle A, int32_t o, rvn_matrix_descr d, rvn_int) {
  // Passes 0 calls: the arguments are checked but no preparation is requested, since symgs()
  // builds its own row lists on each run.
  return guarded([&]() -> rvn_sparse_status_t { return hint(A, o, d, 0); });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_set_mm_hint_i8(Handle A, int32_t o, rvn_matrix_descr d, int32_t,
                                                              rvn_int, rvn_int n) {
  return guarded([&]() -> rvn_sparse_status_t { return hint(A, o, d, n); });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_set_sm_hint_i8(Handle A, int32_t o, rvn_matrix_descr d, int32_t,
                                                              rvn_int, rvn_int n) {
  return guarded([&]() -> rvn_sparse_status_t { return hint(A, o, d, n, true); });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_set_memory_hint_i8(Handle A, int32_t) {
  return guarded([&]() -> rvn_sparse_status_t { return A ? kOk : kNone; });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_optimize_i8(Handle A) {
  return guarded([&]() -> rvn_sparse_status_t {
    if (!A) return kNone;
    // The empty test makes repeated calls cheap, because the counters are not reset. Values may
    // change through set_value(), but the pattern cannot, so splits computed once remain right.
    if (A->solve_calls > 0 && A->split.empty()) {
      A->split.resize(static_cast<size_t>(A->rows));
      // If row 2 starts at position 4 with columns 0, 2, 3, its split is 5. A row without a
      // diagonal entry gets the first entry to its right, or the row's end if there is none.
      for (rvn_int i = 0; i < A->rows; ++i)
        A->split[static_cast<size_t>(i)] = static_cast<rvn_int>(
            std::lower_bound(A->col.begin() + A->ptr[i], A->col.begin() + A->ptr[i + 1], i) - A->col.begin());
      A->one_triangle = one_triangle(A->rows, A->ptr.data(), A->col.data());
    }
    // Reached also after splits were prepared, as one handle may have hints for both solves and
    // transposed products.
    if (A->transposed_calls > 0 && A->t_ptr.empty())
      return with_matrix(A, [](auto& m) {
        transpose(m.rows, m.cols, m.ptr, m.col, m.val, false, m.t_ptr, m.t_col, m.t_val);
        return kOk;
      });
    return kOk;
  });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_order_i8(Handle A) {
  // Nothing is left to do for a valid handle, since creation already sorts the columns of every
  // row.
  return guarded([&]() -> rvn_sparse_status_t { return A ? kOk : kNone; });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_spmm_i8(int32_t op, Handle A, Handle B, Handle* C) {
  return guarded([&]() -> rvn_sparse_status_t { return spmm_any(op, A, B, C); });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_sp2m_i8(int32_t opa, rvn_matrix_descr, Handle A, int32_t opb,
                                                       rvn_matrix_descr, Handle B, int32_t request, Handle* C) {
  return guarded([&]() -> rvn_sparse_status_t {
    // Finalizing and invalid requests end here with staged()'s answer; the full and the count
    // stage both fall through to the complete product.
    if (request == RVN_SPARSE_STAGE_FINALIZE_MULT || staged(request, C) != kOk) return staged(request, C);
    OpB ob;
    Handle b = nullptr;
    // B is transformed first, so a null B or a bad opb is reported before A is looked at.
    if (const rvn_sparse_status_t st = ob.of(B, opb, b); st != kOk) return st;
    return spmm_any(opa, A, b, C);
  });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_syrk_i8(int32_t op, Handle A, Handle* C) {
  return guarded([&]() -> rvn_sparse_status_t { return syrk_any(op, A, C); });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_sypr_i8(int32_t op, Handle A, Handle B, rvn_matrix_descr, Handle* C,
                                                       int32_t request) {
  return guarded([&]() -> rvn_sparse_status_t {
    if (request == RVN_SPARSE_STAGE_FINALIZE_MULT || staged(request, C) != kOk) return staged(request, C);
    return sypr_any(op, A, B, C);
  });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_set_verbose_mode_i8(int32_t verbose) {
  return guarded([&]() -> rvn_sparse_status_t { return verbose == 0 || verbose == 1 ? kOk : kBad; });
}
RVN_CORE_EXPORT rvn_sparse_status_t rvn_sparse_get_error_info_i8(Handle A, void* info) {
  return guarded([&]() -> rvn_sparse_status_t {
    if (!A) return kNone;
    // No error detail is kept, so a valid handle reports 0; a null info is tolerated and just
    // skipped.
    if (info) *static_cast<rvn_int*>(info) = 0;
    return kOk;
  });
}
