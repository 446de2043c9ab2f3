// Forcing white moves: moves that leave Black little choice. A move is
// forcing when it checks, leaves Black one legal move, opens a white line
// onto the black king by a capture, or threatens mate; failing that, a quiet
// move still counts when White is ahead on material and the black king is
// boxed in so tightly that Black has nothing safe to do.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool CanBlackTakeDoubleStepEnPassant(const TChessboard& position, const TMove& move);

// The figure a move took, the pawn of an en-passant capture included; EMPTY
// for a quiet move or a pass.
TFigureCode CapturedBy(const TChessboard& before, const TMove& move) {
  if (move.IsPass()) return EMPTY;
  const TFigureCode target = before.m_Board[move.m_To];
  const bool enPassant = before.m_Board[move.m_From] == WHITE_PAWN && target == EMPTY &&
                         FileOf(move.m_From) != FileOf(move.m_To);
  return enPassant ? BLACK_PAWN : target;
}

}  // namespace

// The threat a played white move must keep (this: before the move, child:
// after it, Black to move and not in check). A quiet move, or any move while
// White has no heavy figure or Black many figures, must threaten mate in
// one; so must a small capture that let a black queen go, and a capture by
// a figure Black can win back. Any other capture may threaten mate within
// three plies.
bool TChessboard::DoesWhiteMoveKeepThreat(const TMove& move, TChessboard& child) const {
  const TFigureCode captured = CapturedBy(*this, move);
  if (captured == EMPTY || CountHeavyFigures(m_aFigureCounts, WHITE) == 0 || CountOfficers(m_aFigureCounts, BLACK) > 4)
    return child.DoesWhiteThreatenMateInOne2();
  const bool bQueenLeft = FigureValue(captured) < 4 && m_aFigureCounts[FC_BLACK_QUEENS] && CouldWhiteWinBlackQueen();
  if (bQueenLeft || !child.IsLastMovedWhiteFigureSafe(move)) return child.DoesWhiteThreatenMateInOne2();
  return child.DoesWhiteThreatenMateAfterBlackPass();
}

// White to move: a black queen White could win now. In check only a queen
// that gives the check or stands on the checking line counts, and against a
// check from another figure only the white king's own capture is asked.
bool TChessboard::CouldWhiteWinBlackQueen() const {
  TChessboard& position = const_cast<TChessboard&>(*this);
  const uint8_t checker = m_WhiteKingChecker;
  const int king = m_WhiteKing.Square();
  for (int queen = 0; queen < 64; ++queen) {
    if (m_Board[queen] != BLACK_QUEEN) continue;
    const bool bCheckedByQueen = checker == queen;
    const bool bOnCheckingLine = checker < 64 && IsSquareBetween(queen, king, checker);
    if (checker != CHECKER_NONE && !bCheckedByQueen && !bOnCheckingLine) continue;
    if (AreAdjacentOrEqual(queen, king)) {
      TLiftedFigure lifted(position, TSquare(king));
      if (!IsSquareAttackedByBlack(FileOf(queen), RankOf(queen))) return true;
    }
    uint8_t taker;
    if ((checker == CHECKER_NONE || bCheckedByQueen) &&
        FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(queen), RankOf(queen), taker))
      return true;
  }
  return false;
}

// Black to move after the white move: the figure that moved cannot be won at
// once, neither by the black king (unless White covers the square behind
// it) nor by an unpinned black figure, nor, as a pawn's double step, en
// passant.
bool TChessboard::IsLastMovedWhiteFigureSafe(const TMove& move) {
  const int to = move.m_To, file = FileOf(to), rank = RankOf(to);
  if (AreAdjacentOrEqual(to, m_BlackKing.Square())) {
    TLiftedFigure king(*this, TSquare(m_BlackKing.Square()));
    if (!IsSquareAttackedByWhiteByRays(file, rank)) return false;
  }
  uint8_t taker;
  if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker)) return false;
  return !CanBlackTakeDoubleStepEnPassant(*this, move);
}

namespace {

bool CanBlackTakeDoubleStepEnPassant(const TChessboard& position, const TMove& move) {
  const int from = move.m_From, to = move.m_To;
  if (position.m_Board[to] != WHITE_PAWN || to - from != 16 || (position.m_nMoves & 1)) return false;
  for (const int beside : {to - 1, to + 1}) {
    if (RankOf(beside) != RankOf(to) || position.m_Board[beside] != BLACK_PAWN) continue;
    if (!position.IsBlackEnPassantIllegal(TMove{TSquare(beside), TSquare(to - 8), 0, 0})) return true;
  }
  return false;
}

}  // namespace

