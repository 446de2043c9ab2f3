#pragma once
// Sets a value for the length of a scope and puts the old one back at its
// end, also when an exception leaves it. Works for plain and atomic targets.

template <class TTarget, class TValue>
class TScopedValue {
 public:
  TScopedValue(TTarget& target, TValue value) : m_Target(target), m_Old(target) { m_Target = value; }
  ~TScopedValue() { m_Target = m_Old; }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

 private:
  TTarget& m_Target;
  TValue m_Old;
};

// Raises a counter for the length of a scope and lowers it at its end, also
// when an exception leaves it.
template <class TCounter>
class TScopedIncrement {
 public:
  explicit TScopedIncrement(TCounter& counter) : m_Counter(counter) { ++m_Counter; }
  ~TScopedIncrement() { --m_Counter; }
  TScopedIncrement(const TScopedIncrement&) = delete;
  TScopedIncrement& operator=(const TScopedIncrement&) = delete;

 private:
  TCounter& m_Counter;
};
