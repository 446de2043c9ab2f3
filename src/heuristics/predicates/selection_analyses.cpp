// Two analyses the special-heuristics selection runs on a root position:
// whether a black bishop is sealed in a region of its own colour by pawn
// pairs locked against each other (then Black may as well pass, under
// SH_ONECOLORPLAYPOSSIBLE), and whether the forced-mate run gets a custom
// relaxation limit: a king held on the edge by few white figures, or a
// position where no white pawn decides and a white queen is stuck.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// The diagonal neighbours in the order the walk takes them.
constexpr int8_t kSealedWalkSteps[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};

bool IsEmptyOrOffBoard(const TFigureCode* squares, int file, int rank) {
  return !IsOnBoard(file, rank) || squares[MakeSquare(file, rank)] == EMPTY;
}

// An empty square of the region: nothing beside it on its rank or file, so
// no figure can step in or out past it.
bool IsQuietEmptySquare(const TFigureCode* squares, int file, int rank) {
  return IsEmptyOrOffBoard(squares, file - 1, rank) && IsEmptyOrOffBoard(squares, file + 1, rank) &&
         IsEmptyOrOffBoard(squares, file, rank - 1) && IsEmptyOrOffBoard(squares, file, rank + 1);
}

bool Holds(const TFigureCode* squares, int file, int rank, bool (*colour)(TFigureCode)) {
  return IsOnBoard(file, rank) && colour(squares[MakeSquare(file, rank)]);
}

// A black pawn locked by a white pawn below it stays locked when no white
// figure beside that white pawn could take it and no black figure beside it
// could be taken instead (only the left side on the h-file).
bool IsLockedPairSealed(const TFigureCode* squares, int file, int rank) {
  if (Holds(squares, file - 1, rank - 1, IsWhite) || Holds(squares, file - 1, rank, IsBlack)) return false;
  if (file == 7) return true;
  return !Holds(squares, file + 1, rank - 1, IsWhite) && !Holds(squares, file + 1, rank, IsBlack);
}

void ApplyCustomRelaxationLimit(TSearchData& data) {
  data.m_bFFMCycleTwice = 1;
  data.m_nFFMCustomRelaxCount = data.m_nFFMRelaxCount;
}

}  // namespace

bool TChessboard::CollectSealedDiagonalRegion(const TFigureCode* squares, int file, int rank, TSquare* path, int depth,
                                              TSquareSet& locked, TSquareList64& region) {
  const TSquare here = TSquare(MakeSquare(file, rank));
  path[depth] = here;
  region.AddUnique(here);
  for (const auto& step : kSealedWalkSteps) {
    const int x = file + step[0], y = rank + step[1];
    if (!IsOnBoard(x, y)) continue;
    const TSquare next = TSquare(MakeSquare(x, y));
    if (std::find(path, path + depth + 1, next) != path + depth + 1) continue;
    const TFigureCode code = squares[next];
    if (code == EMPTY) {
      if (!IsQuietEmptySquare(squares, x, y) ||
          !CollectSealedDiagonalRegion(squares, x, y, path, depth + 1, locked, region))
        return false;
    } else if (code == BLACK_PAWN && y > 0 && squares[MakeSquare(x, y - 1)] == WHITE_PAWN) {
      if (!IsLockedPairSealed(squares, x, y)) return false;
      locked.AddUnique(next);
    } else {
      return false;
    }
  }
  return true;
}

uint8_t TChessboard::ChooseCustomForcedMateRelaxation() {
  TSearchData& data = *m_pSearchData;
  const TSpecialHeuristics word = m_SpecialHeuristics;
  // Only a forced-mate run of its own, neither verified nor preliminary.
  if (!(word & SH_FINDFORCEDMATE) || data.m_chVerifyHeuristics == VERIFY_HEURISTICS_YES || data.m_bFFMPreliminary)
    return 0;
  const bool promotedFiguresHeld = word & (SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE);

  // A king held on the edge by few white figures near it; against a heavy
  // black army with pawns close to queening the run may relax further.
  if ((word & SH_KEEPKINGONTHEEDGE) && BlackKingEdgeDistance() == 0 && CountWhiteOfficers(*this) <= 2 &&
      KingDistance(*this) <= 3) {
    ApplyCustomRelaxationLimit(data);
    if (data.m_nFFMCustomRelaxCount < 3 && promotedFiguresHeld && data.m_shBlackMaterial >= 25 &&
        CountBlackPawnsUpToRank(2) > 2)
      data.m_nFFMCustomRelaxCount = 3;
    return 1;
  }

  if (!(word & SH_DONTLETBLACKQUEENCHECKTWICE) || !promotedFiguresHeld || CountBlackPawnsOnSecondRank() <= 2) return 0;
  // A decisive white pawn needs no custom limit.
  if (HasDecisiveWhitePromotion()) return 0;
  // Nor a king with room, or a white queen that is free to act.
  if (CountBlackKingFlightSquaresFrom(m_BlackKing.m_File, m_BlackKing.m_Rank) >= 2) return 0;
  const TBitboard queens = FiguresWithBits(WHITE, QUEEN);
  if (CountSquares(queens) >= 2) return 0;
  if (queens) {
    const int queen = LowestSquare(queens);
    if (!IsSquareAttackedByBlackExceptKing(FileOf(queen), RankOf(queen)) || CanWhiteFigureMoveWithoutLoss(queen))
      return 0;
  }
  ApplyCustomRelaxationLimit(data);
  return 1;
}
