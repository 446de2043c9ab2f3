// Escape squares of a black bishop under quick-mate threats: whether a black
// bishop has real squares to go to on its diagonals, squares where it is not
// simply taken and after whose occupation White has neither a quick mate nor
// a winning capture line. On the way the analysis collects the bishop's safe
// squares (set A), the white figures that gain when the bishop leaves its
// square (added to the tied figures, set B) and the white guards of its
// diagonals (set C).

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool HasQuickMateForBishopTest(TChessboard& position);
bool IsCaptureBeyondBlackRecapture(TChessboard& position);
bool AreBlackRepliesMatedShortly(TChessboard& position);

constexpr int8_t BISHOP_DIRECTIONS[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
constexpr int MAX_SAFE_SQUARES = 2;  // the bishop's own square and one escape

// A flank square holds: off the board, a white figure, or a black figure
// Black defends that the white figure does not pin.
bool IsFlankHeld(TChessboard& position, int file, int rank, int white) {
  if (!IsOnBoard(file, rank)) return true;
  const TFigureCode code = position.m_Board[MakeSquare(file, rank)];
  if (IsWhite(code)) return true;
  return IsBlack(code) && position.IsSquareAttackedByBlack(file, rank) &&
         !position.IsBlackFigurePinnedByWhiteLineFigure(file, rank, FileOf(white), RankOf(white));
}

// A black pawn may take a white figure one rank below, to either side.
bool HasBlackPawnCapture(const TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  if (rank == 0) return false;
  return (file > 0 && IsWhite(position.m_Board[square - 9])) || (file < 7 && IsWhite(position.m_Board[square - 7]));
}

// The squares strictly between are empty and the first figure beyond the
// black figure, going on from the white one, is the black king.
bool IsBlackKingBehind(const TChessboard& position, int black, int white) {
  if (!position.IsPathEmpty(white, black)) return false;
  const int fileStep = Sign(FileOf(black) - FileOf(white)), rankStep = Sign(RankOf(black) - RankOf(white));
  const TSquare beyond = position.FirstFigureOnRay(FileOf(black), RankOf(black), fileStep, rankStep);
  return beyond != NO_SQUARE && position.m_Board[beyond] == BLACK_KING;
}

}  // namespace

bool TChessboard::IsBlackBishopShortOfSafeSquares(int file, int rank, TSquareSet& safe, TSquareSet& tied,
                                                  TSquareSet& guards, const TSquareSet& excluded,
                                                  const TSquareList64& listed) {
  if (HasQuickMateForBishopTest(*this)) return false;
  const int bishop = MakeSquare(file, rank);
  safe.AddUnique(TSquare(bishop));
  for (const auto& direction : BISHOP_DIRECTIONS) {
    for (int f = file + direction[0], r = rank + direction[1]; IsOnBoard(f, r); f += direction[0], r += direction[1]) {
      const int square = MakeSquare(f, r);
      if (IsBlack(m_Board[square])) break;
      if (!excluded.Contains(TSquare(square)) && IsSquareUnguardedForBlackFigure(f, r, tied, guards, listed) &&
          IsBishopEscapeSquare(bishop, square, tied)) {
        safe.AddUnique(TSquare(square));
        if (safe.m_nCount > MAX_SAFE_SQUARES) return false;
      }
      if (IsWhite(m_Board[square])) break;
    }
  }
  return true;
}

namespace {

// The quick mate test of the analysis: the mate in one with one ply left,
// else the mate within three plies (on a three-ply copy when more are left).
bool HasQuickMateForBishopTest(TChessboard& position) {
  if (position.m_nMoves <= 1) return position.HasWhiteMateInOne();
  if (position.m_nMoves <= 3) return position.HasMateWithinThreePlies();
  TChessboard& threePlies = CopyToChildSlot(position);
  threePlies.m_nMoves = 3;
  threePlies.m_pParent = position.m_pParent;
  return threePlies.HasMateWithinThreePlies();
}

}  // namespace

