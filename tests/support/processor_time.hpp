// A child's watchdog on the processor time it spends (all its threads
// together), not on the clock on the wall: a machine busy with other work
// makes a child slower without making it spend more, so only a child that
// computes without end is stopped. One blocked for good (a lock left held)
// spends nothing and is left to the test's own time limit.
#pragma once

#include <sys/time.h>

namespace rvt {

// After `seconds` (and `microseconds`) more of processor time the process
// gets SIGPROF, which ends it unless it is caught; 0 and 0 disarm. Each
// call starts the count again.
inline void limit_processor_time(long seconds, long microseconds = 0) {
  itimerval t{};
  t.it_value.tv_sec = seconds;
  t.it_value.tv_usec = microseconds;
  setitimer(ITIMER_PROF, &t, nullptr);
}

}  // namespace rvt