uint8_t TChessboard::AppendForcingWhiteMoves(uint8_t count, TMove* pMoves) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t total = GenerateWhiteMoveList(*this, moves);
  const uint8_t given = count;
  for (uint8_t i = 0; i < total; ++i) {
    const TMove move = moves[i];
    if (std::any_of(pMoves, pMoves + given, [&](const TMove& listed) { return listed.IsSameMove(move); })) continue;
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    const bool bOpensLine = CapturedBy(*this, move) != EMPTY && child.m_Board[move.m_To] != WHITE_PAWN &&
                            child.IsSquareOnOpenLineFromWhiteSliderToBlackKing(move.m_To);
    const bool bForcing = child.m_BlackKingChecker != CHECKER_NONE || child.HasBlackExactlyOneLegalMove() || bOpensLine ||
                          DoesWhiteMoveKeepThreat(move, child) ||
                          (child.m_nMoves > 2 && child.PassesMaterialGate(move, *this));
    if (bForcing) pMoves[count++] = move;
  }
  return count;
}

uint8_t TChessboard::ListForcingWhiteMoves(TMove* pMoves) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t total = GenerateWhiteMoveList(*this, moves);
  uint8_t count = 0;
  for (uint8_t i = 0; i < total; ++i) {
    const TMove move = moves[i];
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    const bool bThreat = child.m_BlackKingChecker != CHECKER_NONE ? child.DoesWhiteThreatenMateInOne2()
                                                                   : DoesWhiteMoveKeepThreat(move, child);
    if (bThreat || (child.m_nMoves > 2 && child.PassesMaterialGate(move, *this))) pMoves[count++] = move;
  }
  return count;
}

bool TChessboard::HasForcingWhiteMoveWithSafeFigure() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = ListForcingWhiteMoves(moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    const uint8_t checker = child.m_BlackKingChecker;
    if (checker == CHECKER_DOUBLE) {
      // In double check the king alone answers: the figure is safe away from
      // it or covered.
      const int to = moves[i].m_To;
      if (!AreAdjacentOrEqual(to, child.m_BlackKing.Square())) return true;
      TLiftedFigure king(child, TSquare(child.m_BlackKing.Square()));
      if (child.IsSquareAttackedByWhiteByRays(FileOf(to), RankOf(to))) return true;
      continue;
    }
    // In single check the checker must be safe, else the moved figure.
    const TMove judged = checker == CHECKER_NONE ? moves[i] : TMove{moves[i].m_From, checker, 0, 0};
    if (child.IsLastMovedWhiteFigureSafe(judged)) return true;
  }
  return false;
}

bool TChessboard::HasWhiteMateInOneAfterBlackPass2() {
  TChessboard& copy = CopyToNextPly();
  if (m_BlackKingChecker == CHECKER_NONE) copy.MakeBlackNullMove();
  return copy.HasWhiteMateInOneByFigureMoves();
}

// A white rook taking a black pawn that blocks a file.

