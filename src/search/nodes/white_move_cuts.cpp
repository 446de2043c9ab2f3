// The special heuristics in the white node's move loop: the cuts of White's
// moves, the king-retreat and zugzwang-triangle patterns, and the move lists
// of the key-figure and sea-snake branches.

#include <algorithm>
#include <vector>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/nodes/edge_retry.h"

// The cuts of the special heuristics, judged on the position after White's
// move (P) with its parent, the node's position (N), and N's parent (G).
// Only the passes with special heuristics run them: in the final pass and the
// quick pass nothing is cut or marked.

namespace {

constexpr TSpecialHeuristics CUTTING_HEURISTICS =
    SH_SWEEPINGWHITEROOK | SH_KEEPKINGONTHEEDGE | SH_DONTLEAVEMAINDIAGONAL | SH_DONTLETFIGUREUNBLOCK |
    SH_DONTLETPROMOTEDQUEENMOVE | SH_ASSERTBLACKKINGSURROUNDED | SH_DONTLETPROMOTEDFIGUREMOVE;
constexpr uint16_t F_STRONG_MATERIAL_CLASS = F_BLACK_BARE_KING;  // the selection's class bit 0x400

bool IsOfficer(TFigureCode code) { return KindOf(code) >= BISHOP; }

// The square shares the black king's file on the a- or h-file, or its rank
// on the first or eighth rank.
bool IsOnKingsEdgeLine(const TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  const bool bSameFile = FileOf(square) == FileOf(king) && IsEdgeLine(FileOf(king));
  const bool bSameRank = RankOf(square) == RankOf(king) && IsEdgeLine(RankOf(king));
  return bSameFile || bSameRank;
}

int FirstBlackPawn(const TChessboard& position) {
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == BLACK_PAWN) return square;
  return NO_SQUARE;
}

class TWhiteMoveJudge {
 public:
  explicit TWhiteMoveJudge(TChessboard& position)
      : m_P(position),
        m_N(*position.m_pParent),
        m_G(position.m_pParent->m_pParent),
        m_Data(*position.m_pSearchData),
        m_nFrom(position.m_LastMove.m_From),
        m_nTo(position.m_LastMove.m_To),
        m_Captured(m_N.m_Board[m_nTo]) {}

  bool IsCut() {
    const TSpecialHeuristics word = m_P.m_SpecialHeuristics;
    if ((word & SH_SWEEPINGWHITEROOK) && (CountBlackOfficers(m_P) > 0 || CountWhiteOfficers(m_P) == 0)) {
      if (IsCutBySweepingRook()) return Cut(SH_SWEEPINGWHITEROOK);
      LiftSweepingRookAfterSafeCapture();
    }
    const bool bMarkedForcedMate = (word & SH_FINDFORCEDMATE) && m_Data.m_bFFMCycleTwice;
    if ((word & SH_ASSERTBLACKKINGSURROUNDED) && !bMarkedForcedMate && IsCutBySurroundRule())
      return Cut(SH_ASSERTBLACKKINGSURROUNDED);
    if (IsCutByMainDiagonal()) return Cut(SH_DONTLEAVEMAINDIAGONAL);
    if (!(m_N.m_LastMove.m_Promotion & PROMOTION_MARK_REPLY)) return false;
    if (m_Data.m_bPromotedMoveStrict) {
      if ((word & SH_DONTLETFIGUREUNBLOCK) && HasBlockedFigureLeft()) return Cut(SH_DONTLETFIGUREUNBLOCK);
      if (m_P.m_wFlags2 & F2_PROMOTED_BLACK_FIGURES) {
        if ((word & SH_DONTLETPROMOTEDQUEENMOVE) && IsPromotedQueenLeftFree()) return Cut(SH_DONTLETPROMOTEDQUEENMOVE);
        if ((word & SH_DONTLETPROMOTEDFIGUREMOVE) && IsPromotedFigureLeftFree())
          return Cut(SH_DONTLETPROMOTEDFIGUREMOVE);
      }
    }
    if ((word & SH_DONTLOSEANYFIGURES) && m_G && IsWhite(m_G->m_Board[m_N.m_LastMove.m_To]) &&
        IsOfficer(m_G->m_Board[m_N.m_LastMove.m_To]))
      m_P.m_wFlags2 |= F2_WHITE_OFFICER_LOST;
    return false;
  }

