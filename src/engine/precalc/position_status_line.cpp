// The status line of a position set up by hand.

#include "engine/precalc/position_status_line.h"

#include <algorithm>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "engine/status_texts.h"
#include "registers/global/global_register.h"

namespace {

constexpr int MAX_LOOKUP_FIGURES = 5;
constexpr uint16_t MIN_QUEEN_LIFT_PLIES = 8;

int FiguresBesidesKings(const TChessboard& position) {
  const uint8_t* c = position.m_aFigureCounts;
  int figures = 0;
  for (int i = 0; i < FC_COUNT; ++i) figures += c[i];
  return figures;
}

bool LastMoveCaptured(const TChessboard& position) {
  const TMove& move = position.m_LastMove;
  // Looks at the target square before the move, so an en passant capture, which lands on an empty
  // square, does not count.
  return position.m_pParent && move.m_From != move.m_To && position.m_pParent->m_Board[move.m_To] != EMPTY;
}

// With White's one queen lifted, both sides' other figures are blocked.
bool IsBlockedWithoutTheQueen(TChessboard& position) {
  const uint8_t* c = position.m_aFigureCounts;
  const int officers = c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
  if (position.m_nMoves <= MIN_QUEEN_LIFT_PLIES - 1 || officers <= 1 || c[FC_WHITE_QUEENS] != 1) return false;
  int queen = 0;
  while (queen < 64 && position.m_Board[queen] != WHITE_QUEEN) ++queen;
  // The count promised one queen, but the board is what gets edited; without this exit the code
  // below would write past square 63.
  if (queen == 64) return false;
  // Square and figure count are changed together here and put back together below, so the caller
  // gets its position back. Any exit added between the two would leave the queen missing.
  position.SetSquare(queen, EMPTY);
  --position.m_aFigureCounts[FC_WHITE_QUEENS];
  TSquareSet scratch{};
  const bool blocked = position.AreBlackFiguresBlocked(scratch) && position.AreWhiteFiguresBlockedByGuardedBlackPawns();
  position.SetSquare(queen, WHITE_QUEEN);
  ++position.m_aFigureCounts[FC_WHITE_QUEENS];
  return blocked;
}

// More than five figures: only a locked position reached by a capture or a
// promotion (or one under the single-queen mate) is looked up.
bool LooksUpLargePosition(TChessboard& position) {
  // Under the single-queen mate the tests for root, last move and locked position are skipped.
  // Otherwise all three must pass, and the cheap ones run before the blocking tests, which lift
  // the queen.
  const bool singleQueen = position.m_SpecialHeuristics & SH_SINGLEQUEENMATE;
  const bool root = position.m_nRootMoves == position.m_nMoves;
  const bool changed = LastMoveCaptured(position) || position.m_LastMove.PromotedKind();
  if (!singleQueen) {
    if (!root || !changed) return false;
    if (!IsBlockedWithoutTheQueen(position) && !position.IsLockedExceptWhiteQueen(true)) return false;
  }
  if (root) return true;
  if (!position.m_aFigureCounts[FC_WHITE_QUEENS]) return false;
  if (!LastMoveCaptured(position) || !position.m_pSearchData) return true;
  const TSearchData& data = *position.m_pSearchData;
  const TSquare target = position.m_LastMove.m_To;
  // Below the root, a capture on a square of the figure set is looked up just when the pawn set
  // holds that square too; a capture elsewhere passes.
  if (data.m_aFigureSquares.Contains(target)) return data.m_aPawnSquares.Contains(target);
  return true;
}

bool ShouldLookUp(TChessboard& position) {
  const int figures = FiguresBesidesKings(position);
  // Bare kings have nothing to look up.
  if (figures == 0) return false;
  if (figures <= MAX_LOOKUP_FIGURES) return true;
  return LooksUpLargePosition(position);
}

// The stored value in plies, REGISTER_VALUE_UNKNOWN when none applies.
int16_t LookUpValue(TChessboard& position) {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  TGlobalRegister* reg = container && ShouldLookUp(position) ? container->GetRegisterOfPosition(position) : nullptr;
  // Bound before the early return below, so the register's use ends on every path; reg may be null
  // here.
  TGlobalRegisterUseGuard use(container, reg);
  // Written on a miss too, so a flag from an earlier lookup does not linger.
  position.SetGlobalRegisterFlag(reg != nullptr);
  if (!reg || !position.HasNoCastlingOrEnPassantRights()) return REGISTER_VALUE_UNKNOWN;
  return reg->IsMateByIndex(position);
}

// Counts from the squares, kings included: king and queen against king gives "2+1".
std::string MenCount(const TChessboard& position) {
  int white = 0, black = 0;
  for (const TFigureCode figure : position.m_Board) {
    if (figure == EMPTY) continue;
    (IsWhite(figure) ? white : black) += 1;
  }
  return std::to_string(white) + "+" + std::to_string(black);
}

std::string ValueText(int16_t plies) {
  if (plies == 0) return SelectLangText("Brak mata w tej pozycji", "No checkmate in this position", "Без мата в цій позиції");
  // A mate in n takes 2n - 1 plies, and integer division recovers n: 1 gives #1, 5 gives 5 / 2 + 1
  // = #3.
  return "#" + std::to_string(plies / 2 + 1);
}

// The value, or none when the position is not looked up; a rebuild or
// lookup failure gives none.
int16_t PositionValue(TChessboard& position, bool& bLooked) {
  // Stays false when the rebuild throws or Black's king is in check. It turns true before the
  // lookup starts, so a lookup that throws still counts as looked and the caller redraws the
  // progress panel.
  bLooked = false;
  try {
    position.RecalculateFromSquaresInChain(true);
    if (position.m_BlackKingChecker != CHECKER_NONE) return REGISTER_VALUE_UNKNOWN;
    bLooked = true;
    // Set and repainted ahead of the lookup, so that the message stands while the data are read.
    SetStatusText({"Odczyt danych prekalkulowanych dla tego typu pozycji...", "Reading precalculated data...",
                   "Читання попередньо обчислених даних..."});
    CurrentHost().RepaintMainWindow();
    return LookUpValue(position);
  } catch (...) {
    return REGISTER_VALUE_UNKNOWN;
  }
}

}  // namespace

TUserText PositionStatusLineText(TChessboard& position) {
  bool looked;
  // Must come before the men are counted and the text is built, since it rebuilds the position's
  // derived members and sets looked. An unknown value leaves the men count alone, while 0 is a
  // real answer and is shown as no checkmate.
  const int16_t value = PositionValue(position, looked);
  TUserText text = MenCount(position);
  if (value != REGISTER_VALUE_UNKNOWN) text += InEveryLanguage([value] { return "  DB: " + ValueText(value); });
  if (looked) CurrentHost().Redraw(TRedrawArea::ProgressPanel);
  return text;
}

void ShowPositionStatusLine(TChessboard& position) { SetStatusText(PositionStatusLineText(position)); }
