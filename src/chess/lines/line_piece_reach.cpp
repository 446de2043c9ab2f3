// Lines seen from a square or a king without playing a move: the white line
// pieces whose line through an empty square wins a black figure, whether one
// white figure wins a black officer by taking it, whether a move checks by
// its promotion or by uncovering a line piece, which white line piece a move
// uncovers onto a square, and the black knight's checking jumps.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && (code & (BISHOP | ROOK | KNIGHT)); }

}  // namespace

// Winning a black figure by taking it.

bool TChessboard::CanWhiteWinBlackFigureAt(int target, int capturer) {
  const int file = FileOf(target), rank = RankOf(target);
  // In check from elsewhere only the king can take, and only an unguarded figure.
  if (m_WhiteKingChecker != CHECKER_NONE && m_WhiteKingChecker != target) {
    if (SquareDistance(target, m_WhiteKing.Square()) != 1) return false;
    TEmptiedSquare king(*this, m_WhiteKing.Square());
    return !IsSquareAttackedByBlack(file, rank);
  }
  if ((m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) && m_Board[capturer] != WHITE_ROOK) return false;
  if (g_abFigureValue[KindOf(m_Board[target])] > g_abFigureValue[KindOf(m_Board[capturer])]) return true;
  // A black line piece behind the capturer defends the target too.
  TEmptiedSquare lifted(*this, capturer);
  uint8_t defenders[32];
  return !ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, defenders) &&
         SquareDistance(target, m_BlackKing.Square()) >= 2;
}

uint8_t TChessboard::CollectWhiteLinePiecesReachingSquare(int square, TSquare* pTargets, TSquare* pPieces) {
  const int lineFigures =
      m_aFigureCounts[FC_WHITE_QUEENS] + m_aFigureCounts[FC_WHITE_ROOKS] + m_aFigureCounts[FC_WHITE_BISHOPS];
  if (!lineFigures || m_Board[square] != EMPTY) return 0;
  uint8_t count = 0;
  // The line from the piece through the empty square to its first figure.
  auto tryPiece = [&](int piece) {
    const int fileStep = Sign(FileOf(square) - FileOf(piece)), rankStep = Sign(RankOf(square) - RankOf(piece));
    const TSquare target = FirstFigureOnRay(FileOf(square), RankOf(square), fileStep, rankStep);
    if (target == NO_SQUARE || !IsBlack(m_Board[target]) || KindOf(m_Board[target]) == PAWN) return;
    if (!CanWhiteWinBlackFigureAt(target, piece)) return;
    pTargets[count] = target;
    pPieces[count++] = static_cast<TSquare>(piece);
  };
  if (m_bFigureListsValid) {
    auto isCandidate = [&](TSquare piece, bool diagonal) {
      if (piece >= 64) return false;
      const bool onLine = diagonal ? ShareDiagonal(piece, square)
                                   : (FileOf(piece) == FileOf(square) || RankOf(piece) == RankOf(square));
      return onLine && !IsFigurePinnedForMove<WHITE>(piece, square) && IsPathEmpty(piece, square);
    };
    const TSquare queen = m_aFigureCounts[FC_WHITE_QUEENS] ? m_WhiteQueen : NO_SQUARE;
    for (bool diagonal : {false, true}) {
      if (isCandidate(queen, diagonal)) tryPiece(queen);
      const TSquare* pieces = diagonal ? m_aWhiteBishops : m_aWhiteRooks;
      if (isCandidate(pieces[0], diagonal)) tryPiece(pieces[0]);
      if (pieces[1] != pieces[0] && isCandidate(pieces[1], diagonal)) tryPiece(pieces[1]);
    }
    return count;
  }
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!fileStep && !rankStep) continue;
      const TSquare piece = FirstFigureOnRay(FileOf(square), RankOf(square), fileStep, rankStep);
      if (piece == NO_SQUARE || !HasAllBits(m_Board[piece], WHITE | (fileStep && rankStep ? BISHOP : ROOK))) continue;
      if (!IsFigurePinnedForMove<WHITE>(piece, square)) tryPiece(piece);
    }
  return count;
}