 private:
  // The search log names the heuristic that cut.
  bool Cut(TSpecialHeuristics heuristic) {
    m_Data.m_nDoubtfulReason = int32_t(heuristic);
    return true;
  }

  bool IsProbeActive() const { return m_Data.m_nProbeNesting != 0; }
  int BlackKing() const { return m_P.m_BlackKing.Square(); }

  // SH_SWEEPINGWHITEROOK: a white rook leaving the first rank must stay
  // above Black's pawns, out of reach and covered.
  bool IsCutBySweepingRook() {
    if (m_P.m_Board[m_nTo] != WHITE_ROOK || RankOf(m_nTo) == 0) return false;
    if (IsProbeActive() && !IsOnKingsEdgeLine(m_P, m_nFrom)) return false;
    if (RankOf(m_nFrom) > 0 && !IsOnKingsEdgeLine(m_P, m_nFrom) && IsOnKingsEdgeLine(m_P, m_nTo)) return false;
    if (m_P.m_BlackKingChecker != CHECKER_NONE || m_P.FindPinnedBlackFigureOnRank(m_nTo) != 0) return false;
    const int firstPawn = FirstBlackPawn(m_P);
    if (m_Captured == EMPTY && IsQuietRookMoveJudged() && firstPawn != NO_SQUARE && RankOf(firstPawn) <= RankOf(m_nTo))
      return true;
    uint8_t attacker;
    if (m_P.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(m_nTo), RankOf(m_nTo), attacker)) return true;
    if (SquareDistance(m_nTo, BlackKing()) == 1 && !m_P.IsSquareAttackedByWhite(FileOf(m_nTo), RankOf(m_nTo)))
      return true;
    if (m_Captured == BLACK_PAWN && firstPawn != NO_SQUARE && firstPawn < 16)
      return !m_P.PlayBlackPassOnNextPly().HasWhiteMateInOne();
    return false;
  }

  bool IsQuietRookMoveJudged() {
    return RankOf(m_nTo) != RankOf(BlackKing()) || m_P.IsLastMovedWhiteFigureEnPrise() || !IsProbeActive() ||
           !m_P.HasWhiteMateInOneAfterBlackPass();
  }

  // A safe capture of a black officer ends the sweeping rook's duty for the
  // rest of the line; the parameters are left as they are.
  void LiftSweepingRookAfterSafeCapture() {
    if (!IsBlack(m_Captured) || !IsOfficer(m_Captured)) return;
    if (RankOf(m_nTo) == 0) {
      if (!m_G) return;
      const TMove& black = m_N.m_LastMove;
      if (black.m_To == m_nTo && !(m_Data.m_nScreenNesting == 0 && black.PromotedKind() == 0)) return;
    }
    const int king = BlackKing();
    if (!m_P.HasBlackKingFlightSquareFrom(FileOf(king), RankOf(king))) return;
    const bool bBesideKing = SquareDistance(m_nTo, king) == 1;
    const bool bGuarded = m_P.IsSquareAttackedByWhiteWithSquareEmptied(FileOf(m_nTo), RankOf(m_nTo), king);
    const uint8_t checker = m_P.m_BlackKingChecker;
    bool bSafe;
    if (checker != CHECKER_NONE && checker != m_nTo) {
      bSafe = !bBesideKing || bGuarded;
    } else {
      uint8_t attacker;
      bSafe = (!bBesideKing || bGuarded) &&
              !m_P.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(m_nTo), RankOf(m_nTo), attacker);
    }
    if (bSafe) m_P.m_SpecialHeuristics &= ~SH_SWEEPINGWHITEROOK;
  }

  // SH_ASSERTBLACKKINGSURROUNDED: the black king may not gain more flight
  // squares than White's material allows.
  bool IsCutBySurroundRule() {
    if (m_Data.m_bAssertBKSStrict) return m_P.HasBlackKingMoreFlightSquaresThanEdgeOnce(2);
    const uint8_t checker = m_P.m_BlackKingChecker;
    if (checker == CHECKER_DOUBLE) return false;
    const int whiteOfficers = CountWhiteOfficers(m_P);
    int allowance = SurroundAllowance(whiteOfficers);
    const uint8_t* counts = m_P.m_aFigureCounts;
    if (m_P.m_wFlags & F_QUICK_SEARCH_DEEPER) {
      const int kingsNear = KingDistance(m_P) <= 3;
      if ((counts[FC_WHITE_ROOKS] || counts[FC_WHITE_QUEENS]) && whiteOfficers + kingsNear >= 3)
        return m_P.HasBlackKingMoreFlightSquaresThanEdgeOnce(uint8_t(allowance));
      return m_P.HasBlackKingMoreFlightSquaresThan(allowance);
    }
    if (checker == CHECKER_NONE) return IsCutWithoutCheck(allowance, whiteOfficers);
    return IsCutInCheck(allowance, whiteOfficers, checker);
  }

  int SurroundAllowance(int whiteOfficers) const {
    const uint8_t* counts = m_P.m_aFigureCounts;
    int allowance = 2;
    if (m_P.m_BlackKingChecker != CHECKER_NONE)
      allowance = 3;
    else if ((m_P.m_SpecialHeuristics & SH_SAVEQUEENROOK) && whiteOfficers == 1)
      allowance = 3;
    bool bWhitePawnHigh = false;
    for (int square = 48; square < 64; ++square) bWhitePawnHigh |= m_P.m_Board[square] == WHITE_PAWN;
    const bool bStrong =
        counts[FC_WHITE_QUEENS] >= 2 || (m_P.m_wFlags & F_STRONG_MATERIAL_CLASS) ||
        (counts[FC_WHITE_ROOKS] && m_P.BlackKingEdgeDistance() == 0 && (counts[FC_WHITE_QUEENS] || bWhitePawnHigh));
    if (bStrong) allowance += counts[FC_WHITE_QUEENS] >= 3 && whiteOfficers < 5 ? 2 : 1;
    if (m_P.m_LastMove.PromotedKind() == QUEEN) ++allowance;
    if (IsOfficer(m_Captured)) ++allowance;
    return allowance;
  }

  // White keeps a queen against none after an exchange of queens.
  bool IsQueenExchange() const {
    if (m_P.m_aFigureCounts[FC_WHITE_QUEENS] == 0 || m_P.m_aFigureCounts[FC_BLACK_QUEENS] != 0) return false;
    if (m_Captured == BLACK_QUEEN) return true;
    if (m_N.m_WhiteKingChecker == CHECKER_NONE || !m_G || !m_G->m_pParent) return false;
    return m_G->m_pParent->m_Board[m_G->m_LastMove.m_To] == BLACK_QUEEN;
  }

  bool IsCutWithoutCheck(int allowance, int whiteOfficers) {
    const uint8_t* counts = m_P.m_aFigureCounts;
    if (CountBlackOfficers(m_P) == 0 && whiteOfficers >= 3) {
      ++allowance;
      if (m_Captured != EMPTY && KindOf(m_Captured) < BISHOP && m_nFrom != m_nTo) ++allowance;
    }
    const int heavy = counts[FC_WHITE_QUEENS] + (counts[FC_WHITE_ROOKS] ? 1 : 0);
    const int8_t mode = heavy >= 2 ? 1 : heavy == 1 ? (m_P.CanWhitePawnPromoteSafely() ? 1 : 0) : 0;
    const int flights = m_P.CountBlackKingFlightSquaresInclUndefendedNeighbours(uint8_t(allowance), mode);
    if (flights <= allowance || IsQueenExchange()) return false;
    if (allowance < 3 && flights - allowance <= 1 && counts[FC_WHITE_ROOKS] && m_P.BlackKingEdgeDistance() == 1 &&
        HasOpenRookCorner() && !m_P.HasBlackKingInnerFlightSquare())
      return false;
    if (flights < FlightsBeforeWhiteMove()) return false;
    if (counts[FC_WHITE_QUEENS] == 0 || m_P.BlackKingEdgeDistance() >= 2 ||
        !m_P.CanWhiteCaptureBlackFigureBesideBlackKing())
      return true;
    return m_P.CountBlackKingFlightSquaresInclUndefendedNeighboursEdgeHalf(uint8_t(allowance), mode) > allowance;
  }

  // A white rook can reach a corner of the rectangle it spans with the black
  // king, over open lines, where Black does not attack.
  bool HasOpenRookCorner() const {
    const int king = BlackKing();
    for (int rook : WhiteRooks()) {
      for (int corner : {MakeSquare(FileOf(rook), RankOf(king)), MakeSquare(FileOf(king), RankOf(rook))}) {
        if (IsWhite(m_P.m_Board[corner]) || corner == rook || corner == king) continue;
        if (!m_P.IsPathEmpty(rook, corner) || !m_P.IsPathEmpty(corner, king)) continue;
        if (!m_P.IsSquareAttackedByBlack(FileOf(corner), RankOf(corner))) return true;
      }
    }
    return false;
  }

  std::vector<int> WhiteRooks() const {
    std::vector<int> rooks;
    if (m_P.m_bFigureListsValid) {
      for (int i = 0; i < std::min<int>(m_P.m_aFigureCounts[FC_WHITE_ROOKS], 2); ++i)
        rooks.push_back(m_P.m_aWhiteRooks[i]);
      return rooks;
    }
    for (int square = 0; square < 64; ++square)
      if (m_P.m_Board[square] == WHITE_ROOK) rooks.push_back(square);
    return rooks;
  }

  // The black king's flight squares before White's move, king lifted.
  int FlightsBeforeWhiteMove() const {
    const int king = m_N.m_BlackKing.Square();
    m_N.SetSquare(king, EMPTY);
    const int flights = m_N.CountBlackKingFlightSquares();
    m_N.SetSquare(king, BLACK_KING);
    return flights;
  }

  bool IsCutInCheck(int allowance, int whiteOfficers, uint8_t checker) {
    const int flights = m_P.CountBlackKingFlightSquaresInclUndefendedNeighbours(uint8_t(allowance), int8_t(254));
    if (flights <= allowance || IsQueenExchange()) return false;
    const bool bQueenChecks = m_P.m_Board[checker] == WHITE_QUEEN;
    if (bQueenChecks && checker == m_nTo && m_nFrom >= 56 && m_G && m_G->m_LastMove.PromotedKind() == QUEEN)
      return false;
    if (!bQueenChecks) return true;
    return whiteOfficers + (m_P.BlackKingEdgeDistance() == 0 ? 1 : 0) < 4;
  }

  // SH_DONTLEAVEMAINDIAGONAL with the king held strictly on the edge: a white
  // bishop may not leave a diagonal through the black king.
  bool IsCutByMainDiagonal() const {
    const TSpecialHeuristics word = m_P.m_SpecialHeuristics;
    if (!(word & SH_KEEPKINGONTHEEDGE) || !(word & SH_DONTLEAVEMAINDIAGONAL) || !m_Data.m_bKeepKingStrict) return false;
    if (m_P.m_Board[m_nTo] != WHITE_BISHOP) return false;
    return ShareDiagonal(m_nFrom, BlackKing()) && !ShareDiagonal(m_nTo, BlackKing());
  }

  // A figure that SH_DONTLETFIGUREUNBLOCK keeps blocked has left its square.
  bool HasBlockedFigureLeft() const {
    for (int i = 0; i < m_Data.m_nDLFUSquares && i < 8; ++i)
      if (m_P.m_aDLFUSquares[i] != NO_SQUARE && m_P.m_aDLFUSquares[i] != m_Data.m_aDLFUSquares[i]) return true;
    return false;
  }

  // After a marked move of a queen Black promoted in the line, White must
  // answer on the queen's square.
  bool IsPromotedQueenLeftFree() const {
    const TMove& black = m_N.m_LastMove;
    if (!m_G || m_P.m_Board[black.m_To] != BLACK_QUEEN || m_G->m_Board[black.m_From] == BLACK_PAWN) return false;
    const bool bNoQueenAtStart = m_P.m_pProblem->m_aMaterial[9] == 0;
    return (bNoQueenAtStart || m_N.IsFigureFromBlackPawnMoveNotAfterQueenLoss(black.m_To)) && m_nTo != black.m_To;
  }

  bool IsPromotedFigureLeftFree() const {
    const TMove& black = m_N.m_LastMove;
    if (!m_G) return false;
    const TFigureCode mover = m_G->m_Board[black.m_From];
    if (mover == BLACK_KING || mover == BLACK_PAWN) return false;
    return m_N.IsFigureFromBlackPawnMoveNotAfterQueenLoss(black.m_To) && m_nTo != black.m_To;
  }

  TChessboard& m_P;
  TChessboard& m_N;
  const TChessboard* m_G;
  TSearchData& m_Data;
  const int m_nFrom;
  const int m_nTo;
  const TFigureCode m_Captured;  // what stood on the target before White's move
};

}  // namespace

