// The sea-snake bind: can the white king stand on a square while Black stays
// bound? With the king there and Black to move, every black move but the key
// figure's shuttle must lose at once (mate in one) or leave White a follow-up
// that keeps Black bound: a quick mate, a safe capture of a black officer
// after which every reply loses, or a white move after which Black has
// nothing better than taking the key figure's move straight back. The follow-
// ups collect the squares the white king may go to next; the placement map
// walks the king over them.
//
// One family over the level L (0 to 4): the level sets how deep the follow-
// up after a black move looks. The square test of level L runs the bind test
// of level L; the bind test calls the follow-up of level L when the key
// figure is on the board, else the next deeper one; the follow-ups of levels
// 2 to 4 run a square test again for a checking black pawn's square.

#include <algorithm>
#include <iterator>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

template <int L>
bool HasSafeOfficerCaptureKeepingBind(TChessboard& position, TSquareSet* pFollowUps, const TSeaSnakeRecord& record);
template <int E>
uint8_t HasWhiteMoveKeepingBind(TChessboard& position, const TMove& blackMove, TSquareSet* pFollowUps,
                                const TSeaSnakeRecord& record);
bool IsCapturingFigureSafe(TChessboard& position, int square);
template <int L>
bool AreRepliesToCaptureLost(TChessboard& position, TChessboard& capture, bool bTookOfficer, TSquareSet* pFollowUps,
                             const TSeaSnakeRecord& record);
template <int L>
bool IsCheckingPawnStepAnswered(TChessboard& position, TChessboard& reply, const TMove& move, TSquareSet* pFollowUps);

constexpr int TOP_LEVEL = 4;

// The levels the family calls from level L.
constexpr int FollowUpLevelWithoutKeyFigure(int level) { return level == TOP_LEVEL ? TOP_LEVEL : level + 1; }
constexpr int SquareTestLevelOfCapturePhase(int level) { return level == 2 ? 2 : 3; }
constexpr int EscapeLevelOfMovePhase(int level) { return level >= 2 ? 2 : level; }

constexpr bool IsOfficer(TFigureCode code) { return KindOf(code) >= BISHOP; }

// White to move: the quick mate a follow-up looks for first, the deeper the
// more plies are left.
bool HasQuickMateByPlies(TChessboard& position) {
  const uint16_t plies = position.m_nMoves;
  if (plies <= 1) return position.HasWhiteMateInOne();
  if (plies <= 3) return position.HasMateWithinThreePlies();
  if (plies <= 5) return position.HasMateWithinFivePliesByForcingSecondMove();
  if (plies <= 9) return position.HasMateWithinNinePliesByForcingSecondMove();
  return CopyWithPliesCapped(position, 9).HasMateWithinNinePliesByForcingSecondMove();
}

// White to move after Black's reply to a capture: White mates quickly.
bool IsReplyMatedQuickly(TChessboard& reply) {
  const uint16_t plies = reply.m_nMoves;
  if (plies <= 1) return reply.HasWhiteMateInOne();
  if (plies <= 3) return reply.HasWhiteMateInTwoStored();
  if (plies <= 5) return reply.FindMateMoveWithinFivePliesByChecksAndCaptures();
  if (plies <= 9) return reply.HasWhiteMateInThreeWithForcingSecondMove();
  return CopyWithPliesCapped(reply, 9).HasWhiteMateInThreeWithForcingSecondMove();
}

// White to move after a black escape try: the mate that punishes it, within
// three plies at levels 0 and 1, within five at level 2.
template <int L>
bool IsEscapeTryMated(TChessboard& reply) {
  const uint16_t plies = reply.m_nMoves;
  if constexpr (L < 2) {
    return plies > 1 && reply.HasMateWithinThreePliesCapped();
  } else {
    if (plies <= 1) return false;
    if (plies <= 3) return reply.HasMateWithinThreePlies();
    if (plies <= 5) return reply.HasMateWithinFivePlies();
    return CopyWithPliesCapped(reply, 5).HasMateWithinFivePlies();
  }
}

// The key figure's squares A and B as the pair the mobility test reads.
struct TKeySquarePair {
  TSquare m_aSquares[2];
  explicit TKeySquarePair(const TSeaSnakeRecord& record) : m_aSquares{record.m_nPendulumSquare, record.m_nPendulumOtherSquare} {}
};

}  // namespace

