// Pawn races around the promotion: whether a white pawn promotes before
// Black's figures or king can stop it, whether a white pawn's move checks so
// that Black cannot answer by taking, and whether a black pawn can still come
// down to a square. The heuristic selection, node analysis and the shallow
// tests ask them; a lifted pawn is always put back.

#include <algorithm>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

bool CanSeventhRankPawnStepUp(TChessboard& position, int square);
bool HasBlackPawnOffBishopColourAhead(const TChessboard& position, int square);

// The squares of the files beside and on `file` from rank `fromRank` up to
// the seventh rank; empty when fromRank is past it.
TBitboard SquaresUpToSeventh(int file, int fromRank, int fileSpread) {
  TBitboard squares = 0;
  for (int f = std::max(0, file - fileSpread); f <= std::min(7, file + fileSpread); ++f) squares |= FileSquares(f);
  TBitboard ranks = 0;
  for (int rank = std::max(fromRank, 0); rank <= 6; ++rank) ranks |= RankSquares(rank);
  return squares & ranks;
}

int CountOfficers(const uint8_t* counts, uint8_t colour) {
  return counts[CountIndex(colour, FC_WHITE_QUEENS)] + counts[CountIndex(colour, FC_WHITE_ROOKS)] +
         counts[CountIndex(colour, FC_WHITE_BISHOPS)] + counts[CountIndex(colour, FC_WHITE_KNIGHTS)];
}

}  // namespace

bool TChessboard::IsWhitePawnNotPassed(int file, int rank) const {
  return SquaresUpToSeventh(file, rank + 1, 1) & FiguresWithBits(BLACK, PAWN);
}

uint8_t TChessboard::CountBlackPawnsStoppingWhitePawn(int file, int rank) const {
  const TBitboard blackPawns = FiguresWithBits(BLACK, PAWN);
  const TBitboard ahead = SquaresUpToSeventh(file, rank + 1, 0);
  const TBitboard beside = SquaresUpToSeventh(file, rank + 2, 1) & ~FileSquares(file);
  return uint8_t(CountSquares(blackPawns & (ahead | beside)));
}

bool TChessboard::CanWhitePawnPromoteInTime(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  if (rank == 6 && CanSeventhRankPawnStepUp(*this, square)) return true;
  const int whiteMovesLeft = (m_nMoves + 1) / 2;
  const int stepsLeft = 7 - rank;
  const bool blackKingAhead = m_BlackKing.m_Rank > rank && std::abs(m_BlackKing.m_File - file) <= 1;
  const uint8_t* counts = m_aFigureCounts;
  const int freeBlackOfficers = CountFreeBlackOfficers();
  const bool passed = !IsWhitePawnNotPassed(file, rank);
  // Only the black king can still catch a passed pawn: the rule of the square.
  if (!freeBlackOfficers && passed) {
    if (m_BlackKing.m_Rank < rank) {
      if (whiteMovesLeft >= stepsLeft) return true;
    } else if (CountOfficers(counts, WHITE) &&
               SquareDistance(m_WhiteKing.Square(), square) < ((m_nMoves + 1) & ~1) / 3) {
      const int allowance = blackKingAhead ? (m_nMoves + 1) / 4 : (m_nMoves + 1) / 2;
      if (stepsLeft <= allowance) return true;
    }
  }
  // Against a lone knight at most: the pawn must be far enough up for the moves left.
  if (counts[FC_BLACK_QUEENS] || counts[FC_BLACK_ROOKS] || counts[FC_BLACK_BISHOPS] || counts[FC_BLACK_KNIGHTS] > 1)
    return false;
  const int k = std::max(0, 7 - std::min(whiteMovesLeft, 127) / 2);
  if (rank < k + blackKingAhead) return false;
  if (passed) return true;
  if (CountOfficers(counts, WHITE) < 2 || CountOfficers(counts, BLACK) || rank < k + 2) return false;
  if (file >= 2 && file <= 5 && CountBlackPawnsStoppingWhitePawn(file, rank) <= 1) return true;
  const int queensRooksKnights = counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] + counts[FC_WHITE_KNIGHTS];
  if (queensRooksKnights >= 2) return true;
  if (queensRooksKnights != 1 || !counts[FC_WHITE_BISHOPS]) return false;
  if (counts[FC_WHITE_BISHOPS] >= 2 && HasWhiteBishopsOfBothColours()) return true;
  return !HasBlackPawnOffBishopColourAhead(*this, square);
}

