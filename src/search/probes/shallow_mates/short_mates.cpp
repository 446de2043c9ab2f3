// The short mate searches with the temporary register: White mates within
// three plies by a checking first move, or within five plies when Black's
// reply can only be met by a forcing second move (a check, or a safe capture
// of the figure Black just moved that threatens mate). They read the
// register's own table before they search and write what they proved after,
// so the main search and every other short search reuse the result.
//
// The register's own table holds facts. A search during which a move maker
// refused a legal move under a special heuristic proved its answer under that
// heuristic only: the answer goes back to the caller but not into the table.

#include <algorithm>
#include <cassert>

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

template <bool bKingStepsAndCaptures>
bool SearchMateInTwoByForcingMoves(TChessboard& position);
int ListForcingFirstMoves(TChessboard& position, TMove* moves);
bool IsNewWhiteQueenSafe(TChessboard& position, int square);

}  // namespace

// The register protocol of the short searches. The register's own gate
// keeps out a position whose key cannot tell it (a pass marker without a
// square among them).

uint8_t TChessboard::ProbeShortSearchRegister(uint16_t depth) {
  if (!MayReadTempRegisterInShallowTest()) return REGISTER_UNKNOWN;
  const uint16_t plies = std::min(m_nMoves, depth);
  // A no-mate known only under the special heuristics in force is no fact.
  const uint8_t known = LookupInTempRegister(plies, plies);
  return known == REGISTER_MATE || known == REGISTER_NO_MATE ? known : REGISTER_UNKNOWN;
}

void TChessboard::StoreShortSearchResult(uint16_t plies, bool bMate, uint32_t refusalsBefore) {
  TSearchData& data = *m_pSearchData;
  if (data.m_nHeuristicRefusals != refusalsBefore) {
    ++data.m_nUnstoredHeuristicResults;
    return;
  }
  StoreInTempRegister(plies, bMate);
}

// The mate within three plies by a checking first move, and its twin that
// also tries the forcing quiet moves of the five-ply family.

bool TChessboard::HasMateWithinThreePlies2() { return SearchMateInTwoByForcingMoves<false>(*this); }

bool TChessboard::HasMateWithinThreePliesByChecksOrCaptures() { return SearchMateInTwoByForcingMoves<true>(*this); }

namespace {

template <bool bKingStepsAndCaptures>
bool SearchMateInTwoByForcingMoves(TChessboard& position) {
  const uint8_t known = position.ProbeShortSearchRegister(3);
  if (known != REGISTER_UNKNOWN) return known == REGISTER_MATE;
  if (position.m_nMoves < 3) return position.m_nMoves >= 1 && position.HasWhiteMateInOne();
  const uint32_t refusals = position.m_pSearchData->m_nHeuristicRefusals;
  TMove moves[2 * SIDE_MOVE_LIST_SIZE];
  const int count =
      bKingStepsAndCaptures ? ListForcingFirstMoves(position, moves) : position.GenerateWhiteCheckingMoves(moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(moves[i]) == MM_MADE && child.IsMateInOneAfterEveryBlackMove()) {
      position.StoreShortSearchResult(3, true, refusals);
      return true;
    }
  }
  return false;
}

}  // namespace

// The five-ply family.

bool TChessboard::HasMateWithinFivePlies() { return SearchMateWithinFivePlies<TFivePlyForm{.bProbe = true}>(); }

bool TChessboard::HasMateWithinFivePliesByForcingMoves() {
  return SearchMateWithinFivePlies<TFivePlyForm{.bProbe = true, .bForcingFirstMoves = true, .bStoreFailure = false}>();
}

bool TChessboard::FindMateMoveWithinFivePlies() {
  return SearchMateWithinFivePlies<TFivePlyForm{.bReportMove = true}>();
}

bool TChessboard::FindMateMoveWithinFivePliesByChecksAndCaptures() {
  return SearchMateWithinFivePlies<TFivePlyForm{.bChecksAndCaptures = true, .bReportMove = true}>();
}