template <int L>
uint8_t TChessboard::CanWhiteKingStandOnSeaSnakeSquare(int file, int rank, const TSeaSnakeRecord& record,
                                                       TSquareSet* pFollowUps, uint8_t* pPawnFlag) {
  if (m_nMoves % 2 == 1)
    return PlayWhitePassOnNextPly().CanWhiteKingStandOnSeaSnakeSquare<L>(file, rank, record, pFollowUps, pPawnFlag);
  if (pPawnFlag) *pPawnFlag = 0;
  const int square = MakeSquare(file, rank);
  const TFigureCode standing = m_Board[square];
  const bool bKeyFigureOnB = square == record.m_nPendulumOtherSquare && standing == record.m_nPendulumFigure;
  if (standing != EMPTY && standing != WHITE_KING && standing != BLACK_PAWN && !bKeyFigureOnB) return 0;
  bool bAttacked;
  {
    TLiftedFigure king(*this, TSquare(m_WhiteKing.Square()));
    bAttacked = IsSquareAttackedByBlack(file, rank);
  }
  if (!bAttacked) return DoAllBlackMovesLoseWithWhiteKingOn<L>(file, rank, record, pFollowUps) ? 1 : 0;
  if (!pPawnFlag || m_aFigureCounts[FC_BLACK_PAWNS] == 0 || rank >= 6) return 0;
  return JudgeSquareGuardedByBlackPawns<L>(file, rank, record, *pPawnFlag);
}

// The square is attacked, but perhaps only by black pawns the king could
// take first: then the pawn flag says whether the square passes once they
// are gone. The square itself is refused meanwhile.
template <int L>
uint8_t TChessboard::JudgeSquareGuardedByBlackPawns(int file, int rank, const TSeaSnakeRecord& record,
                                                    uint8_t& pawnFlag) {
  TSquareSet guards;
  bool bUnpinnedGuard = false;
  for (int side : {-1, +1}) {
    if (!IsOnBoard(file + side, rank + 1)) continue;
    const int pawn = MakeSquare(file + side, rank + 1);
    if (m_Board[pawn] != BLACK_PAWN) continue;
    guards.AddUnique(TSquare(pawn));
    // A pinned pawn may still take along its pin line.
    bUnpinnedGuard = bUnpinnedGuard || !IsBlackPawnPinnedForStep(pawn, -side, -1);
  }
  if (!bUnpinnedGuard) return 0;
  auto liftGuardsAndAsk = [&](auto&& question) {
    TLiftedFigure first(*this, guards.m_aSquares[0]);
    if (guards.m_nCount == 1) return question();
    TLiftedFigure second(*this, guards.m_aSquares[1]);
    return question();
  };
  if (liftGuardsAndAsk([&] { return IsSquareAttackedByBlack(file, rank); })) return 0;
  for (int i = 0; i < guards.m_nCount; ++i) {
    const int pawn = guards.m_aSquares[i];
    if (IsSquareAttackedByBlack(FileOf(pawn), RankOf(pawn))) return 0;
    TSquareSet followUps;
    uint8_t flag = 0;
    if (!CanWhiteKingStandOnSeaSnakeSquare<L>(FileOf(pawn), RankOf(pawn), record, &followUps, &flag)) return 0;
  }
  pawnFlag = liftGuardsAndAsk([&] {
    TSquareSet followUps;
    uint8_t flag = 0;
    return CanWhiteKingStandOnSeaSnakeSquare<L>(file, rank, record, &followUps, &flag);
  });
  return 0;
}