// Black's officers less those the SH_DONTLETFIGUREUNBLOCK list keeps blocked;
// without that heuristic no figure counts as blocked.
int TChessboard::CountFreeBlackOfficers() {
  const uint8_t* counts = m_aFigureCounts;
  if (!(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return CountOfficers(counts, BLACK);
  auto free = [](uint8_t count, uint8_t blocked) { return count > blocked ? count - blocked : 0; };
  return free(counts[FC_BLACK_QUEENS], CountBlockedListedBlackQueens()) +
         free(counts[FC_BLACK_ROOKS], CountBlockedListedBlackRooks()) +
         free(counts[FC_BLACK_BISHOPS], CountBlockedListedBlackBishops()) +
         free(counts[FC_BLACK_KNIGHTS], CountBlockedListedBlackKnights());
}

namespace {

// Steps of the pawn races.
// A seventh-rank pawn promotes at once: straight onto a free square, or by
// taking a black figure on a square Black does not hold.
bool CanSeventhRankPawnStepUp(TChessboard& position, int square) {
  const int ahead = square + 8;
  if (position.m_Board[ahead] == EMPTY && !position.IsSquareAttackedByBlack(FileOf(ahead), RankOf(ahead))) return true;
  for (const int target : {ahead - 1, ahead + 1})
    if (FileDistance(target, ahead) == 1 && IsBlack(position.m_Board[target]) &&
        !position.IsSquareAttackedByBlack(FileOf(target), RankOf(target)))
      return true;
  return false;
}

// The lone bishop helps the pawn through only when every black pawn in its
// way, from the pawn's rank up, stands on the bishop's colour.
bool HasBlackPawnOffBishopColourAhead(const TChessboard& position, int square) {
  const TBitboard bishops = position.FiguresWithBits(WHITE, BISHOP) & ~position.FiguresWithBits(WHITE, ROOK);
  const int bishop = position.m_bFigureListsValid ? position.m_aWhiteBishops[0] : LowestSquare(bishops);
  const int file = FileOf(square);
  for (int pawn = 8 * RankOf(square); pawn < 64; ++pawn)
    if (position.m_Board[pawn] == BLACK_PAWN && std::abs(FileOf(pawn) - file) <= 1)
      return SquareColour(pawn) != SquareColour(bishop);
  return false;
}

template <bool bExamineWhiteCheck>
bool IsWhitePawnMoveCheckingUnanswerablyVariant(TChessboard& position, int fromFile, int fromRank, int toFile,
                                                int toRank) {
  const int from = MakeSquare(fromFile, fromRank), to = MakeSquare(toFile, toRank);
  const int blackKing = position.m_BlackKing.Square();
  if constexpr (bExamineWhiteCheck) {
    const int checker = position.m_WhiteKingChecker;
    // Against a check the pawn may only interpose, and only a checker pinned
    // to its own king leaves the new queen's check unanswered.
    if (checker != CHECKER_NONE && checker != to) {
      if (checker == CHECKER_DOUBLE || !IsSquareBetween(to, position.m_WhiteKing.Square(), checker)) return false;
      if (!ShareLine(checker, blackKing) || HasSquare(LineThrough(checker, blackKing), to) ||
          !position.WouldVacatingSquareExposeBlackKing(FileOf(checker), RankOf(checker)))
        return false;
    }
  }
  if (position.IsFigurePinnedForMove<WHITE>(from, to)) return false;
  const bool enPassant = fromFile != toFile && position.m_Board[to] == EMPTY;
  const bool uncovers = enPassant ? position.DoesWhiteMoveDiscoverCheck(TMove{TSquare(from), TSquare(to), 0, 0})
                                  : !HasSquare(LineThrough(from, blackKing), to) &&
                                        position.FindLineFigureBehind(WHITE, from, blackKing) != NO_SQUARE;
  TLiftedFigure lifted(position, TSquare(from));
  if (!uncovers) {
    // The new queen checks directly, over free squares, where no black figure can take her.
    uint8_t taker;
    if (!ShareLine(to, blackKing) || to == blackKing || !position.IsPathEmpty(to, blackKing) ||
        position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(toFile, toRank, taker))
      return false;
  }
  return SquareDistance(blackKing, to) > 1 || position.IsSquareAttackedByWhite(toFile, toRank);
}

}  // namespace

bool TChessboard::IsWhitePawnMoveCheckingUnanswerably(int fromFile, int fromRank, int toFile, int toRank) {
  return IsWhitePawnMoveCheckingUnanswerablyVariant<true>(*this, fromFile, fromRank, toFile, toRank);
}

bool TChessboard::IsWhitePawnMoveCheckingUnanswerably2(int fromFile, int fromRank, int toFile, int toRank) {
  return IsWhitePawnMoveCheckingUnanswerablyVariant<false>(*this, fromFile, fromRank, toFile, toRank);
}

bool TChessboard::CanBlackPawnReachSquareFrom(int targetFile, int targetRank, int pawnSquare) const {
  const int target = MakeSquare(targetFile, targetRank);
  if (pawnSquare == target) return true;
  const int file = FileOf(pawnSquare), rank = RankOf(pawnSquare);
  if (rank <= targetRank) return false;
  if (rank == targetRank + 1 && std::abs(file - targetFile) == 1) return true;  // it attacks the target
  const int below = pawnSquare - 8;
  if ((m_Board[below] == EMPTY || m_Board[below] == BLACK_PAWN) && CanBlackPawnReachSquareFrom(targetFile, targetRank, below))
    return true;
  if (file > 0 && IsWhite(m_Board[below - 1]) && CanBlackPawnReachSquareFrom(targetFile, targetRank, below - 1))
    return true;
  return file < 7 && IsWhite(m_Board[below + 1]) && CanBlackPawnReachSquareFrom(targetFile, targetRank, below + 1);
}
