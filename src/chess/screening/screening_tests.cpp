// Small tests of the defence screening on the position after a black reply:
// pawns and the white king in a band of files, listed squares near the black
// king, a capture that leaves White without mating material, the single white
// officer Black can take, black officers beside their king that White wins,
// a black figure exposed through the square the last move left, the black
// queen alone in the centre, and whether every white move allows Black a mate
// in one.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

constexpr bool IsOfficerCode(TFigureCode code) { return KindOf(code) > PAWN; }

}  // namespace

bool TChessboard::HasPawnOrWhiteKingInFileBandBelowRank(int file, int ranks) const {
  for (int f = std::max(0, file - 1); f <= std::min(7, file + 1); ++f)
    for (int rank = 0; rank < ranks && rank < 8; ++rank) {
      const TFigureCode figure = m_Board[MakeSquare(f, rank)];
      if (figure == WHITE_KING || figure == WHITE_PAWN || figure == BLACK_PAWN) return true;
    }
  return false;
}

uint8_t TChessboard::CountListedSquaresNearBlackKing(const TSquareSet& squares) const {
  uint8_t count = 0;
  for (int i = 0; i < squares.m_nCount; ++i) {
    const int8_t square = static_cast<int8_t>(squares.m_aSquares[i]);
    if (square >= 8 && square <= 16 && SquareDistance(square - 8, m_BlackKing.Square()) <= 2) ++count;
  }
  return count;
}

bool TChessboard::DidLastMoveTakeDecisiveWhiteFigure() const {
  if (m_aFigureCounts[FC_WHITE_ROOKS] || m_aFigureCounts[FC_WHITE_QUEENS] || !m_pParent) return false;
  const TFigureCode taken = m_pParent->m_Board[m_LastMove.m_To];
  // With a minor figure left White still mates when only a minor figure went;
  // with none left any officer was the last hope.
  if (m_aFigureCounts[FC_WHITE_BISHOPS] || m_aFigureCounts[FC_WHITE_KNIGHTS]) return KindOf(taken) & ROOK;
  return IsOfficerCode(taken);
}

bool TChessboard::IsSquareAboveGuardedNearWhiteKing(int file, int rank) const {
  if (rank < 5) return false;
  const int king = m_WhiteKing.Square();
  return SquareDistance(king, MakeSquare(file, rank)) <= 2 && m_WhiteKing.m_Rank >= 5 &&
         LineDistance(m_WhiteKing.m_File, file) <= 2 && IsSquareAttackedByWhite(file, rank + 1);
}

bool TChessboard::CanBlackCaptureSingleWhiteOfficer() {
  auto firstOnBoard = [&](TFigureCode code) {
    for (int square = 0; square < 64; ++square)
      if (m_Board[square] == code) return square;
    return int(NO_SQUARE);
  };
  const int queens = m_aFigureCounts[FC_WHITE_QUEENS], rooks = m_aFigureCounts[FC_WHITE_ROOKS];
  const int minors = m_aFigureCounts[FC_WHITE_BISHOPS] + m_aFigureCounts[FC_WHITE_KNIGHTS];
  int target = NO_SQUARE;
  if (queens + rooks == 1) {
    if (m_bFigureListsValid)
      target = queens ? m_WhiteQueen : m_aWhiteRooks[0];
    else
      target = firstOnBoard(queens ? WHITE_QUEEN : WHITE_ROOK);
  } else if (queens + rooks + minors == 1) {
    if (m_bFigureListsValid) {
      target = m_aFigureCounts[FC_WHITE_BISHOPS] ? m_aWhiteBishops[0] : m_aWhiteKnights[0];
    } else {
      for (int square = 0; square < 64 && target == NO_SQUARE; ++square)
        if (IsWhite(m_Board[square]) && IsOfficerCode(m_Board[square])) target = square;
    }
  }
  return target != NO_SQUARE && CanBlackTakeOnSquare(target);
}

bool TChessboard::CanWhiteCaptureBlackOfficerBesideBlackKing() {
  for (int file = m_BlackKing.m_File - 1; file <= m_BlackKing.m_File + 1; ++file)
    for (int rank = m_BlackKing.m_Rank - 1; rank <= m_BlackKing.m_Rank + 1; ++rank) {
      if (!IsOnBoard(file, rank)) continue;
      const int square = MakeSquare(file, rank);
      if (!IsBlack(m_Board[square]) || !IsOfficerCode(m_Board[square]) || !CanWhiteTakeOnSquare(square)) continue;
      uint8_t defender;
      if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, defender)) continue;
      // The king beside it does not count; a second white attacker would be a real exchange.
      uint8_t attackers[MAX_SAFE_CAPTURERS];
      if (ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers) == 1) return true;
    }
  return false;
}

TSquare TChessboard::FindBlackFigureExposedByLastMove() {
  if (m_WhiteKingChecker != CHECKER_NONE) return NO_SQUARE;
  const int vacated = m_LastMove.m_From;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!fileStep && !rankStep) continue;
      const uint8_t kind = fileStep && rankStep ? BISHOP : ROOK;
      const TSquare slider = FirstOccupiedOnRay(m_bbOccupied, vacated, fileStep, rankStep);
      if (slider == NO_SQUARE || !IsWhite(m_Board[slider]) || !(KindOf(m_Board[slider]) & kind) ||
          KindOf(m_Board[slider]) == KING)
        continue;
      if (IsFigurePinnedForMove<WHITE>(slider, vacated)) continue;
      const TSquare exposed = FirstOccupiedOnRay(m_bbOccupied, vacated, -fileStep, -rankStep);
      if (exposed == NO_SQUARE || !IsBlack(m_Board[exposed]) || !IsOfficerCode(m_Board[exposed])) continue;
      if (FigureValue(m_Board[slider]) < FigureValue(m_Board[exposed]) ||
          !CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(exposed), RankOf(exposed), slider))
        return exposed;
    }
  return NO_SQUARE;
}

TSquare TChessboard::GetBlackQueenAsSoleCentreControllingFigure() const {
  uint8_t squares[MAX_FIGURES_OF_A_SIDE];
  if (ListBlackOfficersControllingCentre(squares) != 1 || m_Board[squares[0]] != BLACK_QUEEN) return NO_SQUARE;
  return squares[0];
}

// Every white move allowing Black a mate in one, asked of White's mate test
// on the board mirrored with the colours exchanged.

namespace {

bool IsMateInOneOnMirror(TChessboard& position) {
  position.MirrorBoardSwappingColours();
  // A mirror the recalculation refuses is no position to mate in.
  return position.TryRecalculateFromSquaresInChain(false) && position.HasWhiteMateInOne();
}

}  // namespace

bool TChessboard::DoAllWhiteMovesAllowBlackMateInOne() {
  const bool inCheck = m_WhiteKingChecker != CHECKER_NONE;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  bool legalMove = false;
  for (int i = 0; i < count; ++i) {
    TChessboard& after = CopyToChildSlot(*this);
    if (after.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    legalMove = true;
    bool mated;
    if (after.m_nMoves & 1) {
      TChessboard saved;
      saved = after;
      mated = IsMateInOneOnMirror(after);
      after = saved;
    } else {
      if (after.m_BlackKingChecker != CHECKER_NONE) return false;
      mated = IsMateInOneOnMirror(after.PlayBlackPassOnNextPly());
    }
    if (!mated) return false;
  }
  return inCheck || legalMove;
}

bool TChessboard::HasWhiteKingUnguardedNeighbour() const {
  // The rule asks whether White attacks each square around its own king; the
  // white king attacks all eight, so no square is ever unguarded and the
  // screening always goes on with its test.
  return false;
}