bool TChessboard::IsWhiteMoveCut() {
  if (m_nPass != HEURISTICS_PASS || !(m_SpecialHeuristics & CUTTING_HEURISTICS) || !m_pParent) return false;
  return TWhiteMoveJudge(*this).IsCut();
}

// SH_KEYWHITEFIGURE: the key figure on a line toward the black king may move
// along it, or leave it while a second line piece behind it holds the line.
static bool IsKeyFigureMoveAllowed(const TChessboard& node, int keySquare, int to, bool bRookLines) {
  const int king = node.m_BlackKing.Square();
  if (bRookLines ? !ShareRankOrFile(keySquare, king) : !ShareDiagonal(keySquare, king)) return true;
  const int sFile = Sign(FileOf(king) - FileOf(keySquare)), sRank = Sign(RankOf(king) - RankOf(keySquare));
  const int mFile = Sign(FileOf(to) - FileOf(keySquare)), mRank = Sign(RankOf(to) - RankOf(keySquare));
  const bool bLeavesFile = FileOf(keySquare) == FileOf(king) && mFile != 0;
  const bool bLeavesRank = RankOf(keySquare) == RankOf(king) && mRank != 0;
  const bool bStaysOnLine = !bLeavesFile && !bLeavesRank && sFile * mRank == sRank * mFile;
  return bStaysOnLine || node.AreTwoWhiteLinePiecesOnBlackKingRay(-sFile, -sRank);
}