bool TChessboard::HasMateWithinFivePliesByForcingSecondMove() {
  return SearchMateWithinFivePlies<TFivePlyForm{.bProbe = true, .bChecksAndCaptures = true}>();
}

template <TChessboard::TFivePlyForm F>
bool TChessboard::SearchMateWithinFivePlies() {
  if constexpr (F.bProbe) {
    const uint8_t known = ProbeShortSearchRegister(5);
    if (known != REGISTER_UNKNOWN) return known == REGISTER_MATE;
  }
  if (m_nMoves < 3) return m_nMoves >= 1 && HasWhiteMateInOne();
  const uint32_t refusals = m_pSearchData->m_nHeuristicRefusals;
  TMove moves[2 * SIDE_MOVE_LIST_SIZE];
  const int count = F.bForcingFirstMoves ? ListForcingFirstMoves(*this, moves) : GenerateWhiteMoveList(*this, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    bool bSecondMoveNeeded = false;
    if (!child.AreRepliesMetWithinFivePlies<F>(bSecondMoveNeeded)) continue;
    if constexpr (F.bReportMove) m_pSearchData->m_KeyMove = moves[i];
    StoreShortSearchResult(bSecondMoveNeeded ? 5 : 3, true, refusals);
    return true;
  }
  // Every first move was tried against every reply: no mate within three plies.
  if constexpr (F.bStoreFailure) StoreShortSearchResult(3, false, refusals);
  return false;
}

namespace {

// Checks, king steps toward the black king and captures of its guards.
int ListForcingFirstMoves(TChessboard& position, TMove* moves) {
  int count = position.GenerateWhiteCheckingMoves(moves);
  if (SquareDistance(position.m_WhiteKing.Square(), position.m_BlackKing.Square()) <= 3)
    count = position.AppendWhiteKingMovesToDistanceTwo(moves, uint8_t(count));
  const int listed = count;
  for (int square = 0; square < 64; ++square) {
    if (!IsWhite(position.m_Board[square])) continue;
    TMove* captures = moves + count;
    const uint8_t kept =
        position.KeepCapturesOfBlackKingGuards(captures, position.GenerateWhiteFigureCaptures(square, captures));
    for (uint8_t i = 0; i < kept; ++i)
      if (std::none_of(moves, moves + listed, [&](const TMove& m) { return m.IsSameMove(captures[i]); }))
        moves[count++] = captures[i];
  }
  return count;
}

}  // namespace

template <TChessboard::TFivePlyForm F>
bool TChessboard::AreRepliesMetWithinFivePlies(bool& bSecondMoveNeeded) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  bool bReplied = false;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& reply = CopyToChildSlot(*this);
    const uint8_t made = reply.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return false;
    bReplied = true;
    if (reply.HasWhiteMateInOne()) continue;
    if (reply.m_nMoves < 2) return false;
    bSecondMoveNeeded = true;
    if (!reply.HasForcingSecondMoveMate<F>()) return false;
  }
  return bReplied || m_BlackKingChecker != CHECKER_NONE;
}