template <int L>
bool TChessboard::DoAllBlackMovesLoseWithWhiteKingOn(int file, int rank, const TSeaSnakeRecord& record,
                                                     TSquareSet* pFollowUps) {
  if (m_nMoves % 2 == 1)
    return PlayWhitePassOnNextPly().DoAllBlackMovesLoseWithWhiteKingOn<L>(file, rank, record, pFollowUps);
  TChessboardRestorer restorer(this);
  const bool bKingBetweenPawns = IsBlackKingBetweenTwoAdvancedWhitePawns();
  PlaceWhiteKingForKeyFigureAnalysis(MakeSquare(file, rank));
  const TSquare key = FindSeaSnakeKeySquare(record);
  const int blackKing = m_BlackKing.Square();
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    const TMove move = moves[i];
    if (move.m_From == key || (bKingBetweenPawns && move.m_From == blackKing)) continue;
    // A pawn's move matters only where it pins a white figure to its king
    // with a free white figure behind its square.
    if (m_Board[move.m_From] == BLACK_PAWN &&
        !(HasFreeWhiteFigureBehindSquare(move.m_To) && !FindBlackPinOnWhiteKingLine() &&
          DoesMoveLeaveBlackPinOnWhiteKingLine(move) != 0))
      continue;
    if (m_pSearchData->m_SeaSnakeSquares.Contains(move.m_From)) return true;
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return false;  // judged hopeless for White: Black escapes
    if (child.HasWhiteMateInOne()) continue;
    const bool bKept = key == NO_SQUARE
                           ? child.CanWhiteKeepSeaSnakeAfterBlackMove<FollowUpLevelWithoutKeyFigure(L)>(move, pFollowUps, record)
                           : child.CanWhiteKeepSeaSnakeAfterBlackMove<L>(move, pFollowUps, record);
    if (!bKept) return false;
  }
  return true;
}

uint8_t TChessboard::DoesMoveLeaveBlackPinOnWhiteKingLine(const TMove& move) {
  const bool bWhiteMoves = m_nMoves % 2 == 1;
  TChessboard& child = CopyToNextPly();
  TMove played = move;
  const uint8_t made = bWhiteMoves ? child.MakeWhiteMove(played) : child.MakeBlackMove(played, false);
  if (made == MM_NOTMADE) return 0;
  if (made != MM_MADE) return 1;
  if (bWhiteMoves) return child.FindBlackPinOnWhiteKingLine();
  // White's standard reply: a pass, or a pawn beside the king taking the
  // black pawn that checks it. Any other check ends the question.
  const uint8_t checker = child.m_WhiteKingChecker;
  if (checker == CHECKER_NONE) return child.PlayWhitePassOnNextPly().FindBlackPinOnWhiteKingLine();
  if (checker == CHECKER_DOUBLE || child.m_Board[checker] != BLACK_PAWN ||
      !child.IsSquareAttackedByUnpinnedWhitePawn(FileOf(checker), RankOf(checker)))
    return 1;
  const int kingFile = child.m_WhiteKing.m_File, kingRank = child.m_WhiteKing.m_Rank;
  const int pawnFile = 2 * FileOf(checker) - kingFile;
  if (pawnFile < 0 || pawnFile > 7) return 1;
  const int pawn = MakeSquare(pawnFile, kingRank);
  if (child.m_Board[pawn] != WHITE_PAWN || child.WouldVacatingSquareExposeWhiteKing(pawnFile, kingRank)) return 1;
  TChessboard& reply = child.CopyToNextPly();
  TMove capture{TSquare(pawn), TSquare(checker), 0, 0};
  if (reply.MakeWhiteMove(capture) != MM_MADE) return 1;
  return reply.FindBlackPinOnWhiteKingLine();
}

template <int L>
uint8_t TChessboard::CanWhiteKeepSeaSnakeAfterBlackMove(TMove blackMove, TSquareSet* pFollowUps,
                                                        const TSeaSnakeRecord& record) {
  if constexpr (L == 0) {
    if (HasMateWithinThreePliesCapped()) return 1;
  } else {
    if (HasQuickMateByPlies(*this)) return 1;
  }
  // With a single ply left only the mate counts: White has no move that
  // Black would still answer.
  if (m_nMoves < 3) return 0;
  if constexpr (L >= 2) {
    if (HasSafeOfficerCaptureKeepingBind<L>(*this, pFollowUps, record)) return 1;
  }
  const bool bBlackCaptured = !blackMove.IsPass() && m_pParent && m_pParent->m_Board[blackMove.m_To] != EMPTY;
  if (bBlackCaptured) return 0;
  return HasWhiteMoveKeepingBind<EscapeLevelOfMovePhase(L)>(*this, blackMove, pFollowUps, record);
}

