// Mobility counts after a pass: how many black figures could move if White
// did nothing, which black officer is the mobile one, and which black pawn on
// the low ranks can still advance. Zugzwang and confinement heuristics rest on
// these counts; a pass out of check counts the checker, which could take the
// king. Last, whether Black has a reply that escapes a quick mate.

#include <vector>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && KindOf(code) != KING && KindOf(code) != PAWN; }

// What makes a black figure count, out of a pass in check.
enum class TBlackMoveTest {
  Legal,           // a legal move
  Survives,        // HasBlackFigureMoveSurvivingWhiteAnswer
  SurvivesPawnCaptures,  // HasBlackFigureMoveSurvivingWhiteAnswer2, pawns by captures
  SurvivesNoExchange,    // HasBlackFigureMoveSurvivingWhiteAnswer3
  NoMateInOne,     // a legal move that holds or leaves White without a mate in one
  NoShortMate,     // a legal move that holds or after which the short mate search finds nothing
};

// The options of one count over Black's figures.
struct TBlackMobilityCount {
  bool (*m_pCounted)(TFigureCode);     // the figures examined
  bool m_bPawnPushes = true;           // a pawn's pushes count as legal moves
  uint8_t m_nLimit = 0xFF;             // the count stops here
  bool m_bRecordFigure = false;        // the last counted square goes to the search data
  TSquareSet* m_pCollected = nullptr;  // receives the counted squares (null: none)
  TBlackMoveTest m_Test = TBlackMoveTest::Legal;
};

bool AnyBlackFigure(TFigureCode code) { return IsBlack(code); }
bool BlackNonKing(TFigureCode code) { return IsBlack(code) && KindOf(code) != KING; }
bool BlackNonPawn(TFigureCode code) { return IsBlack(code) && code != BLACK_PAWN; }

// A pawn push: the pawn stays on its file.
bool IsPawnPush(const TMove& move) { return FileOf(move.m_From) == FileOf(move.m_To); }

bool HasLegalBlackMove(TChessboard& position, int square, bool pawnPushes) {
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = position.GenerateBlackFigureMoves(square, moves);
  if (position.m_Board[square] == BLACK_PAWN && !pawnPushes) {
    uint8_t kept = 0;
    for (int i = 0; i < count; ++i)
      if (!IsPawnPush(moves[i])) moves[kept++] = moves[i];
    count = kept;
  }
  return position.FilterLegalBlackMoves(moves, count) > 0;
}

// The legal move, played in the child slot, is one the move maker refuses as
// holding, or one after which White has no mate in one (bShortMate: White's
// short mate search finds no mate in the plies left).
template <bool bShortMate>
bool AvoidsMate(TChessboard& position, TMove& move) {
  TChessboard& moved = CopyToChildSlot(position);
  const uint8_t made = moved.MakeBlackMove(move, false);
  if (made == MM_DEFENDS) return true;
  return made == MM_MADE && !(bShortMate ? moved.FindMateWithShortcutBelow7Plies() : moved.HasWhiteMateInOne());
}

// A legal move of the figure that avoids the mate so.
template <bool bShortMate>
bool HasBlackMoveAvoidingMate(TChessboard& position, int square) {
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = position.GenerateBlackFigureMoves(square, moves);
  count = position.FilterLegalBlackMoves(moves, count);
  for (int i = 0; i < count; ++i)
    if (AvoidsMate<bShortMate>(position, moves[i])) return true;
  return false;
}

bool IsMobileBlackFigure(TChessboard& position, int square, const TBlackMobilityCount& options) {
  const bool pawn = position.m_Board[square] == BLACK_PAWN;
  switch (options.m_Test) {
    case TBlackMoveTest::Legal: return HasLegalBlackMove(position, square, options.m_bPawnPushes);
    case TBlackMoveTest::Survives: return position.HasBlackFigureMoveSurvivingWhiteAnswer(square, false);
    case TBlackMoveTest::SurvivesPawnCaptures: return position.HasBlackFigureMoveSurvivingWhiteAnswer2(square, pawn);
    case TBlackMoveTest::SurvivesNoExchange: return position.HasBlackFigureMoveSurvivingWhiteAnswer3(square, false);
    case TBlackMoveTest::NoMateInOne: return HasBlackMoveAvoidingMate<false>(position, square);
    case TBlackMoveTest::NoShortMate: return HasBlackMoveAvoidingMate<true>(position, square);
  }
  return false;
}