TWhiteMoveVerdict TChessboard::TestWhiteMoveAgainstSpecialHeuristics(TSquare keySquare) {
  if (!m_pParent) return WHITE_MOVE_ACCEPTED;
  if ((m_SpecialHeuristics & (CUTTING_HEURISTICS | SH_DONTLOSEANYFIGURES)) && TWhiteMoveJudge(*this).IsCut()) return WHITE_MOVE_REFUSED;
  const TChessboard& node = *m_pParent;
  if (!(node.m_SpecialHeuristics & SH_KEYWHITEFIGURE)) return WHITE_MOVE_ACCEPTED;
  TSearchData& data = *m_pSearchData;
  const TMove& move = m_LastMove;
  const bool bFromKey = keySquare != NO_SQUARE && move.m_From == keySquare;
  if (bFromKey && !IsKeyFigureMoveAllowed(node, keySquare, move.m_To, data.m_bKeyWhiteFigureIsRook))
    return WHITE_MOVE_REFUSED;
  data.m_sqKeySquare = bFromKey ? move.m_To : keySquare;
  return WHITE_MOVE_ACCEPTED;
}

// The king-retreat pattern after White's move, and the queen moves of the
// zugzwang triangle.

namespace {

// The white king stepped onto the first rank right under a black pawn,
// closing in to two squares from the black king.
bool IsWhiteKingStepUnderPawn(const TChessboard& position, const TChessboard& node) {
  const int king = position.m_WhiteKing.Square(), blackKing = position.m_BlackKing.Square();
  if (position.m_LastMove.m_To != king || RankOf(king) != 0 || position.m_Board[king + 8] != BLACK_PAWN) return false;
  return SquareDistance(king, blackKing) == 2 && SquareDistance(node.m_WhiteKing.Square(), blackKing) > 2;
}

}  // namespace