namespace {

// The first black pawn in square order from `from` on, the square skipped
// (NO_SQUARE skips none); NO_SQUARE when none.
int NextBlackPawn(const TChessboard& position, int from, int skipped) {
  TBitboard pawns = position.FiguresWithBits(BLACK, PAWN);
  if (skipped < 64) pawns &= ~SquareBit(skipped);
  pawns &= from < 64 ? ~(SquareBit(from) - 1) : 0;
  return pawns ? LowestSquare(pawns) : NO_SQUARE;
}

// A black pawn on the third rank beside the file, not blocked by a white
// figure, that Black defends or that a further low pawn backs up: then the
// capture must prove its mate.
bool IsBlackPawnBesideFileDangerous(const TChessboard& position, int file, int further) {
  for (const int beside : {file - 1, file + 1}) {
    if (!IsOnBoard(beside, 2) || position.m_Board[MakeSquare(beside, 2)] != BLACK_PAWN) continue;
    if (IsWhite(position.m_Board[MakeSquare(beside, 1)])) continue;
    if (position.IsSquareAttackedByBlack(beside, 2) || (further != NO_SQUARE && RankOf(further) <= 2)) return true;
  }
  return false;
}

// With no black pawn near promotion, the capture wins without a test when
// the black king stands on the file, or the rook's way along the rank to the
// king's file is open or blocked only by a black figure it wins, or Black
// has no second pawn threatening to queen.
bool DoesRookCaptureWinAtOnce(TChessboard& position, int square, int pawn) {
  const int file = FileOf(square), king = position.m_BlackKing.Square();
  if (FileOf(king) == file) return true;
  int blockers = 0, blocker = NO_SQUARE;
  const int step = FileOf(king) > file ? 1 : -1;
  for (int between = file + step; between != FileOf(king); between += step) {
    const int onRank = MakeSquare(between, RankOf(pawn));
    if (position.m_Board[onRank] == EMPTY) continue;
    ++blockers;
    blocker = onRank;
  }
  if (blockers == 0) return true;
  if (blockers == 1 && IsBlack(position.m_Board[blocker]) &&
      !position.IsSquareAttackedByBlack(FileOf(blocker), RankOf(blocker)))
    return true;
  return !position.HasBlackPawnPromotionThreat(square);
}

// The rook on its square checks along an open rank or file: mate when Black
// has no answer. White to move passes first so that Black is the one to answer.
bool IsRookCheckMate(TChessboard& position, int rook) {
  TChessboard& checked = (position.m_nMoves & 1) ? position.PlayWhitePassOnNextPly() : position;
  const uint8_t checker = checked.m_BlackKingChecker;
  checked.m_BlackKingChecker = static_cast<uint8_t>(rook);
  const bool bAnswered = checked.HasBlackAnswerToCheck();
  checked.m_BlackKingChecker = checker;
  return !bAnswered;
}

// The reply sweep once more with every mate it finds recorded, so that the
// mate after the last reply stands as the threatened mating move.
bool IsMateInOneAfterEveryReplyRecorded(TChessboard& position) {
  uint8_t& recording = position.m_pSearchData->m_bRecordMatingMove;
  const uint8_t saved = recording;
  recording = 1;
  const bool bMate = position.IsMateInOneAfterEveryBlackMove();
  recording = saved;
  return bMate;
}

// White to move with the rook in place: a forcing move onto a square Black
// can neither reach nor guard without allowing mate in one, after which
// every black reply allows mate in one, White threatens mate, and no reply
// guards the mating square.
bool HasForcingMoveMatingAfterRookCapture(TChessboard& position) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = position.ListForcingWhiteMoves(moves);
  for (uint8_t i = 0; i < count; ++i) {
    const int target = moves[i].m_To;
    if (position.CanBlackReachSquareWithoutMateInOne(FileOf(target), RankOf(target))) continue;
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE || !child.IsMateInOneAfterEveryBlackMove()) continue;
    if (child.CanBlackGuardSquareWithoutMateInOne(target)) continue;
    // The threat records its mating move for the guard test below. In check
    // Black cannot pass: the sweep, run again to record a mate, is the threat.
    if (child.m_BlackKingChecker == CHECKER_NONE) {
      if (!child.HasWhiteMateInOneAfterBlackPass2()) continue;
    } else if (!IsMateInOneAfterEveryReplyRecorded(child)) {
      continue;
    }
    if (!child.CanBlackReplyGuardSquare(child.m_pSearchData->m_LastMatingMove.m_To, target)) return true;
  }
  return false;
}

}  // namespace

uint8_t TChessboard::FindDecisiveRookCaptureOfBlackPawn(int square) {
  const int file = FileOf(square);
  int pawn = NO_SQUARE;
  for (int rank = RankOf(square) + 1; rank < 7 && pawn == NO_SQUARE; ++rank)
    if (m_Board[MakeSquare(file, rank)] != EMPTY) pawn = MakeSquare(file, rank);
  if (pawn == NO_SQUARE || m_Board[pawn] != BLACK_PAWN || m_aFigureCounts[FC_WHITE_ROOKS] == 0 ||
      IsSquareAttackedByBlack(file, RankOf(pawn)))
    return 0;
  const int lowest = NextBlackPawn(*this, 0, pawn);
  const bool bBlackPawnNearQueening = lowest != NO_SQUARE && RankOf(lowest) <= 1;
  if (!bBlackPawnNearQueening && !IsBlackPawnBesideFileDangerous(*this, file, NextBlackPawn(*this, lowest + 1, NO_SQUARE)) &&
      DoesRookCaptureWinAtOnce(*this, square, pawn))
    return static_cast<uint8_t>(pawn);
  if (m_BlackKingChecker != CHECKER_NONE && !(m_nMoves & 1)) return static_cast<uint8_t>(pawn);
  if (m_WhiteKingChecker != CHECKER_NONE) return 0;

  const int rook = m_aWhiteRooks[0];
  if (rook >= 64 || m_Board[rook] != WHITE_ROOK) return 0;
  TChessboardRestorer restorer(this);
  TTrialMove capture(*this, TSquare(rook), TSquare(pawn), 0);
  const int king = m_BlackKing.Square();
  if (ShareRankOrFile(pawn, king) && IsPathEmpty(pawn, king))
    return IsRookCheckMate(*this, pawn) ? static_cast<uint8_t>(pawn) : 0;
  TChessboard& whiteToMove = (m_nMoves & 1) ? *this : PlayBlackPassOnNextPly();
  return HasForcingMoveMatingAfterRookCapture(whiteToMove) ? static_cast<uint8_t>(pawn) : 0;
}