uint8_t CountBlackFiguresWithLegalMove(TChessboard& position, const TBlackMobilityCount& options) {
  if (position.m_nMoves & 1) return CountBlackFiguresWithLegalMove(position.PlayWhitePassOnNextPly(), options);
  const uint8_t checker = position.GetCheckerBeforePass();
  const bool passedInCheck = checker != CHECKER_NONE;
  uint8_t counted = 0;
  for (int square = 0; square < 64 && counted < options.m_nLimit; ++square) {
    if (!options.m_pCounted(position.m_Board[square])) continue;
    const bool bMobile = passedInCheck ? square == checker || HasLegalBlackMove(position, square, options.m_bPawnPushes)
                                       : IsMobileBlackFigure(position, square, options);
    if (!bMobile) continue;
    ++counted;
    if (options.m_pCollected) options.m_pCollected->AddUnique(static_cast<TSquare>(square));
    if (options.m_bRecordFigure) position.m_pSearchData->m_sqLastMobileBlackFigure = static_cast<TSquare>(square);
  }
  return counted;
}

// The black pawn on the square may step (or take) onto the target without
// exposing its king, and White does not guard the target.
bool IsFreeBlackPawnStep(const TChessboard& position, int from, int to) {
  return !position.IsFigurePinnedForMove<BLACK>(from, to) && !position.IsSquareAttackedByWhite(FileOf(to), RankOf(to));
}

}  // namespace

uint8_t TChessboard::GetCheckerBeforePass() const {
  if (!m_LastMove.IsPass() || !m_pParent) return CHECKER_NONE;
  return m_nMoves & 1 ? m_pParent->m_BlackKingChecker : m_pParent->m_WhiteKingChecker;
}

uint8_t TChessboard::CountMobileBlackFigures(bool bCountPawnPushes) {
  return CountBlackFiguresWithLegalMove(*this, {.m_pCounted = AnyBlackFigure, .m_bPawnPushes = bCountPawnPushes});
}

uint8_t TChessboard::CountBlackFiguresWithLegalMoveAfterWhitePass() { return CountMobileBlackFigures(false); }

uint8_t TChessboard::CollectBlackFiguresWithLegalMoveAfterWhitePass(TSquareSet* pSquares) {
  return CountBlackFiguresWithLegalMove(
      *this, {.m_pCounted = AnyBlackFigure, .m_bPawnPushes = false, .m_pCollected = pSquares});
}

uint8_t TChessboard::HasBlackNonPawnLegalMove() {
  return CountBlackFiguresWithLegalMove(*this, {.m_pCounted = BlackNonPawn, .m_nLimit = 1});
}

uint8_t TChessboard::FindMobileBlackOfficer() {
  return CountBlackFiguresWithLegalMove(*this, {.m_pCounted = IsBlackOfficer, .m_nLimit = 1, .m_bRecordFigure = true});
}

uint8_t TChessboard::CountMobileBlackOfficersUpToTwo() {
  return CountBlackFiguresWithLegalMove(*this, {.m_pCounted = IsBlackOfficer, .m_nLimit = 2, .m_bRecordFigure = true});
}

uint8_t TChessboard::HasBlackNonKingLegalMove() {
  return CountBlackFiguresWithLegalMove(*this, {.m_pCounted = BlackNonKing, .m_nLimit = 1});
}

uint8_t TChessboard::HasBlackNonKingSafeMoveAfterWhitePass() {
  return CountBlackFiguresWithLegalMove(
      *this, {.m_pCounted = BlackNonKing, .m_nLimit = 1, .m_Test = TBlackMoveTest::Survives});
}

uint8_t TChessboard::CountBlackFiguresWithSafeMoveAfterWhitePass(TSquareSet* pSquares) {
  return CountBlackFiguresWithLegalMove(*this, {.m_pCounted = AnyBlackFigure,
                                                .m_bPawnPushes = false,
                                                .m_pCollected = pSquares,
                                                .m_Test = TBlackMoveTest::SurvivesPawnCaptures});
}

uint8_t TChessboard::CountBlackFiguresWithSafeMoveAfterWhitePass2(TSquareSet* pSquares) {
  return CountBlackFiguresWithLegalMove(
      *this, {.m_pCounted = AnyBlackFigure, .m_pCollected = pSquares, .m_Test = TBlackMoveTest::SurvivesNoExchange});
}

uint8_t TChessboard::CountBlackOfficersWithSafeMoveAfterWhitePass() {
  return CountBlackFiguresWithLegalMove(
      *this, {.m_pCounted = IsBlackOfficer, .m_nLimit = 127, .m_Test = TBlackMoveTest::NoMateInOne});
}

