// Mates by a chain of checks against single defences: White checks, every
// black reply but at most one is mated at once, and that one reply is
// followed by the next check. Following a single reply per check lets these
// proofs reach seven plies cheaply; they are proofs of mate, never of its
// absence.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsQuietMateThreatOnBoxedKing(TChessboard& position);

// The longest chain the entries follow.
constexpr uint16_t MAX_CHAIN_PLIES = 7;

// The white line figure whose line onto the black king the move opens;
// NO_SQUARE for a direct check (the figure stays on the line, or none opens).
TSquare FindDiscoveredChecker(TChessboard& position, const TMove& move) {
  const int from = move.m_From, to = move.m_To, king = position.m_BlackKing.Square();
  const bool enPassant = position.m_Board[from] == WHITE_PAWN && FileOf(from) != FileOf(to) &&
                         position.m_Board[to] == EMPTY;
  if (enPassant) return position.GetDiscoveredCheckerOfPawnMove(move);
  if (HasSquare(LineThrough(from, king), to)) return NO_SQUARE;
  return position.FindWhiteLineUncoveredByMoveOn(move, king);
}

// A direct check Black answers by taking the checker with a figure other
// than the king, or, next to the black king, a checker no white figure
// protects (pinned protectors count: the king cannot take into them).
bool CanBlackTakeDirectChecker(TChessboard& position, const TMove& move) {
  const int to = move.m_To, file = FileOf(to), rank = RankOf(to);
  uint8_t figure;
  {
    TEmptiedSquare vacated(position, move.m_From);
    if (position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, figure)) return true;
  }
  if (SquareDistance(to, position.m_BlackKing.Square()) > 1) return false;
  TLiftedFigure checker(position, move.m_From);
  TLiftedFigure king(position, static_cast<TSquare>(position.m_BlackKing.Square()));
  return !position.FindWhiteAttackerOfSquare<King, MarkPinned>(file, rank, figure);
}

bool CanBlackTakeChecker(TChessboard& position, const TMove& move) {
  const TSquare discovered = FindDiscoveredChecker(position, move);
  if (discovered == NO_SQUARE) return CanBlackTakeDirectChecker(position, move);
  return position.IsSquareAttackedByBlackExceptKingAfterMove(FileOf(discovered), RankOf(discovered), move);
}

// What counts as Black's defence against a check: a reply White cannot mate
// in one (escape), or also any king move or capture of the checker while the
// black king has at most one flight (defence).
enum class TChainDefence { Escape, Defence };

// Which checks a chain tries: only those Black cannot answer by taking the
// checker (a reply taking it ends that line too); those and, kept even when
// Black takes back, captures with a queen to spare against a king with at
// most one flight; or every check.
enum class TChainChecks { Safe, SafeOrCapturing, All };

// A check Black could answer by taking the checker that is still worth a
// try: it captures, White keeps a queen besides the checker, and the black
// king (lifted) has at most one flight square.
bool IsCapturingCheckWorthTrying(TChessboard& position, const TMove& move) {
  const int queens = position.m_aFigureCounts[FC_WHITE_QUEENS];
  if (queens == 0 || position.m_Board[move.m_To] == EMPTY) return false;
  if (queens == 1 && position.m_Board[move.m_From] == WHITE_QUEEN) return false;
  TLiftedFigure king(position, static_cast<TSquare>(position.m_BlackKing.Square()));
  return position.CountBlackKingFlightSquares() <= 1;
}

// The check loop: each legal check (of the kind Checks allows) is played; the
// finder's single defence is followed with depth - 2 plies.
template <TChainDefence Defence, TChainChecks Checks = TChainChecks::Safe>
bool HasCheckChainMate(TChessboard& position, uint16_t depth) {
  constexpr bool bSafe = Checks != TChainChecks::All;
  TMove checks[MAX_SIDE_MOVES];
  uint8_t count = position.GenerateWhiteCheckingMoves(checks);
  count = position.FilterLegalWhiteMoves(checks, count);
  for (int i = 0; i < count; ++i) {
    bool bKept = false;
    if (bSafe && CanBlackTakeChecker(position, checks[i])) {
      if (Checks != TChainChecks::SafeOrCapturing || !IsCapturingCheckWorthTrying(position, checks[i])) continue;
      bKept = true;
    }
    TChessboard& checked = CopyToChildSlot(position);
    if (checked.MakeWhiteMove(checks[i]) == MM_NOTMADE) continue;
    TMove defence;
    const uint8_t found = Defence == TChainDefence::Escape ? checked.FindSingleBlackEscapeFromMateInOne(defence)
                                                          : checked.FindSingleBlackMoveAvoidingMateInOne(defence, NO_SQUARE);
    if (found == ESCAPE_NONE) return true;
    // Taking the checker ends a chain of safe checks: the check was no forcing one.
    if (found != ESCAPE_SINGLE || (bSafe && !bKept && defence.m_To == checks[i].m_To)) continue;
    TChessboard& defended = CopyToChildSlot(checked);
    if (defended.MakeBlackMove(defence, false) != MM_MADE) continue;
    bool mated;
    if constexpr (!bSafe) mated = defended.HasWhiteMateByCheckChain(depth - 2);
    else if constexpr (Checks == TChainChecks::SafeOrCapturing) mated = defended.HasWhiteMateBySafeOrCapturingChecks(depth - 2);
    else if constexpr (Defence == TChainDefence::Escape) mated = defended.HasForcedMateWithSingleEscapesInPlies(depth - 2);
    else mated = defended.HasForcedMateWithSingleDefencesInPlies(depth - 2);
    if (mated) return true;
  }
  return false;
}

}  // namespace

