#pragma once
// The worker ids of the threads that search a problem now. A stop of the
// problem addressed to one thread stays in force until that thread has left
// its search; a stop addressed to an id that no thread has would stay for
// ever, and whoever waits for it to be lifted waits for ever. The search
// threads enter their ids here for the time of their search, so that such a
// stop can be told from one that is still meant for somebody.
//
// The entries are the threads' own records, linked into a list under the
// registry's lock: entering costs no allocation and cannot fail. One id may
// be entered more than once (the pass thread 0 and a one-thread driver).

#include <cstdint>

#include "platform/sync.h"

class TLiveWorkerIds;

// One thread's entry: entered with an id, left once (also by its
// destructor). It must outlive neither the registry nor its scope.
class TLiveWorkerEntry {
 public:
  TLiveWorkerEntry() = default;
  TLiveWorkerEntry(TLiveWorkerIds& ids, int16_t id) { Enter(ids, id); }
  ~TLiveWorkerEntry() { Leave(); }
  TLiveWorkerEntry(const TLiveWorkerEntry&) = delete;
  TLiveWorkerEntry& operator=(const TLiveWorkerEntry&) = delete;

  // Enters the id; an entry already entered leaves first.
  void Enter(TLiveWorkerIds& ids, int16_t id);
  // Leaves the registry; does nothing when not entered.
  void Leave();

 private:
  friend class TLiveWorkerIds;
  TLiveWorkerIds* m_pIds = nullptr;
  TLiveWorkerEntry* m_pPrevious = nullptr;
  TLiveWorkerEntry* m_pNext = nullptr;
  int16_t m_shId = 0;
};

class TLiveWorkerIds {
 public:
  TLiveWorkerIds() = default;
  TLiveWorkerIds(const TLiveWorkerIds&) = delete;
  TLiveWorkerIds& operator=(const TLiveWorkerIds&) = delete;

  // Whether some thread has the id entered now.
  bool Contains(int16_t id) const;

 private:
  friend class TLiveWorkerEntry;
  mutable TSpinFlag m_Lock;
  TLiveWorkerEntry* m_pFirst = nullptr;
};
