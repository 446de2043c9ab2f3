// What holds a black line figure in the sea-snake pattern: the steps of a
// black bishop or rook that White punishes at once, the squares the figure
// can still use (a pendulum keeps exactly two), the white figures that make
// up the mating net behind a punishment, and the white rook that stops a
// black pawn on its promotion square.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

constexpr uint16_t ROOK_STOP_MATE_PLIES = 5;
// A rook on a short line keeps at most this many squares beside its own.
constexpr int SHORT_LINE_SQUARES = 2;

constexpr int8_t DIAGONAL_STEPS[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};

bool IsOnBoardSquare(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

}  // namespace

// Punished steps

bool TChessboard::IsBlackStepPunished(const TMove& step, TSeaSnakeWorkLists& lists) {
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().IsBlackStepPunished(step, lists);
  TChessboard& child = CopyToNextPly();
  TMove played = step;
  const uint8_t made = child.MakeBlackMove(played, false);
  if (made == MM_NOTMADE) return true;
  if (made != MM_MADE) return false;  // White can no longer win after it
  if (child.ClassifyRefutationOfBlackMove(step.m_To, lists) == NOT_REFUTED_BLACK_MOVE) return false;
  const TMove& refuting = m_pSearchData->m_LastMatingMove;
  if (child.m_Board[refuting.m_From] != WHITE_KING) return true;
  // The king taking the figure back wins nothing White needs; and a king
  // listed among the key figures is bound to its walk, so what it alone
  // punishes does not hold the figure.
  return refuting.m_To != step.m_To && !lists.m_KeyWhiteFigures.Contains(TSquare(child.m_WhiteKing.Square()));
}

namespace {

// The unpunished steps of the figure on the square along (df, dr) join the
// list; returns how many there are.
uint8_t CollectUnpunishedStepsAlongLine(TChessboard& position, int square, int df, int dr, TSquareSet& squares,
                                        TSeaSnakeWorkLists& lists) {
  uint8_t found = 0;
  for (int f = FileOf(square) + df, r = RankOf(square) + dr; IsOnBoardSquare(f, r); f += df, r += dr) {
    const int target = MakeSquare(f, r);
    if (IsBlack(position.m_Board[target])) break;
    const TMove step{TSquare(square), TSquare(target), 0, 0};
    if (!position.IsBlackStepPunished(step, lists)) {
      squares.AddUnique(TSquare(target));
      ++found;
    }
    if (position.m_Board[target] != EMPTY) break;
  }
  return found;
}

// From the square `to` the figure of `from` has a safe square off the line
// (df, dr) it came along: the two lines across it, walked with the figure
// standing on `to`. The white figures that close those lines go to guards.
bool HasSafeSideStepFrom(TChessboard& position, int from, int to, int df, int dr, TSquareSet& guards) {
  TTrialMove standing(position, TSquare(from), TSquare(to), 0);
  const int file = FileOf(to), rank = RankOf(to);
  for (const auto& [sf, sr] : {std::pair{-dr, df}, std::pair{dr, -df}})
    for (int f = file + sf, r = rank + sr; IsOnBoardSquare(f, r); f += sf, r += sr) {
      if (IsBlack(position.m_Board[MakeSquare(f, r)])) break;
      uint8_t singleGuard = 0;
      if (position.IsSquareSafeForBlackFigure(f, r, file, rank, singleGuard, guards)) return true;
      if (position.m_Board[MakeSquare(f, r)] != EMPTY) break;
    }
  return false;
}

}  // namespace

// The bishop

bool TChessboard::CollectBlackBishopPendulumSquares(int file, int rank, TSquareSet& squares,
                                                    TSeaSnakeWorkLists& lists) {
  const int bishop = MakeSquare(file, rank);
  squares.AddUnique(TSquare(bishop));
  bool bConfined = true;
  for (const auto& step : DIAGONAL_STEPS) {
    const uint8_t before = squares.m_nCount;
    if (CollectUnpunishedStepsAlongLine(*this, bishop, step[0], step[1], squares, lists) == 0) continue;
    // Confined: one step along the diagonal and no way on from there.
    for (uint8_t i = before; i < squares.m_nCount && bConfined; ++i) {
      const int usable = squares.m_aSquares[i];
      bConfined = SquareDistance(usable, bishop) == 1 &&
                  !HasSafeSideStepFrom(*this, bishop, usable, step[0], step[1], lists.m_RookWork);
    }
  }
  return bConfined;
}