bool TChessboard::TestBlackKingRetreatPattern() {
  const TChessboard* node = m_pParent;
  if (!m_pSearchData->m_bHeuristicsFallback || !node || !node->m_pParent) return false;
  const int blackKing = m_BlackKing.Square();
  const TMove& retreat = node->m_LastMove;
  if (retreat.m_To != blackKing || IsEdgeSquare(retreat.m_From)) return false;
  const bool bPattern =
      IsWhiteKingStepUnderPawn(*this, *node) || (IsEdgeSquare(blackKing) && IsOppositeBishopEnding(*this));
  return bPattern && !HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank);
}

uint8_t TChessboard::GetZugzwangTriangleQueenMoves(TMove* moves) {
  if (m_aFigureCounts[FC_WHITE_QUEENS] != 1 || m_aFigureCounts[FC_BLACK_ROOKS] == 0) {
    m_SpecialHeuristics &= ~SH_ZUGZWANGTRIANGLES;
    m_HeurParams = ComputeHeurParams();
    return 0;
  }
  const TSquare queen = m_WhiteQueen;
  const TSquare* corners = m_pSearchData->m_QueenRookPattern.m_aQueenSquares;
  uint8_t count = 0;
  auto add = [&](TSquare target) {
    if (target != NO_SQUARE) moves[count++] = TMove{queen, target, 0, 0};
  };
  if (queen != corners[3]) {
    add(queen == corners[0] ? corners[3] : corners[0]);
    return count;
  }
  add(corners[2]);
  add(corners[1]);
  if (count == 2 && !DoesWhiteMoveForceQueenVersusRookPattern(moves[0])) std::swap(moves[0], moves[1]);
  return count;
}