template <TChessboard::TFivePlyForm F>
bool TChessboard::HasForcingSecondMoveMate() {
  TMove moves[2 * SIDE_MOVE_LIST_SIZE];
  const int checks = GenerateWhiteCheckingMoves(moves);
  int count = checks;
  if constexpr (F.bChecksAndCaptures) {
    for (int square = 0; square < 64; ++square)
      if (IsWhite(m_Board[square])) count += GenerateWhiteFigureCaptures(square, moves + count);
  } else if (m_Board[m_LastMove.m_To] != BLACK_KING) {
    count += ListSafeCapturesOfLastMovedFigureWithThreat(moves + count);
  }
  for (int i = 0; i < count; ++i) {
    TChessboard& second = CopyToChildSlot(*this);
    const bool bCapture = moves[i].m_From != moves[i].m_To && m_Board[moves[i].m_To] != EMPTY;
    if (second.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    const bool bCheck = second.m_BlackKingChecker != CHECKER_NONE;
    if constexpr (F.bChecksAndCaptures) {
      if (!second.IsForcingSecondMove(moves[i], bCapture)) continue;
      if (second.AreSecondRepliesMated(bCheck ? TManyReplies::Refuse : TManyReplies::Always)) return true;
    } else {
      const bool bForcingCapture = i >= checks;
      if (!bForcingCapture && !bCheck) continue;
      if (second.AreSecondRepliesMated(bForcingCapture ? TManyReplies::IfKingHemmedIn : TManyReplies::Refuse))
        return true;
    }
  }
  return false;
}

// The blocked-figure mate tests follow a reply with the same second moves.
template bool TChessboard::HasForcingSecondMoveMate<TChessboard::TFivePlyForm{}>();

bool TChessboard::IsForcingSecondMove(const TMove& move, bool bCapture) {
  if (m_BlackKingChecker != CHECKER_NONE) return true;
  const int to = move.m_To;
  if (bCapture) {
    if (IsSquareOnOpenLineFromWhiteSliderToBlackKing(to)) return true;
    const uint8_t kind = KindOf(m_Board[to]);
    if ((kind == BISHOP || kind == ROOK || kind == QUEEN) && IsWhiteSliderBehindOneFigureOnBlackKingLine(to)) return true;
  }
  return move.PromotedKind() == QUEEN && IsNewWhiteQueenSafe(*this, to);
}

namespace {

// A white queen on the square that Black cannot take.
bool IsNewWhiteQueenSafe(TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  if (AreAdjacentOrEqual(square, position.m_BlackKing.Square())) {
    TLiftedFigure king(position, TSquare(position.m_BlackKing.Square()));
    if (!position.IsSquareAttackedByWhiteByRays(file, rank)) return false;
  }
  uint8_t taker;
  return !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker);
}

}  // namespace

bool TChessboard::AreSecondRepliesMated(TManyReplies many) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = FilterLegalBlackMoves(replies, GenerateBlackReplyList(*this, replies));
  if (count == 0) return m_BlackKingChecker != CHECKER_NONE;
  if (count > 2) {
    if (many == TManyReplies::Refuse) return false;
    if (many == TManyReplies::IfKingHemmedIn && CountBlackKingFlightSquaresKingLifted() > 1) return false;
    return IsMateInOneAfterEveryBlackMove();
  }
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& reply = CopyToChildSlot(*this);
    const uint8_t made = reply.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE || !reply.HasWhiteMateInOne()) return false;
  }
  return true;
}

// Forcing second moves: the safe captures of the figure Black just moved
// after which White threatens mate in one.

uint8_t TChessboard::ListSafeCapturesOfLastMovedFigureWithThreat(TMove* out) {
  const int target = m_LastMove.m_To;
  assert(target < 64 && "a position reached by a black move");
  if (target >= 64) return 0;
  const TFigureCode victim = m_Board[target];
  if (!IsBlack(victim) || victim == BLACK_KING) return 0;
  uint8_t capturers[64];
  const uint8_t found = ListWhiteSafeCapturersOfSquare(FileOf(target), RankOf(target), capturers);
  uint8_t count = 0;
  for (uint8_t i = 0; i < found; ++i) {
    const int from = capturers[i];
    TMove move{TSquare(from), TSquare(target), 0, 0};
    if (m_Board[from] == WHITE_PAWN) {
      if (RankOf(from) == RankOf(target)) move.m_To = TSquare(target + 8);  // en passant
      else if (target >= 56) move.m_Promotion = QUEEN;
    }
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(move) == MM_MADE && child.DoesWhiteThreatenMateInOne2()) out[count++] = move;
  }
  return count;
}