// The two examinations of a square S the bishop might go to: the bishop on
// S (a quick mate or a white capture line that it no longer stops makes S
// no escape), then a white rook or queen coming up behind a white pawn.
bool TChessboard::IsBishopEscapeSquare(int bishop, int square, TSquareSet& tied) {
  TMove capture{};
  bool bCoveredFromSquare = false;
  if (ExamineBishopOnSquare(bishop, square, capture, bCoveredFromSquare) == TBishopEscapeVerdict::PassedOver) {
    // A capture the bishop stops from its own square but no longer from S
    // ties the capturing figure.
    if (capture.m_From != capture.m_To && !bCoveredFromSquare && IsSquareAttackedByFigureAt(capture.m_To, bishop))
      tied.AddUnique(capture.m_From);
    return false;
  }
  return !IsSquareCoveredByHeavyFigureBehindPawn(bishop, square);
}

TChessboard::TBishopEscapeVerdict TChessboard::ExamineBishopOnSquare(int bishop, int square, TMove& capture,
                                                                     bool& bCoveredFromSquare) {
  using enum TBishopEscapeVerdict;
  TChessboardRestorer restorer(this);
  SetSquare(bishop, EMPTY);
  if (m_Board[square] != EMPTY) TakeFigureOff(TSquare(square));
  SetSquare(square, BLACK_BISHOP);
  // The white king that just moved cannot stay where the bishop now attacks it.
  const TChessboard* afterWhite = (m_nMoves & 1) ? m_pParent : this;
  if (m_pParent && afterWhite->m_LastMove.m_To == m_WhiteKing.Square() &&
      IsSquareAttackedByBlack(m_WhiteKing.m_File, m_WhiteKing.m_Rank))
    return SecondExamination;
  StepWhiteKingAwayFromSquare(FileOf(square), RankOf(square));
  if ((m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) &&
      std::find(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares), bishop) != std::end(m_aDLFUSquares)) {
    m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
    m_HeurParams = ComputeHeurParams();
  }
  if (IsSquareAttackedByWhite(m_BlackKing.m_File, m_BlackKing.m_Rank)) return PassedOver;
  uint8_t checkers[32];
  const uint8_t count = ListBlackAttackersOfSquare<King, MarkPinned, NoXRay>(m_WhiteKing.m_File, m_WhiteKing.m_Rank,
                                                                            checkers);
  if (count > 0 && !StepWhiteKingOffSquare(m_WhiteKing.m_File, m_WhiteKing.m_Rank))
    m_WhiteKingChecker = count >= 2 ? CHECKER_DOUBLE : uint8_t(checkers[0] & 63);
  if (HasQuickMateForBishopTest(*this)) return PassedOver;
  if (!(m_nMoves & 1) && m_BlackKingChecker != CHECKER_NONE) return SecondExamination;
  TChessboard& whiteToMove = (m_nMoves & 1) ? *this : PlayBlackPassOnNextPly();
  if (!whiteToMove.FindWhiteCaptureWithQuickMate()) return SecondExamination;
  const TMove found = m_pSearchData->m_FoundMove;
  if (found.m_To == square) return PassedOver;
  capture = found;
  bCoveredFromSquare = IsSquareAttackedByFigureAt(found.m_To, square);
  return PassedOver;
}

bool TChessboard::IsSquareCoveredByHeavyFigureBehindPawn(int bishop, int square) {
  if (RankOf(square) < 2 || m_Board[square - 8] != WHITE_PAWN) return false;
  const TSquare heavy = FirstFigureOnRay(FileOf(square - 8), RankOf(square - 8), 0, -1);
  if (heavy == NO_SQUARE || !IsRookOrQueenOf(WHITE, m_Board[heavy])) return false;
  TChessboardRestorer restorer(this);
  const TFigureCode figure = m_Board[heavy];
  TakeFigureOff(heavy);
  if (m_Board[square] != EMPTY) TakeFigureOff(TSquare(square));
  PutFigureOn(figure, TSquare(square));
  TakeFigureOff(TSquare(bishop));
  TakeFigureOff(TSquare(square - 8));
  if (IsSquareAttackedByBlackExceptKing(m_WhiteKing.m_File, m_WhiteKing.m_Rank) ||
      IsSquareAttackedByWhite(m_BlackKing.m_File, m_BlackKing.m_Rank))
    return false;
  if (!(m_nMoves & 1)) return IsEveryBlackReplyMatedWithinThreePlies();
  TChessboard& blackToMove = m_WhiteKingChecker == CHECKER_NONE ? PlayWhitePassOnNextPly() : CopyToChildSlot(*this);
  return blackToMove.IsEveryBlackReplyMatedWithinThreePlies();
}