// The move lists of the key-figure and sea-snake branches.

namespace {

// Black's replies in the position after White's check, the pass included
// while Black may pass.
uint8_t GenerateReplies(const TChessboard& position, TMove* replies) {
  if (position.m_BlackKingChecker != CHECKER_NONE) return position.GenerateBlackCheckEvasions(replies);
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) count += position.GenerateBlackFigureMoves(square, replies + count);
  if (position.m_OneColorPlayMode != 0) {
    const TSquare king = TSquare(position.m_BlackKing.Square());
    replies[count++] = TMove{king, king, 0, 0};
  }
  return count;
}

}  // namespace

uint8_t TChessboard::ListCheckingMovesForcingReturn(TMove* moves) {
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t checkCount = GenerateWhiteCheckingMoves(checks);
  const TMove& blackMove = m_LastMove;
  uint8_t count = 0;
  for (uint8_t i = 0; i < checkCount; ++i) {
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(checks[i]) != MM_MADE) continue;
    TMove replies[MAX_SIDE_MOVES + 1];
    const uint8_t replyCount = GenerateReplies(child, replies);
    bool bForcesReturn = true;
    for (uint8_t j = 0; j < replyCount && bForcesReturn; ++j) {
      TChessboard& grandchild = child.CopyToNextPly();
      const uint8_t made = grandchild.MakeBlackMove(replies[j], false);
      if (made == MM_NOTMADE) continue;
      const TMove& reply = replies[j];
      if (made == MM_DEFENDS) {
        bForcesReturn = false;
      } else if (reply.m_From == blackMove.m_To && reply.m_To == blackMove.m_From) {
        // Taking the move back must not repeat a position of the line.
        bForcesReturn = !grandchild.FindRepeatedAncestor(m_nRootMoves);
      } else {
        const int mobility = (grandchild.m_SpecialHeuristics & SH_SEASNAKE)
                                 ? child.HasBlackFigureMoveAvoidingQuickMate()
                                 : child.HasBlackFigureMoveAvoidingMateInOne();
        bForcesReturn = reply.m_To == blackMove.m_From && grandchild.m_nMoves > 1 && mobility <= 0;
      }
    }
    if (bForcesReturn) moves[count++] = checks[i];
  }
  return count;
}

uint8_t TChessboard::PrependPlayableStoredMoves(TMove* moves, uint8_t count, const TMove* stored,
                                                size_t storedCount) const {
  if (storedCount == 0) return count;
  TMove playable[MAX_SIDE_MOVES];
  uint8_t playableCount = 0;
  if (m_WhiteKingChecker != CHECKER_NONE) {
    playableCount = GenerateWhiteCheckEvasions(playable);
  } else {
    for (int square = 0; square < 64; ++square)
      playableCount += GenerateWhiteFigureMoves(square, playable + playableCount);
  }
  for (size_t i = 0; i < storedCount; ++i) {
    const TMove& move = stored[i];
    auto isSame = [&move](const TMove& other) { return other.IsSameMove(move); };
    if (std::any_of(moves, moves + count, isSame)) continue;
    if (std::none_of(playable, playable + playableCount, isSame)) continue;
    std::copy_backward(moves, moves + count, moves + count + 1);
    moves[0] = move;
    ++count;
  }
  return count;
}