uint8_t TChessboard::HasBlackOfficerWithSafeMoveAfterWhitePass() {
  return CountBlackFiguresWithLegalMove(
      *this, {.m_pCounted = IsBlackOfficer, .m_nLimit = 1, .m_Test = TBlackMoveTest::NoMateInOne});
}

uint8_t TChessboard::CollectFreeBlackFigures(TSquareSet& squares) {
  return CountBlackFiguresWithLegalMove(
      *this, {.m_pCounted = AnyBlackFigure, .m_pCollected = &squares, .m_Test = TBlackMoveTest::NoMateInOne});
}

uint8_t TChessboard::CountFreeBlackFiguresUpToTwo() {
  return CountBlackFiguresWithLegalMove(
      *this, {.m_pCounted = BlackNonPawn, .m_nLimit = 2, .m_Test = TBlackMoveTest::NoMateInOne});
}

uint8_t TChessboard::CountFreeBlackFigures() {
  return CountBlackFiguresWithLegalMove(
      *this, {.m_pCounted = BlackNonPawn, .m_nLimit = 127, .m_Test = TBlackMoveTest::NoMateInOne});
}

uint8_t TChessboard::HasBlackOfficerEscapingQuickMate() {
  return CountBlackFiguresWithLegalMove(
      *this, {.m_pCounted = IsBlackOfficer, .m_nLimit = 1, .m_Test = TBlackMoveTest::NoShortMate});
}

std::vector<TMove> TChessboard::ListLegalBlackOfficerMoves() {
  std::vector<TMove> list;
  for (int square = 0; square < 64; ++square) {
    if (!IsBlackOfficer(m_Board[square])) continue;
    TMove moves[MAX_SIDE_MOVES];
    const uint8_t count = FilterLegalBlackMoves(moves, GenerateBlackFigureMoves(square, moves));
    list.insert(list.end(), moves, moves + count);
  }
  return list;
}

bool TChessboard::IsBlackMoveEscapingShortMate(const TMove& move) {
  TMove played = move;
  return AvoidsMate<true>(*this, played);
}

uint8_t TChessboard::FindMobileBlackPawnOnLowerRanks() {
  // Ranks 2 to 4: a black pawn there is close to promotion, and one that can
  // still move keeps Black out of zugzwang.
  for (int square = 8; square < 32; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    const int below = square - 8, file = FileOf(square);
    if (m_Board[below] == EMPTY && IsFreeBlackPawnStep(*this, square, below)) return static_cast<TSquare>(square);
    for (const int side : {-1, +1}) {
      if (file + side < 0 || file + side > 7) continue;
      const int target = below + side;
      if (m_Board[target] == WHITE_PAWN && IsFreeBlackPawnStep(*this, square, target))
        return static_cast<TSquare>(square);
    }
  }
  return NO_SQUARE;
}

// Figures with a safe move, one losing figure excused.

namespace {

// How a black figure's legal moves fare.
enum class TOfficerMoves { Safe, Losing, Mated };

// What a black figure's move must escape besides the loss of the figure.
enum class TSafetyTest {
  LossOnly,                 // White winning the figure
  MateInOne,                // also a mate in one
  MateInOneOrPromotion,     // also a mate in one and a forced safe promotion
};

// Safe: a played move after which White cannot win the figure nor answer as
// the test fears. Losing: a move refused as holding (which leaves the
// judgement open), or only moves that lose the figure. A move met by a mate
// in one (or a promotion) loses nothing but is no escape either.
template <TSafetyTest test>
TOfficerMoves JudgeFigureSafety(TChessboard& position, int square) {
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = position.GenerateBlackFigureMoves(square, moves);
  count = position.FilterLegalBlackMoves(moves, count);
  bool losing = false;
  for (auto [moved, reply, made] : PlayedBlackReplies(position, count, moves)) {
    if (made == MM_DEFENDS) return TOfficerMoves::Losing;
    if (test != TSafetyTest::LossOnly && moved.HasWhiteMateInOne()) continue;
    if (test == TSafetyTest::MateInOneOrPromotion && moved.CanWhiteForceSafePromotion()) continue;
    if (!moved.CanSideToMoveWinLastMovedFigure()) return TOfficerMoves::Safe;
    losing = true;
  }
  return losing ? TOfficerMoves::Losing : TOfficerMoves::Mated;
}

// The black figures of a kind whose moves the judge finds safe, up to the
// limit. A single figure that can only be lost may be Black's spare tempo
// figure: the first is excused, each further one counts. After a pass out of
// check the checker counts, and any other figure with a legal move.
uint8_t CountSafeFiguresOneExcused(TChessboard& position, bool (*pCounted)(TFigureCode), uint8_t limit,
                                   TOfficerMoves (*pJudge)(TChessboard&, int)) {
  if (position.m_nMoves & 1)
    return CountSafeFiguresOneExcused(position.PlayWhitePassOnNextPly(), pCounted, limit, pJudge);
  const uint8_t checker = position.GetCheckerBeforePass();
  const bool passedInCheck = checker != CHECKER_NONE;
  bool excused = false;
  uint8_t counted = 0;
  for (int square = 0; square < 64 && counted < limit; ++square) {
    if (!pCounted(position.m_Board[square])) continue;
    if (passedInCheck) {
      counted += square == checker || HasLegalBlackMove(position, square, true);
      continue;
    }
    const TOfficerMoves moves = pJudge(position, square);
    if (moves == TOfficerMoves::Mated) continue;
    if (moves == TOfficerMoves::Losing && !excused) {
      excused = true;
      continue;
    }
    ++counted;
  }
  return counted;
}

}  // namespace

