/*
 * Checks a reader-writer lock that its owning writer may enter again, first by its counters on one
 * thread and then with competing threads. The guards enter on construction and leave on
 * destruction, so the scopes set the order of events. The sleeps give a wrongly admitted thread
 * time to show itself; a slow thread cannot make a correct lock fail.
 */
#include "registers/rw_spin_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

TEST(RecursiveRWSpinLock, WriterEnteredThreeTimesIsFreeAfterThreeExits) {
  TRecursiveRWSpinLock lock;
  {
    TWriterLockGuard outer(lock);
    {
      TWriterLockGuard middle(lock);
      TWriterLockGuard inner(lock);
      // Only repeated entries are counted: three guards give a recursion of 2, and one writer.
      EXPECT_EQ(lock.m_nRecursion.load(), 2u);
    }
    EXPECT_EQ(lock.m_nWriter.load(), 1u);
    EXPECT_NE(lock.m_nOwnerThreadId.load(), 0u);
  }
  EXPECT_EQ(lock.m_nWriter.load(), 0u);
  EXPECT_EQ(lock.m_nRecursion.load(), 0u);
  EXPECT_EQ(lock.m_nOwnerThreadId.load(), 0u);
}

TEST(RecursiveRWSpinLock, OwningWriterReadsWhileOtherReadersWait) {
  TRecursiveRWSpinLock lock;
  std::atomic<bool> otherEntered{false};
  std::thread other;
  {
    TWriterLockGuard writer(lock);
    {
      TReaderLockGuard ownRead(lock);
      EXPECT_EQ(lock.CountReaders(), 1u);
    }
    other = std::thread([&] {
      TReaderLockGuard read(lock);
      otherEntered = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(otherEntered.load());
  }
  // The join must come after the writer's scope, since the reader cannot finish while the writer
  // holds the lock.
  other.join();
  EXPECT_TRUE(otherEntered.load());
  EXPECT_EQ(lock.CountReaders(), 0u);
}

TEST(RecursiveRWSpinLock, ReaderArrivingWhileAWriterDrainsWaitsForTheWriter) {
  TRecursiveRWSpinLock lock;
  std::atomic<int> step{0};
  // The optional lets the test release this reader at a chosen point instead of at the end of the
  // scope.
  std::optional<TReaderLockGuard> firstReader(std::in_place, lock);
  std::thread writer([&] {
    TWriterLockGuard guard(lock);
    step = 1;  // the writer is in
    std::this_thread::sleep_for(20ms);
    step = 2;  // and about to leave
  });
  while (lock.m_nWaitingWriters.load() == 0) std::this_thread::yield();
  // The writer is known to be waiting by now, so the reader started next does arrive after it.
  std::atomic<int> stepSeenByReader{-1};
  std::thread lateReader([&] {
    TReaderLockGuard guard(lock);
    stepSeenByReader = step.load();
  });
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(stepSeenByReader.load(), -1);  // held back while the writer waits
  firstReader.reset();
  writer.join();
  lateReader.join();
  // Seeing 1 would mean that the reader got in beside the writer.
  EXPECT_EQ(stepSeenByReader.load(), 2);
}

TEST(RecursiveRWSpinLock, ReadersAndWritersOfManyThreadsExcludeEachOther) {
  TRecursiveRWSpinLock lock;
  // A plain long on purpose of the check: without exclusion, increments from two threads could be
  // lost.
  long shared = 0;  // written only under the writer side
  std::atomic<int> readersInside{0};
  std::atomic<bool> writerInside{false}, bad{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        if (t % 3 == 0) {
          TWriterLockGuard guard(lock);
          // The exchange claims the flag and reveals another writer in one step. The flag is
          // cleared again before the guard leaves.
          if (readersInside.load() != 0 || writerInside.exchange(true)) bad = true;
          ++shared;
          writerInside = false;
        } else {
          TReaderLockGuard guard(lock);
          ++readersInside;
          if (writerInside.load()) bad = true;
          --readersInside;
        }
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(bad.load());
  // Of the six threads, 0 and 3 write and the other four read.
  EXPECT_EQ(shared, 2 * 2000);
}
