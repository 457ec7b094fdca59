// The engine's thread count for the length of one call. OpenBLAS keeps one
// count for the whole process, which the library-wide and BLAS-domain
// settings set; a thread's local setting is applied to it for that
// thread's calls. While any thread has a local setting, each BLAS and
// LAPACK entry of the core holds the count its thread needs until it
// returns: calls that need the same count run side by side, a call that
// needs another waits until they have returned, and the last one out puts
// back the library-wide count. Without a local setting anywhere an entry
// reads one atomic and goes on.
#pragma once

#include <omp.h>

#include <atomic>
#include <cstdint>

namespace rvn::standin {

// The threads whose local setting is not 0.
extern std::atomic<int32_t> local_thread_settings;
void engine_threads_enter();
void engine_threads_leave();

}  // namespace rvn::standin

namespace rvn_si {

class EngineThreads {
 public:
  EngineThreads() : held_(rvn::standin::local_thread_settings.load(std::memory_order_relaxed) != 0) {
    if (held_) rvn::standin::engine_threads_enter();
  }
  ~EngineThreads() {
    if (held_) rvn::standin::engine_threads_leave();
  }
  EngineThreads(const EngineThreads&) = delete;
  EngineThreads& operator=(const EngineThreads&) = delete;

 private:
  bool held_;
};

// The calling thread's OpenMP regions made inactive for the length of one
// call of an engine that opens regions between its BLAS calls (CHOLMOD's
// supernodal factorisation, whose regions ask for a fixed 4 threads): the
// regions run on the calling thread, so that no OpenMP worker waits
// spinning on a processor the BLAS threads compute on, and the engine's
// parallel work is the BLAS's, on the count the settings give it
// (EngineThreads). The limit is the calling thread's alone and is put back
// as it was.
class SerialRegions {
 public:
  SerialRegions() : levels_(omp_get_max_active_levels()) { omp_set_max_active_levels(0); }
  ~SerialRegions() { omp_set_max_active_levels(levels_); }
  SerialRegions(const SerialRegions&) = delete;
  SerialRegions& operator=(const SerialRegions&) = delete;

 private:
  int levels_;
};

}  // namespace rvn_si