// The entries.

bool TChessboard::HasForcedMateWithSingleDefences() {
  const uint16_t depth = std::min(m_nMoves, MAX_CHAIN_PLIES);
  return depth >= 3 && HasCheckChainMate<TChainDefence::Defence>(*this, depth);
}

bool TChessboard::HasWhiteMateByChecksWithSingleReplies() {
  const uint16_t depth = std::min(m_nMoves, MAX_CHAIN_PLIES);
  return depth >= 3 && HasCheckChainMate<TChainDefence::Escape>(*this, depth);
}

// The recursive steps: a mate in one ends the chain. A bound below three
// plies leaves no room for a check and its mate, whatever its parity.
bool TChessboard::HasForcedMateWithSingleDefencesInPlies(uint16_t bound) {
  if (HasWhiteMateInOne()) return true;
  const uint16_t depth = std::min(m_nMoves, bound);
  return depth >= 3 && HasCheckChainMate<TChainDefence::Defence>(*this, depth);
}

bool TChessboard::HasWhiteMateByCheckChain(uint16_t limit) {
  if (HasWhiteMateInOne()) return true;
  const uint16_t depth = std::min(m_nMoves, limit);
  return depth >= 3 && HasCheckChainMate<TChainDefence::Defence, TChainChecks::All>(*this, depth);
}

bool TChessboard::HasWhiteMateByCheckChainWithinFivePlies() {
  const uint16_t depth = std::min<uint16_t>(m_nMoves, 5);
  return depth >= 3 && HasCheckChainMate<TChainDefence::Defence, TChainChecks::All>(*this, depth);
}

bool TChessboard::HasWhiteMateBySafeOrCapturingChecks(uint16_t limit) {
  if (HasWhiteMateInOne()) return true;
  const uint16_t depth = std::min(m_nMoves, limit);
  return depth >= 3 && HasCheckChainMate<TChainDefence::Defence, TChainChecks::SafeOrCapturing>(*this, depth);
}

bool TChessboard::HasWhiteMateBySafeOrCapturingChecksWithinSevenPlies() {
  const uint16_t depth = std::min(m_nMoves, MAX_CHAIN_PLIES);
  return depth >= 3 && HasCheckChainMate<TChainDefence::Defence, TChainChecks::SafeOrCapturing>(*this, depth);
}

bool TChessboard::HasForcedMateWithSingleEscapesInPlies(uint16_t bound) {
  if (HasWhiteMateInOne()) return true;
  const uint16_t depth = std::min(m_nMoves, bound);
  return depth >= 3 && HasCheckChainMate<TChainDefence::Escape>(*this, depth);
}

// The chain of quiet threats: White leaves the black king no flight and
// every black rook and queen no move, threatens mate in one without giving
// check, and follows Black's one defence, if there is one, the same way.

bool TChessboard::HasWhiteMateByQuietThreats() {
  if (m_nMoves <= 1) return false;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& threat = CopyToChildSlot(*this);
    if (threat.MakeWhiteMove(moves[i]) != MM_MADE || !IsQuietMateThreatOnBoxedKing(threat)) continue;
    TMove defence;
    const uint8_t found = threat.FindSingleBlackEscapeFromMateInOne(defence);
    if (found == ESCAPE_NONE) return true;
    // A defence onto a square that was taken before White moved is not followed.
    if (found != ESCAPE_SINGLE || m_Board[defence.m_To] != EMPTY) continue;
    TChessboard& defended = CopyToChildSlot(threat);
    if (defended.MakeBlackMove(defence, false) == MM_MADE && defended.HasWhiteMateByQuietThreats()) return true;
  }
  return false;
}

namespace {

bool IsQuietMateThreatOnBoxedKing(TChessboard& position) {
  if (position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank)) return false;
  if (position.m_aFigureCounts[FC_BLACK_QUEENS] + position.m_aFigureCounts[FC_BLACK_ROOKS]) {
    for (TBitboard heavy = position.FiguresWithBits(BLACK, ROOK); heavy;) {
      const int square = PopLowestSquare(heavy);
      if (position.CanBlackFigureMove(FileOf(square), RankOf(square))) return false;
    }
  }
  return position.m_BlackKingChecker == CHECKER_NONE && position.DoesWhiteThreatenMateInOne2();
}

}  // namespace