bool TChessboard::CanWhiteFigureWinBlackOfficer(int square) {
  const TFigureCode figure = m_Board[square];
  const int file = FileOf(square), rank = RankOf(square);
  auto wins = [&](int target) { return IsBlackOfficer(m_Board[target]) && CanWhiteWinBlackFigureAt(target, square); };
  switch (figure) {
    case WHITE_KING: {
      TLiftedFigure lifted(*this, static_cast<TSquare>(square));
      for (TBitboard around = g_abbKingAttacks[square] & FiguresOf(BLACK); around;) {
        const int target = PopLowestSquare(around);
        if (IsBlackOfficer(m_Board[target]) && !IsSquareAttackedByBlack(FileOf(target), RankOf(target))) return true;
      }
      return false;
    }
    case WHITE_PAWN:
      // A pawn taking an officer always wins.
      for (int side : {-1, +1}) {
        if (!IsOnBoard(file + side, rank + 1)) continue;
        const int target = MakeSquare(file + side, rank + 1);
        if (IsBlackOfficer(m_Board[target]) && !IsFigurePinnedForMove<WHITE>(square, target)) return true;
      }
      return false;
    case WHITE_KNIGHT:
      for (TBitboard targets = g_abbKnightAttacks[square] & FiguresOf(BLACK); targets;) {
        const int target = PopLowestSquare(targets);
        if (IsBlackOfficer(m_Board[target]) && !IsFigurePinnedForMove<WHITE>(square, target) && wins(target))
          return true;
      }
      return false;
    case WHITE_BISHOP:
    case WHITE_ROOK:
    case WHITE_QUEEN:
      for (const auto& step : g_abQueenDirections) {
        const bool diagonal = step[0] && step[1];
        if (!(figure & (diagonal ? BISHOP : ROOK))) continue;
        const TSquare target = FirstFigureOnRay(file, rank, step[0], step[1]);
        if (target != NO_SQUARE && !IsFigurePinnedForMove<WHITE>(square, target) && wins(target)) return true;
      }
      return false;
    default:
      return false;
  }
}

// Checks by promotion or discovery, and uncovered lines.

template <uint8_t Side>
bool TChessboard::DoesMoveCheckByPromotionOrDiscoveryOf(const TMove& move) {
  const int from = move.m_From, to = move.m_To;
  // The promoted figure checks from its square, the one it left counted empty.
  if (move.PromotedKind() && DoesFigureCheckFrom<Side>(move.PromotedKind(), to, from)) return true;
  if (m_Board[from] == (Side | PAWN) && FileOf(from) != FileOf(to) && m_Board[to] == EMPTY)
    return Side == WHITE ? DoesWhiteEnPassantDiscoverCheck(move) : DoesBlackEnPassantDiscoverCheck(move);
  if constexpr (Side == BLACK) {
    if (!(m_aFigureCounts[FC_BLACK_QUEENS] + m_aFigureCounts[FC_BLACK_ROOKS] + m_aFigureCounts[FC_BLACK_BISHOPS]))
      return false;
  }
  return DoesLeavingSquareUncoverCheck<Side>(from, to);
}

bool TChessboard::DoesWhiteMoveCheckByPromotionOrDiscovery(const TMove& move) {
  return DoesMoveCheckByPromotionOrDiscoveryOf<WHITE>(move);
}
bool TChessboard::DoesBlackMoveCheckByPromotionOrDiscovery(const TMove& move) {
  return DoesMoveCheckByPromotionOrDiscoveryOf<BLACK>(move);
}

TSquare TChessboard::FindWhiteLineUncoveredByMoveOn(const TMove& move, int square) {
  const int from = move.m_From;
  if (m_Board[from] == WHITE_PAWN && FileOf(from) != FileOf(move.m_To) && m_Board[move.m_To] == EMPTY)
    return GetWhiteLineOpenedOntoSquareByEnPassant(move, square);
  if (from == square || !ShareLine(from, square) || !IsPathEmpty(from, square)) return NO_SQUARE;
  const int fileStep = Sign(FileOf(from) - FileOf(square)), rankStep = Sign(RankOf(from) - RankOf(square));
  return fileStep && rankStep ? FindWhiteBishopOrQueenOnRay(FileOf(from), RankOf(from), fileStep, rankStep)
                              : FindWhiteRookOrQueenOnRay(FileOf(from), RankOf(from), fileStep, rankStep);
}

uint8_t TChessboard::ListBlackKnightChecks(int file, int rank, TMove* pMoves) const {
  // A knight changes the colour of its square: from a square of the white
  // king's colour, or too far, no jump reaches a checking square.
  const int distance = LineDistance(file, m_WhiteKing.m_File) + LineDistance(rank, m_WhiteKing.m_Rank);
  if (distance % 2 || distance > 6) return 0;
  const int from = MakeSquare(file, rank), king = m_WhiteKing.Square();
  uint8_t count = 0;
  for (TBitboard targets = g_abbKnightAttacks[from] & g_abbKnightAttacks[king] & ~FiguresOf(BLACK); targets;)
    pMoves[count++] = TMove{static_cast<TSquare>(from), static_cast<TSquare>(PopLowestSquare(targets)), 0, 0};
  return count;
}
