// Set-up of a generator's board and the small register utilities the
// generator shares with the container.

#include <atomic>
#include <stdexcept>
#include <string>

#include "board/chessboard.h"
#include "registers/global/custom/custom_register.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"

namespace {

// The white lists hold one queen and two of each other officer.
constexpr uint8_t LISTED_QUEENS = 1, LISTED_OFFICERS = 2;

}  // namespace

// Counts the men named by the letters and decides whether the white officers still fit their
// lists. "QRR" gives one queen and two rooks, so the lists stay valid. A second 'Q' or a third 'R'
// clears the flag, and later letters do not set it again. Black men and pawns are counted without
// such a limit.
void TChessboard::InitForGenerator(const std::string& letters) {
  m_bFigureListsValid = 1;
  std::fill(std::begin(m_aFigureCounts), std::end(m_aFigureCounts), 0);
  for (char letter : letters) {
    TFigureCountIndex index;
    switch (letter) {
      case 'Q': index = FC_WHITE_QUEENS; break;
      case 'q': index = FC_BLACK_QUEENS; break;
      case 'R': index = FC_WHITE_ROOKS; break;
      case 'r': index = FC_BLACK_ROOKS; break;
      case 'B': index = FC_WHITE_BISHOPS; break;
      case 'b': index = FC_BLACK_BISHOPS; break;
      case 'N': index = FC_WHITE_KNIGHTS; break;
      case 'n': index = FC_BLACK_KNIGHTS; break;
      case 'P': index = FC_WHITE_PAWNS; break;
      case 'p': index = FC_BLACK_PAWNS; break;
      // A king letter or "X" ends up here too. The counts of the letters before it stay on the
      // board, and the thrown std::string is not caught by a handler for std::exception.
      default: throw std::string("Error in InitForGenerator");
    }
    const uint8_t count = ++m_aFigureCounts[index];
    const bool overflow = index == FC_WHITE_QUEENS ? count > LISTED_QUEENS
                          : (index == FC_WHITE_ROOKS || index == FC_WHITE_BISHOPS || index == FC_WHITE_KNIGHTS)
                              ? count > LISTED_OFFICERS
                              : false;
    if (overflow) m_bFigureListsValid = 0;
  }
}

std::string TChessboard::GetRegisterPositionType() {
  TSquareList64 fixed, keyedPawns;
  GetRegisterPositionTypeCode(fixed, keyedPawns);
  // One fixed square is enough to make the type a custom one.
  if (fixed.m_nCount) return GetCustomPositionType(*this, FixedSquareSet(fixed), false);
  return GetPositionType();
}

bool TChessboard::IsBlackAttackerOfSquareInSet(TSquare square, const TSquareList64& set) {
  uint8_t attackers[32];
  const uint8_t count = ListBlackAttackersOfSquare<King, MarkPinned, XRay>(FileOf(square), RankOf(square), attackers);
  for (uint8_t i = 0; i < count; ++i) {
    // A pinned or x-ray attacker does not count. Skipping it also means that the byte tested below
    // carries neither flag and can be used as a square directly.
    if (attackers[i] & (ATTACKER_PINNED | ATTACKER_XRAY)) continue;
    if (set.Contains(TSquare(attackers[i]))) return true;
  }
  return false;
}

namespace {
// Atomic, so that threads may read the count while another sets it.
std::atomic<uint64_t> g_nGeneratorIndexCount{0};
}  // namespace

void InitGeneratorState(uint64_t indexes) { g_nGeneratorIndexCount.store(indexes); }
uint64_t GeneratorIndexCount() { return g_nGeneratorIndexCount.load(); }