namespace {

// The capture phase of the follow-up: a capture of a black officer where the
// capturing figure is safe, or any checking capture, after which every black
// reply loses quickly.
template <int L>
bool HasSafeOfficerCaptureKeepingBind(TChessboard& position, TSquareSet* pFollowUps, const TSeaSnakeRecord& record) {
  TMove captures[SIDE_MOVE_LIST_SIZE];
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) count += position.GenerateWhiteFigureCaptures(square, captures + count);
  for (uint8_t i = 0; i < count; ++i) {
    const TFigureCode taken = position.m_Board[captures[i].m_To];
    TChessboard& child = position.CopyToNextPly();
    if (child.MakeWhiteMove(captures[i]) != MM_MADE) continue;
    const bool bCheck = child.m_BlackKingChecker != CHECKER_NONE;
    if (!bCheck && (!IsOfficer(taken) || !IsCapturingFigureSafe(child, captures[i].m_To))) continue;
    if (AreRepliesToCaptureLost<L>(position, child, IsOfficer(taken), pFollowUps, record)) return true;
  }
  return false;
}

// After White's quiet capture: beside the black king the square is covered
// with the king lifted, and no other black figure attacks it.
bool IsCapturingFigureSafe(TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  if (SquareDistance(square, position.m_BlackKing.Square()) == 1) {
    TEmptiedSquare king(position, position.m_BlackKing.Square());
    if (!position.IsSquareAttackedByWhiteByRays(file, rank)) return false;
  }
  uint8_t attacker;
  return !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
}

template <int L>
bool AreRepliesToCaptureLost(TChessboard& position, TChessboard& capture, bool bTookOfficer, TSquareSet* pFollowUps,
                             const TSeaSnakeRecord& record) {
  const TKeySquarePair pair(record);
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(capture, replies);
  bool bExamined = false;
  for (uint8_t i = 0; i < count; ++i) {
    const TMove reply = replies[i];
    TChessboard& child = capture.CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return false;
    if (IsCheckingPawnStepAnswered<L>(position, child, reply, pFollowUps)) continue;
    bExamined = true;
    if (IsReplyMatedQuickly(child)) continue;
    if constexpr (L == TOP_LEVEL) {
      if (bTookOfficer && child.HasScreenedMateWithinSevenPlies()) continue;
    }
    if (IsOfficer(capture.m_Board[reply.m_To]) && IsWhite(capture.m_Board[reply.m_To])) return false;
    if (!bTookOfficer || !capture.DoAllBlackMovesExceptKeyFigureAllowQuickMate(pair.m_aSquares)) return false;
  }
  return bExamined || capture.m_BlackKingChecker != CHECKER_NONE;
}

// A black pawn stepped to check the white king from a square Black does not
// defend: the king takes it when the pawn's square is a good king square.
template <int L>
bool IsCheckingPawnStepAnswered(TChessboard& position, TChessboard& reply, const TMove& move, TSquareSet* pFollowUps) {
  const int pawn = move.m_To;
  if (reply.m_Board[pawn] != BLACK_PAWN || reply.m_WhiteKingChecker != pawn) return false;
  if (reply.IsSquareAttackedByBlack(FileOf(pawn), RankOf(pawn))) return false;
  TLiftedFigure lifted(reply, TSquare(pawn));
  return reply.CanWhiteKingStandOnSeaSnakeSquare<SquareTestLevelOfCapturePhase(L)>(
             FileOf(pawn), RankOf(pawn), position.m_pSearchData->m_SeaSnakeRecord, pFollowUps, nullptr) != 0;
}

// The move phase of the follow-up: a white move after which Black escapes
// nowhere. With follow-up squares to collect, every white king move that
// keeps the bind adds its square.
template <int E>
uint8_t HasWhiteMoveKeepingBind(TChessboard& position, const TMove& blackMove, TSquareSet* pFollowUps,
                                const TSeaSnakeRecord& record) {
  const TKeySquarePair pair(record);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  uint8_t kept = 0;
  for (uint8_t i = 0; i < count; ++i) {
    const TMove move = moves[i];
    const TFigureCode taken = position.m_Board[move.m_To];
    TChessboard& child = position.CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    if (IsOfficer(taken) && child.DoAllBlackMovesExceptKeyFigureAllowQuickMate(pair.m_aSquares)) return 1;
    if (child.HasBlackEscapeOtherThanMoveBack<E>(blackMove)) continue;
    if (!pFollowUps) return 1;
    kept = 1;
    if (move.m_From == position.m_WhiteKing.Square()) pFollowUps->AddUnique(move.m_To);
  }
  return kept;
}

}  // namespace