uint8_t TChessboard::CountBlackOfficersWithSafeMove() {
  return CountSafeFiguresOneExcused(*this, IsBlackOfficer, 127, JudgeFigureSafety<TSafetyTest::MateInOneOrPromotion>);
}

uint8_t TChessboard::CountSafelyFreeBlackFiguresUpToThree() {
  return CountSafeFiguresOneExcused(*this, BlackNonPawn, 3, JudgeFigureSafety<TSafetyTest::MateInOne>);
}

uint8_t TChessboard::HasBlackOfficerSafeMove() {
  return CountSafeFiguresOneExcused(*this, IsBlackOfficer, 1, JudgeFigureSafety<TSafetyTest::LossOnly>);
}

// The safe moves of one black figure.

uint8_t TChessboard::CountSafeMovesOfBlackFigureBlackToMove(int square) {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateBlackFigureMoves(square, moves);
  uint8_t safe = 0;
  for (auto [moved, reply, made] : PlayedBlackReplies(*this, count, moves)) {
    const bool punished = made == MM_MADE && (moved.CanSideToMoveWinLastMovedFigure() ||
                                              moved.CanWhiteCaptureSoleBlackQueenOnLastOriginDiagonal() ||
                                              moved.HasWhiteMateInOne());
    safe += !punished;
  }
  return safe;
}

uint8_t TChessboard::CountSafeMovesOfBlackFigure(int square) {
  if (!(m_nMoves & 1)) return CountSafeMovesOfBlackFigureBlackToMove(square);
  if (m_WhiteKingChecker == CHECKER_NONE) return PlayWhitePassOnNextPly().CountSafeMovesOfBlackFigureBlackToMove(square);
  // White in check: the figure keeps a safe move whatever White answers.
  TMove evasions[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCheckEvasions(evasions);
  for (auto [answered, played] : PlayedWhiteMoves(*this, count, evasions)) {
    if (played.m_To == square || answered.CountSafeMovesOfBlackFigureBlackToMove(square) == 0) return 0;
  }
  return 1;
}

// A black reply that escapes a quick mate.

bool TChessboard::HasBlackReplyAvoidingQuickMate(uint16_t depthLimit) {
  if (!(m_SpecialHeuristics & SH_FINDFORCEDMATE)) return HasBlackReplyAvoidingQuickMateInner(depthLimit);
  // White's quick search would try only the forced-mate candidates, and a
  // reply would seem to escape a mate that another white move gives: the
  // replies are judged against all of White's moves.
  const THeuristicsScope allMoves(*this, m_SpecialHeuristics & ~SH_FINDFORCEDMATE);
  return HasBlackReplyAvoidingQuickMateInner(depthLimit);
}

bool TChessboard::HasBlackReplyAvoidingQuickMateInner(uint16_t depthLimit) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  for (auto [child, reply, made] : PlayedBlackReplies(*this, count, replies)) {
    // Any answer but 0 from the deepening is no mate found (or a stopped
    // search); a mate in one ends it with 0 before it searches.
    if (made == MM_DEFENDS || child.EvaluateMatePatterns<0>(nullptr) > 0 ||
        child.FindQuickMateByDeepening(2, depthLimit, true) != 0)
      return true;
  }
  return false;
}
