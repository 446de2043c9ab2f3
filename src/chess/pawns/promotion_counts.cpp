// How far the white pawns are from promotion, and how far the black king is
// from stopping them. The defence screening and the pattern evaluator set
// these counts against the moves left, so a count errs toward too many moves
// rather than too few: a square Black holds costs the pawn a move, a black
// pawn in front of it two.

#include <algorithm>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "board/types.h"

namespace {

uint16_t CountWhitePawnMovesToPromotion(TChessboard& position, int pawn);
bool HasUsableWhitePawnCapture(TChessboard& position, int pawn);
bool DoesWhitePawnFirstMoveDiscoverCheck(TChessboard& position, int pawn);
uint16_t CountObstaclesOnPawnWay(TChessboard& position, int pawn, int way, bool discovers);
bool HasWhitePawnUnpinnedPromotionMove(TChessboard& position, int pawn);

constexpr uint16_t NO_PROMOTION = 0xFFFF;
constexpr int8_t NO_SINGLE_DEFENDER = -1;
// A square's distance to the nearest edge, by its file or rank.
constexpr uint8_t kEdgeDistance[8] = {0, 1, 2, 3, 3, 2, 1, 0};

// A black pawn on the file at a rank index from low to the seventh rank.
bool HasBlackPawnOnFileFrom(const TChessboard& position, int file, int low) {
  if (!IsOnBoard(file, 0)) return false;
  for (int rank = low; rank <= 6; ++rank)
    if (position.m_Board[MakeSquare(file, rank)] == BLACK_PAWN) return true;
  return false;
}

}  // namespace

uint16_t TChessboard::GetMinWhitePawnMovesToPromotion() {
  uint16_t best = NO_PROMOTION;
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 0) return best;
  for (int pawn = 8; pawn < 56; ++pawn)
    if (m_Board[pawn] == WHITE_PAWN) best = std::min(best, CountWhitePawnMovesToPromotion(*this, pawn));
  return best;
}

namespace {

// Steps of the promotion count of one white pawn.
uint16_t CountWhitePawnMovesToPromotion(TChessboard& position, int pawn) {
  const int file = FileOf(pawn), rank = RankOf(pawn), ahead = rank + 1;
  // The double step saves the pawn on its second rank one move.
  const uint16_t base = rank == 1 ? 5 : 7 - rank;
  if (HasUsableWhitePawnCapture(position, pawn)) return base;
  // A black pawn in front that no neighbouring black pawn can be traded for.
  const int blockFrom = std::min(ahead, 6);
  if (HasBlackPawnOnFileFrom(position, file, blockFrom) && !HasBlackPawnOnFileFrom(position, file - 1, blockFrom) &&
      !HasBlackPawnOnFileFrom(position, file + 1, blockFrom))
    return base + 2;
  const bool discovers = DoesWhitePawnFirstMoveDiscoverCheck(position, pawn);
  uint16_t fewest = 6;
  for (int way = file - 1; way <= file + 1; ++way) {
    if (!IsOnBoard(way, 0) || (way != file && !IsBlack(position.m_Board[MakeSquare(way, ahead)]))) continue;
    fewest = std::min(fewest, CountObstaclesOnPawnWay(position, pawn, way, discovers));
  }
  uint16_t count = base + fewest;
  if (count == 1 && (position.m_nMoves & 1) && !HasWhitePawnUnpinnedPromotionMove(position, pawn)) count = 2;
  return count;
}

bool HasUsableWhitePawnCapture(TChessboard& position, int pawn) {
  const int file = FileOf(pawn), rank = RankOf(pawn), ahead = rank + 1;
  for (int side : {-1, +1}) {
    const int way = file + side;
    if (!IsOnBoard(way, 0)) continue;
    const int target = MakeSquare(way, ahead);
    if (!IsBlack(position.m_Board[target])) continue;
    // Beyond the capture the new file must be free up to the eighth rank.
    bool open = true;
    for (int beyond = ahead + 1; beyond <= 7 && rank != 6; ++beyond)
      open = open && position.m_Board[MakeSquare(way, beyond)] == EMPTY;
    if (!open || position.IsFigurePinnedForMove<WHITE>(pawn, target)) continue;
    if (!position.CanBlackTakeOnSquare(target)) return true;
  }
  return false;
}

bool DoesWhitePawnFirstMoveDiscoverCheck(TChessboard& position, int pawn) {
  const int file = FileOf(pawn);
  if (position.m_Board[pawn + 8] == EMPTY &&
      position.DoesWhiteMoveDiscoverCheck(TMove{TSquare(pawn), TSquare(pawn + 8), 0, 0}))
    return true;
  for (int side : {-1, +1}) {
    const int target = pawn + 8 + side;
    if (IsOnBoard(file + side, 0) && IsBlack(position.m_Board[target]) &&
        position.DoesWhiteMoveDiscoverCheck(TMove{TSquare(pawn), TSquare(target), 0, 0}))
      return true;
  }
  return false;
}

// The squares of the pawn's way on the file that White blocks or Black holds:
// the first step (Black taking there with the pawn lifted, unless the step
// uncovers a check) and every square beyond it. A lone defender of the first
// square is counted there only once.
uint16_t CountObstaclesOnPawnWay(TChessboard& position, int pawn, int way, bool discovers) {
  const int rank = RankOf(pawn), ahead = rank + 1;
  uint16_t count = way == FileOf(pawn) && position.m_Board[pawn + 8] != EMPTY ? 1 : 0;
  int8_t defender = NO_SINGLE_DEFENDER;
  if (!discovers && position.CanBlackCaptureOnSquareAfterLiftingFigure(way, ahead, pawn)) {
    ++count;
    defender = position.GetSingleBlackDefenderOfSquareWithFigureLifted(way, ahead, pawn);
  }
  const bool sameDefender =
      defender != NO_SINGLE_DEFENDER && position.GetSingleBlackDefenderOfSquare(way, ahead) == defender;
  for (int beyond = rank + 2; beyond <= 7; ++beyond) {
    if (IsWhite(position.m_Board[MakeSquare(way, beyond)])) ++count;
    else if (!sameDefender && position.CanBlackTakeOnSquare(MakeSquare(way, beyond))) ++count;
  }
  return count;
}

bool HasWhitePawnUnpinnedPromotionMove(TChessboard& position, int pawn) {
  const int file = FileOf(pawn);
  if (position.m_Board[pawn + 8] == EMPTY && !position.IsFigurePinnedForMove<WHITE>(pawn, pawn + 8)) return true;
  if (file > 0 && IsBlack(position.m_Board[pawn + 7]) && !position.IsFigurePinnedForMove<WHITE>(pawn, pawn + 7))
    return true;
  return file < 7 && IsBlack(position.m_Board[pawn + 9]) && !position.IsFigurePinnedForMove<WHITE>(pawn, pawn + 9);
}

}  // namespace

