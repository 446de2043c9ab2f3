#pragma once
// TRelaxedAtomic: a value that its own thread writes and other threads read
// now and then (the progress display, the scheduler, a level spawner), with
// no order implied. It reads and writes like the plain value and copies as
// one, so records that hold it keep their member-by-member copy.

#include <atomic>

template <class T>
class TRelaxedAtomic {
 public:
  TRelaxedAtomic(T value = T()) : m_Value(value) {}
  TRelaxedAtomic(const TRelaxedAtomic& other) : m_Value(other.Load()) {}
  TRelaxedAtomic& operator=(const TRelaxedAtomic& other) {
    Store(other.Load());
    return *this;
  }
  TRelaxedAtomic& operator=(T value) {
    Store(value);
    return *this;
  }
  operator T() const { return Load(); }

  T Load() const { return m_Value.load(std::memory_order_relaxed); }
  void Store(T value) { m_Value.store(value, std::memory_order_relaxed); }
  T Exchange(T value) { return m_Value.exchange(value); }
  T FetchAdd(T delta) { return m_Value.fetch_add(delta, std::memory_order_relaxed); }

 private:
  std::atomic<T> m_Value;
};