bool TChessboard::IsSquareUnguardedForBlackFigure(int file, int rank, const TSquareSet& tied, TSquareSet& guards,
                                                  const TSquareList64& listed) {
  uint8_t attackers[32];
  const uint8_t black = ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  if (black >= 2) {
    const auto isFree = [&](uint8_t entry) {
      return !tied.Contains(TSquare(entry & 63)) && !listed.Contains(TSquare(entry & 63));
    };
    if (std::count_if(attackers, attackers + black, isFree) >= 2) return true;
  }
  const uint8_t white = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  for (uint8_t i = 0; i < white; ++i) {
    const TSquare guard = TSquare(attackers[i] & 63);
    if (guard == m_WhiteKing.Square()) continue;
    if (tied.Contains(guard) && !IsWhiteLineFigureHeldOnLine(FileOf(guard), RankOf(guard), file, rank)) continue;
    guards.AddUnique(guard);
    return false;
  }
  return true;
}

bool TChessboard::IsWhiteLineFigureHeldOnLine(int file, int rank, int targetFile, int targetRank) {
  const int white = MakeSquare(file, rank);
  int flanks[2][2];
  if (m_Board[white] == WHITE_ROOK) {
    if (rank == targetRank) {
      flanks[0][0] = flanks[1][0] = file, flanks[0][1] = rank - 1, flanks[1][1] = rank + 1;
    } else if (file == targetFile) {
      flanks[0][1] = flanks[1][1] = rank, flanks[0][0] = file - 1, flanks[1][0] = file + 1;
    } else {
      return false;
    }
  } else if (m_Board[white] == WHITE_BISHOP) {
    const int dx = Sign(targetFile - file), dy = Sign(targetRank - rank);
    flanks[0][0] = file - dx, flanks[0][1] = rank + dy, flanks[1][0] = file + dx, flanks[1][1] = rank - dy;
  } else {
    return false;
  }
  return IsFlankHeld(*this, flanks[0][0], flanks[0][1], white) && IsFlankHeld(*this, flanks[1][0], flanks[1][1], white);
}

bool TChessboard::IsBlackFigurePinnedByWhiteLineFigure(int file, int rank, int whiteFile, int whiteRank) const {
  const int black = MakeSquare(file, rank), white = MakeSquare(whiteFile, whiteRank);
  const TFigureCode code = m_Board[black], pinner = m_Board[white];
  if (IsBishopOrQueenOf(WHITE, pinner)) {
    if (IsBishopOrQueenOf(BLACK, code) || !ShareDiagonal(black, white) || black == white) return false;
    if (code == BLACK_PAWN) {
      if (whiteRank == rank - 1) return false;
      if (rank > 0 && m_Board[black - 8] != EMPTY && !HasBlackPawnCapture(*this, black)) return false;
    }
    return IsBlackKingBehind(*this, black, white);
  }
  if (pinner != WHITE_ROOK || IsRookOrQueenOf(BLACK, code)) return false;
  if (rank == whiteRank && file != whiteFile) {
    if (code == BLACK_PAWN && !HasBlackPawnCapture(*this, black) && rank > 0 && m_Board[black - 8] != EMPTY) return false;
    return IsBlackKingBehind(*this, black, white);
  }
  if (file == whiteFile && rank != whiteRank) {
    if (code == BLACK_PAWN && !HasBlackPawnCapture(*this, black)) return false;
    return IsBlackKingBehind(*this, black, white);
  }
  return false;
}

bool TChessboard::StepWhiteKingAwayFromSquare(int file, int rank) { return StepWhiteKingFrom(file, rank, true); }
bool TChessboard::StepWhiteKingOffSquare(int file, int rank) { return StepWhiteKingFrom(file, rank, false); }

