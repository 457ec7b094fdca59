// Locks a child of fork must not inherit held. A thread of the parent may
// hold one at the fork (planning a transform, loading the kernel library,
// keeping a block); the child has no such thread, and the first call of
// its own that needs the lock would wait for ever. Each library that
// keeps such locks lists them here while it is loaded; before a fork the
// forking thread takes every listed lock, outer ones first, so that no
// other thread is half-way through what a lock guards, and parent and
// child each release them afterwards.
//
// The list is the library's own (these functions are inline and hidden in
// each library that includes this), and its fork handlers go with the
// library when it is unloaded.
#pragma once

#include <pthread.h>

#include <mutex>

namespace rvn_fork {

// Outer locks rank lower: a lock is ranked below every lock that is
// taken while it is held.
enum Rank : int {
  kPlanCaches = 10,     // the caches of plans kept by shape (then the planning lock)
  kObjects = 20,        // the locks of live descriptors (then the planning lock)
  kPlanning = 30,       // the lock every user of FFTW plans under
  kPlanner = 40,        // FFTW's planner (its hooks), its blocks' lists
  kEngineThreads = 50,  // the engine's thread count between calls
  kMemory = 60,         // the kept blocks
  kLoader = 70,         // the first load of the kernel library
  kLeaf = 80,           // printers, registries and the like, holding no other lock
};

struct Listed {
  void* lock;
  void (*take)(void*);
  void (*give)(void*);
  int rank;
};

struct List {
  static constexpr int kCapacity = 32;
  Listed locks[kCapacity];
  int count;
  bool installed;
};

inline List& list() {
  static constinit List l{};
  return l;
}

inline void take_all() {
  List& l = list();
  for (int i = 0; i < l.count; ++i) l.locks[i].take(l.locks[i].lock);
}

inline void give_all() {
  List& l = list();
  for (int i = l.count; i-- > 0;) l.locks[i].give(l.locks[i].lock);
}

// Lists a lock by its rank (the order of listing breaks ties). Called while
// the library is being loaded, from its static initialisers.
inline bool guard(void* lock, void (*take)(void*), void (*give)(void*), int rank) {
  List& l = list();
  if (!l.installed) {
    if (pthread_atfork(&take_all, &give_all, &give_all) != 0) return false;
    l.installed = true;
  }
  if (l.count == List::kCapacity) return false;
  int i = l.count++;
  for (; i > 0 && l.locks[i - 1].rank > rank; --i) l.locks[i] = l.locks[i - 1];
  l.locks[i] = Listed{lock, take, give, rank};
  return true;
}

template <class M>
bool guard(M& m, int rank) {
  return guard(
      &m, [](void* p) { static_cast<M*>(p)->lock(); }, [](void* p) { static_cast<M*>(p)->unlock(); }, rank);
}

// A mutex of an object that many may exist of (a descriptor): every live
// one is in a list, which is listed itself (at kObjects), so that a fork
// waits for each of them to be free.
class ObjectMutex {
 public:
  ObjectMutex() {
    std::lock_guard<std::mutex> hold(head().mutex);
    next_ = head().first;
    if (next_) next_->prev_ = this;
    head().first = this;
  }
  ~ObjectMutex() {
    std::lock_guard<std::mutex> hold(head().mutex);
    if (prev_) prev_->next_ = next_;
    else head().first = next_;
    if (next_) next_->prev_ = prev_;
  }
  ObjectMutex(const ObjectMutex&) = delete;
  ObjectMutex& operator=(const ObjectMutex&) = delete;

  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }
  bool try_lock() { return mutex_.try_lock(); }

  // The list first, then each live object's mutex; given back in turn.
  static void take_every(void*) {
    head().mutex.lock();
    for (ObjectMutex* m = head().first; m; m = m->next_) m->mutex_.lock();
  }
  static void give_every(void*) {
    for (ObjectMutex* m = head().first; m; m = m->next_) m->mutex_.unlock();
    head().mutex.unlock();
  }

 private:
  struct Head {
    std::mutex mutex;
    ObjectMutex* first = nullptr;
  };
  static Head& head() {
    static constinit Head h{};
    return h;
  }

  std::mutex mutex_;
  ObjectMutex* prev_ = nullptr;
  ObjectMutex* next_ = nullptr;
};

inline bool guard_objects() { return guard(nullptr, &ObjectMutex::take_every, &ObjectMutex::give_every, kObjects); }

}  // namespace rvn_fork