int8_t TChessboard::GetSingleBlackDefenderOfSquare(int file, int rank) {
  uint8_t defenders[MAX_FIGURES_OF_A_SIDE + 1];
  uint8_t count = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, defenders);
  if (CanBlackKingTakeOn(MakeSquare(file, rank))) defenders[count++] = static_cast<uint8_t>(m_BlackKing.Square());
  return count == 1 ? static_cast<int8_t>(defenders[0] & 63) : NO_SINGLE_DEFENDER;
}

int8_t TChessboard::GetSingleBlackDefenderOfSquareWithFigureLifted(int file, int rank, int square) {
  if (m_Board[square] == EMPTY) return GetSingleBlackDefenderOfSquare(file, rank);
  TLiftedFigure lifted(*this, static_cast<TSquare>(square));
  return GetSingleBlackDefenderOfSquare(file, rank);
}

uint8_t TChessboard::GetMinWhitePawnRunBeforeBlackKing() const {
  uint8_t best = NO_SQUARE;
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  for (int pawn = 8; pawn < 56; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    const int file = FileOf(pawn), rank = RankOf(pawn);
    int run;
    if (std::abs(file - kingFile) > 2 || rank > kingRank)
      run = 7 - rank;
    else if (kingRank - rank <= 2)
      run = 0;
    else if (rank == 1 && kingRank > 4)
      run = kingRank - 4;
    else
      run = kingRank - rank - 2;
    best = std::min<uint8_t>(best, static_cast<uint8_t>(run));
  }
  return best;
}

uint8_t TChessboard::GetDistanceToEdgeOrWhitePawn(int square) const {
  const int file = FileOf(square), rank = RankOf(square);
  int best = std::min(kEdgeDistance[file], kEdgeDistance[rank]);
  for (int pawn = 8; pawn < 56; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    // The king distance to the nearest of the three squares in front of the pawn.
    const int bandFile = std::clamp(file, FileOf(pawn) - 1, FileOf(pawn) + 1);
    best = std::min(best, SquareDistance(file, rank, bandFile, RankOf(pawn) + 1));
  }
  return static_cast<uint8_t>(best);
}

uint8_t TChessboard::GetBlackKingDistanceToPawnPath(int file, int rank) const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  if (kingRank < rank) return static_cast<uint8_t>((rank - kingRank) * 12);
  if (kingFile == file) return kingRank == rank ? 255 : 0;
  const int files = std::abs(kingFile - file);
  if (kingRank > 5 && files == 1) return 0;
  return static_cast<uint8_t>(files + std::max(files, 7 - kingRank));
}