template <int L>
bool TChessboard::HasBlackEscapeOtherThanMoveBack(const TMove& blackMove) {
  const int from = blackMove.m_From, to = blackMove.m_To;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  for (uint8_t i = 0; i < count; ++i) {
    const TMove reply = replies[i];
    if (reply.m_From == to && reply.m_To == from) continue;
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return true;  // judged hopeless for White
    if (child.HasWhiteMateInOne()) continue;
    if constexpr (L == 0) {
      if (child.m_WhiteKingChecker == CHECKER_NONE) return true;
    }
    if (IsEscapeTryMated<L>(child)) continue;
    if (reply.m_To != from || child.m_nMoves == 1) return true;
    // Back on the square the black move left: an escape only while a black
    // figure still has a move that avoids the quick mate.
    const int escapes = child.m_nMoves == 3 ? child.HasBlackFigureMoveAvoidingMateInOne()
                                            : child.HasBlackFigureMoveAvoidingQuickMate();
    if (escapes > 0) return true;
  }
  return false;
}

// The white king put on the square as if it had walked there: a figure there
// is taken off (a listed blocked figure taken switches SH_DONTLETFIGUREUNBLOCK
// off for this position), and the king gives check when it uncovers one.
void TChessboard::PlaceWhiteKingForKeyFigureAnalysis(int square) {
  if (m_Board[square] != EMPTY && m_Board[square] != WHITE_KING) {
    const bool bListed = std::find(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares), square) != std::end(m_aDLFUSquares);
    TakeFigureOff(TSquare(square));
    if ((m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && bListed) {
      m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
      m_HeurParams = ComputeHeurParams();
    }
  }
  SetSquare(m_WhiteKing.Square(), EMPTY);
  PutFigureOn(WHITE_KING, TSquare(square));
  uint8_t attackers[32];
  if (ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(m_BlackKing.m_File, m_BlackKing.m_Rank, attackers) != 0)
    m_BlackKingChecker = attackers[0] & 63;
}

// The levels of the family.
template uint8_t TChessboard::CanWhiteKingStandOnSeaSnakeSquare<0>(int, int, const TSeaSnakeRecord&, TSquareSet*, uint8_t*);
template uint8_t TChessboard::CanWhiteKingStandOnSeaSnakeSquare<1>(int, int, const TSeaSnakeRecord&, TSquareSet*, uint8_t*);
template uint8_t TChessboard::CanWhiteKingStandOnSeaSnakeSquare<2>(int, int, const TSeaSnakeRecord&, TSquareSet*, uint8_t*);
template uint8_t TChessboard::CanWhiteKingStandOnSeaSnakeSquare<3>(int, int, const TSeaSnakeRecord&, TSquareSet*, uint8_t*);
template uint8_t TChessboard::CanWhiteKingStandOnSeaSnakeSquare<4>(int, int, const TSeaSnakeRecord&, TSquareSet*, uint8_t*);
template bool TChessboard::DoAllBlackMovesLoseWithWhiteKingOn<2>(int, int, const TSeaSnakeRecord&, TSquareSet*);
template bool TChessboard::DoAllBlackMovesLoseWithWhiteKingOn<3>(int, int, const TSeaSnakeRecord&, TSquareSet*);
template uint8_t TChessboard::CanWhiteKeepSeaSnakeAfterBlackMove<0>(TMove, TSquareSet*, const TSeaSnakeRecord&);
template uint8_t TChessboard::CanWhiteKeepSeaSnakeAfterBlackMove<2>(TMove, TSquareSet*, const TSeaSnakeRecord&);
template uint8_t TChessboard::CanWhiteKeepSeaSnakeAfterBlackMove<4>(TMove, TSquareSet*, const TSeaSnakeRecord&);
template bool TChessboard::HasBlackEscapeOtherThanMoveBack<0>(const TMove&);
template bool TChessboard::HasBlackEscapeOtherThanMoveBack<1>(const TMove&);
template bool TChessboard::HasBlackEscapeOtherThanMoveBack<2>(const TMove&);