// The rook

bool TChessboard::AreBlackRookNeighbourStepsPunished(int file, int rank, int df, int dr, TSquareSet& squares,
                                                     TSeaSnakeWorkLists& lists) {
  return CollectUnpunishedStepsAlongLine(*this, MakeSquare(file, rank), df, dr, squares, lists) == 0;
}

bool TChessboard::IsBlackRookConfinedToShortLine(int file, int rank, int df, int dr, const TSquareSet& squares,
                                                 TSeaSnakeWorkLists& lists) {
  const int rook = MakeSquare(file, rank);
  int onLine = 0;
  for (int f = file + df, r = rank + dr; IsOnBoardSquare(f, r); f += df, r += dr) {
    const int square = MakeSquare(f, r);
    if (!squares.Contains(TSquare(square))) continue;
    if (++onLine > SHORT_LINE_SQUARES || HasSafeSideStepFrom(*this, rook, square, df, dr, lists.m_RookWork))
      return false;
  }
  return true;
}

// The mating net

void TChessboard::AddMatingNetFigures(TSquareSet& keyWhite, const TMove& mate) {
  TChessboard& after = CopyToNextPly();
  TMove played = mate;
  if (after.MakeWhiteMove(played) != MM_MADE) return;
  // The mating figure is listed by the square it came from: the key figures
  // name squares of the position before the mate.
  auto squareBefore = [&](int square) { return TSquare(square == mate.m_To ? mate.m_From : square); };
  const int king = after.m_BlackKing.Square();
  TEmptiedSquare liftedKing(after, king);
  uint8_t covers[9][32];
  uint8_t counts[9];
  int squaresToCover = 0;
  auto coverOf = [&](int square) {
    uint8_t* pCovers = covers[squaresToCover];
    const uint8_t count =
        after.ListWhiteAttackersOfSquare<NoKing, MarkPinned, NoXRay>(FileOf(square), RankOf(square), pCovers);
    if (count > 0) counts[squaresToCover++] = count;
  };
  coverOf(king);
  for (const auto& step : g_abKingSteps) {
    const int f = FileOf(king) + step[0], r = RankOf(king) + step[1];
    if (IsOnBoardSquare(f, r) && !IsBlack(after.m_Board[MakeSquare(f, r)])) coverOf(MakeSquare(f, r));
  }
  // A square held by one figure makes that figure indispensable; a square
  // held by several that none of those covers already needs them together.
  for (int i = 0; i < squaresToCover; ++i)
    if (counts[i] == 1) keyWhite.AddUnique(squareBefore(covers[i][0] & 63));
  for (int i = 0; i < squaresToCover; ++i) {
    bool bCovered = false;
    for (uint8_t j = 0; j < counts[i] && !bCovered; ++j) bCovered = keyWhite.Contains(squareBefore(covers[i][j] & 63));
    if (!bCovered)
      for (uint8_t j = 0; j < counts[i]; ++j) keyWhite.AddUnique(squareBefore(covers[i][j] & 63));
  }
}

// The rook that stops a promotion

bool TChessboard::DoesWhiteRookStopPromotion(int rook, int promotion, TSquare pendulum) {
  if (!(m_nMoves & 1)) return PlayBlackPassOnNextPly().DoesWhiteRookStopPromotion(rook, promotion, pendulum);
  TChessboard& stopped = CopyToNextPly();
  TMove stop{TSquare(rook), TSquare(promotion), 0, 0};
  if (stopped.MakeWhiteMove(stop) != MM_MADE) return false;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(stopped, replies);
  for (uint8_t i = 0; i < count; ++i) {
    const TMove reply = replies[i];
    // The pawns and the pendulum are what the stop is about: their moves
    // are the ones the rook answers.
    if (stopped.m_Board[reply.m_From] == BLACK_PAWN || (reply.m_From == pendulum && !reply.IsPass())) continue;
    const bool bCapture = !reply.IsPass() && stopped.m_Board[reply.m_To] != EMPTY;
    TChessboard& answered = stopped.CopyToNextPly();
    TMove played = reply;
    const uint8_t made = answered.MakeBlackMove(played, false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE || bCapture) return false;
    TChessboard& probe = answered.m_nMoves > ROOK_STOP_MATE_PLIES ? CopyWithPliesCapped(answered, ROOK_STOP_MATE_PLIES)
                                                                  : answered;
    if (!probe.HasMateWithinFivePlies()) return false;
  }
  return true;
}
