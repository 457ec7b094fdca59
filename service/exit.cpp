// The exit handler and the layer's one way to end the process.

#include <atomic>
#include <cstdlib>

#include "rvn/core/service.h"
#include "rvn/export.h"

namespace {
// The handler last given to any variant of rvn_set_exit_handler.
constinit std::atomic<rvn_exit_handler_fn> custom_exit{nullptr};

rvn_exit_handler_fn store_exit_handler(rvn_exit_handler_fn handler) {
  custom_exit.store(handler, std::memory_order_relaxed);
  return rvn_serv_set_exit_handler(handler);
}
}  // namespace

extern "C" {
RVN_EXPORT rvn_exit_handler_fn rvn_set_exit_handler(rvn_exit_handler_fn h) { return store_exit_handler(h); }
RVN_EXPORT rvn_exit_handler_fn rvn_set_exit_handler_(rvn_exit_handler_fn h) { return store_exit_handler(h); }
RVN_EXPORT rvn_exit_handler_fn RVN_SET_EXIT_HANDLER(rvn_exit_handler_fn h) { return store_exit_handler(h); }
RVN_EXPORT rvn_exit_handler_fn RVN_Set_Exit_Handler(rvn_exit_handler_fn h) { return store_exit_handler(h); }

// With a handler registered, calls it and returns when it returns;
// otherwise ends the process with the status.
RVN_EXPORT void rvn_serv_iface_exit(int32_t status) {
  if (rvn_exit_handler_fn handler = custom_exit.load(std::memory_order_relaxed)) {
    handler(status);
    return;
  }
  std::exit(status);
}
}