// The white king steps to a neighbour Black does not attack (for the Away
// form, two steps or more from the square): at once where Black is then left
// without a safe figure move, else to the first such neighbour.
bool TChessboard::StepWhiteKingFrom(int file, int rank, bool bAway) {
  const int square = MakeSquare(file, rank), king = m_WhiteKing.Square();
  if (bAway ? SquareDistance(king, square) >= 2 : king != square) return true;
  const uint8_t checker = m_BlackKingChecker;
  TSquare first = NO_SQUARE;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = m_WhiteKing.m_File + df, r = m_WhiteKing.m_Rank + dr;
      const int next = MakeSquare(f, r);
      if (!IsOnBoard(f, r) || (df == 0 && dr == 0) || m_Board[next] != EMPTY || next == square ||
          (bAway && SquareDistance(next, square) < 2))
        continue;
      bool bAttacked;
      {
        TLiftedFigure lifted(*this, TSquare(m_WhiteKing.Square()));
        bAttacked = IsSquareAttackedByBlack(f, r);
      }
      if (bAttacked) continue;
      MoveWhiteKingTo(next);
      m_BlackKingChecker = FindWhiteCheckersOfSquare(m_BlackKing.m_File, m_BlackKing.m_Rank, nullptr, nullptr);
      if (!HasBlackFigureSafeMove(ALL_FIGURES)) return true;
      if (first == NO_SQUARE) first = TSquare(next);
      MoveWhiteKingTo(king);
      m_BlackKingChecker = checker;
    }
  if (first == NO_SQUARE) return false;
  MoveWhiteKingTo(first);
  return true;
}

void TChessboard::MoveWhiteKingTo(int square) {
  SetSquare(m_WhiteKing.Square(), EMPTY);
  SetSquare(square, WHITE_KING);
  m_WhiteKing = {int8_t(FileOf(square)), int8_t(RankOf(square))};
}

bool TChessboard::FindWhiteCaptureWithQuickMate() {
  TMove captures[MAX_SIDE_MOVES];
  for (int square = 0; square < 64; ++square) {
    if (!IsWhite(m_Board[square])) continue;
    const uint8_t count = GenerateWhiteFigureCaptures(square, captures);
    for (uint8_t i = 0; i < count; ++i) {
      TChessboard& child = CopyToChildSlot(*this);
      if (child.MakeWhiteMove(captures[i]) != MM_MADE || !IsCaptureBeyondBlackRecapture(child)) continue;
      if (AreBlackRepliesMatedShortly(child)) {
        m_pSearchData->m_FoundMove = captures[i];
        return true;
      }
    }
  }
  return false;
}

namespace {

// After White's capture on the last move's target: Black can neither take
// the capturing figure back (king, unpinned figure, en passant of a pawn that
// just stepped two) nor, with a check from elsewhere, step to that square.
bool IsCaptureBeyondBlackRecapture(TChessboard& position) {
  const int target = position.m_LastMove.m_To, file = FileOf(target), rank = RankOf(target);
  const bool bKingNear = SquareDistance(target, position.m_BlackKing.Square()) == 1;
  const auto kingTakesBack = [&] {
    TLiftedFigure lifted(position, TSquare(position.m_BlackKing.Square()));
    return !position.IsSquareAttackedByWhiteByRays(file, rank);
  };
  if (position.m_BlackKingChecker != CHECKER_NONE && position.m_BlackKingChecker != target)
    return !(bKingNear && kingTakesBack());
  if (bKingNear && kingTakesBack()) return false;
  uint8_t attacker;
  if (position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker)) return false;
  if (position.m_Board[target] != WHITE_PAWN || position.m_LastMove.m_From != target - 16 || (position.m_nMoves & 1))
    return true;
  for (int side : {-1, +1}) {
    if (!IsOnBoard(file + side, rank) || position.m_Board[target + side] != BLACK_PAWN) continue;
    const TMove enPassant{TSquare(target + side), TSquare(target - 8), 0, 0};
    if (!position.IsBlackEnPassantIllegal(enPassant)) return false;
  }
  return true;
}

// Black to move: some reply is legal and every one is mated by the shortcut
// search, or Black is checkmated; a stalemate is no win.
bool AreBlackRepliesMatedShortly(TChessboard& position) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  bool bPlayed = false;
  for (auto [reply, move, made] : PlayedBlackReplies(position, count, replies)) {
    if (made != MM_MADE || !reply.FindMateWithShortcutBelow7Plies()) return false;
    bPlayed = true;
  }
  return bPlayed || position.m_BlackKingChecker != CHECKER_NONE;
}

}  // namespace
