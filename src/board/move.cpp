/*
 * Compares moves by priority for the C library sort; the bytes widen to int before subtracting, so
 * the difference cannot overflow.
 */
#include "board/move.h"

namespace {

const TMove& AsMove(const void* entry) { return *static_cast<const TMove*>(entry); }

}  // namespace

int CompareMovesByScore(const void* first, const void* second) {
  return static_cast<uint8_t>(AsMove(first).m_Priority) - static_cast<uint8_t>(AsMove(second).m_Priority);
}

int CompareMovesBySignedScore(const void* first, const void* second) {
  return AsMove(first).m_Priority - AsMove(second).m_Priority;
}
