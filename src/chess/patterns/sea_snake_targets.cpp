// Target squares of the sea-snake analysis: where the black key figure's
// second square lies on its own lines, and where the white king should head
// when a black figure beside the black king hangs by a single guard.

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsLooseBesideBlackKing(const TChessboard& position, int file, int rank);
TSquare FindFreeSquareBeside(const TChessboard& position, int file, int rank);
TSquare FindKingSquareForCaptureOn(TChessboard& position, int square);

// The rook's lines left, down, up and right, then the bishop's diagonals.
constexpr int8_t ORTHOGONAL_LINES[4][2] = {{-1, 0}, {0, -1}, {0, +1}, {+1, 0}};
constexpr int8_t DIAGONAL_LINES[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};

// A square White does not hold (its attackers all on the given squares, or
// none at all), or one Black holds with more than the key figure.
bool IsKeySquareCandidate(const TChessboard& position, int square, int keySquare, const TSquareSet* pWhiteAllowed) {
  const int file = FileOf(square), rank = RankOf(square);
  bool bFree;
  if (pWhiteAllowed) {
    uint8_t attackers[32];
    const uint8_t count = position.ListWhiteAttackersOfSquare<NoKing, MarkPinned, NoXRay>(file, rank, attackers);
    bFree = true;
    for (uint8_t i = 0; i < count && bFree; ++i) bFree = pWhiteAllowed->Contains(TSquare(attackers[i] & 63));
  } else {
    uint8_t attacker;
    bFree = !position.FindWhiteAttackerOfSquare<NoKing, MarkPinned>(file, rank, attacker);
  }
  if (bFree) return true;
  uint8_t guards[32];
  const uint8_t count = position.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, guards);
  return count > 1 || (count == 1 && (guards[0] & 63) != keySquare);
}

}  // namespace

TSquare TChessboard::FindKeySquareOnFigureLines(int keySquare, const TSquareSet* pWhiteAllowed,
                                                const TSquareSet& passedOver) const {
  const TFigureCode figure = m_Board[keySquare];
  auto walk = [&](const int8_t(&lines)[4][2]) -> TSquare {
    for (const auto& line : lines) {
      int file = FileOf(keySquare) + line[0], rank = RankOf(keySquare) + line[1];
      for (; IsOnBoard(file, rank); file += line[0], rank += line[1]) {
        const int square = MakeSquare(file, rank);
        const TFigureCode standing = m_Board[square];
        if (IsBlack(standing)) break;
        if (passedOver.Contains(TSquare(square))) continue;
        // A square an unpinned white pawn covers is no answer, but the line goes on.
        if (!IsSquareAttackedByUnpinnedWhitePawn(file, rank) &&
            IsKeySquareCandidate(*this, square, keySquare, pWhiteAllowed))
          return TSquare(square);
        if (IsWhite(standing)) break;
      }
    }
    return NO_SQUARE;
  };
  if (figure & ROOK) {
    const TSquare found = walk(ORTHOGONAL_LINES);
    if (found != NO_SQUARE) return found;
  }
  if (figure & BISHOP) return walk(DIAGONAL_LINES);
  return NO_SQUARE;
}

TSquare TChessboard::FindTargetBesideLooseBlackFigure() {
  {
    TLiftedFigure whiteKing(*this, TSquare(m_WhiteKing.Square()));
    TLiftedFigure blackKing(*this, TSquare(m_BlackKing.Square()));
    if (CountBlackKingFlightSquares() != 0) return NO_SQUARE;
  }
  const int king = m_BlackKing.Square();
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = FileOf(king) + fileStep, rank = RankOf(king) + rankStep;
      if ((!fileStep && !rankStep) || !IsOnBoard(file, rank) || !IsBlack(m_Board[MakeSquare(file, rank)])) continue;
      if (!IsLooseBesideBlackKing(*this, file, rank)) continue;
      uint8_t attackers[32];
      if (ListWhiteAttackersOfSquare<NoKing, MarkPinned, XRay>(file, rank, attackers) != 1) continue;
      const TSquare target = FindFreeSquareBeside(*this, file, rank);
      if (target != NO_SQUARE) return target;
    }
  return NO_SQUARE;
}

namespace {

// The black figure is guarded by no black figure but the king, or only by a
// lone pawn that stands blocked, itself unguarded, with no white figure
// diagonally below it.
bool IsLooseBesideBlackKing(const TChessboard& position, int file, int rank) {
  uint8_t guard;
  if (!position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, guard)) return true;
  uint8_t guards[32];
  if (position.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, guards) != 1) return false;
  const int pawn = guard & 63;
  if (position.m_Board[pawn] != BLACK_PAWN || RankOf(pawn) == 0 || position.m_Board[pawn - 8] == EMPTY) return false;
  uint8_t pawnGuard;
  if (position.FindBlackAttackerOfSquare<NoKing, MarkPinned>(FileOf(pawn), RankOf(pawn), pawnGuard)) return false;
  const bool bWhiteLeftBelow = FileOf(pawn) > 0 && IsWhite(position.m_Board[pawn - 9]);
  const bool bWhiteRightBelow = FileOf(pawn) < 7 && IsWhite(position.m_Board[pawn - 7]);
  return !bWhiteLeftBelow && !bWhiteRightBelow;
}

// The first square next to (file, rank) without a white figure that Black
// does not attack.
TSquare FindFreeSquareBeside(const TChessboard& position, int file, int rank) {
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int f = file + fileStep, r = rank + rankStep;
      if ((!fileStep && !rankStep) || !IsOnBoard(f, r) || IsWhite(position.m_Board[MakeSquare(f, r)])) continue;
      if (!position.IsSquareAttackedByBlack(f, r)) return TSquare(MakeSquare(f, r));
    }
  return NO_SQUARE;
}

}  // namespace

TSquare TChessboard::FindTargetForKeyFigureCapture(const TSeaSnakeRecord& record) {
  const int a = record.m_nPendulumSquare, b = record.m_nPendulumOtherSquare;
  if (a == NO_SQUARE || b == NO_SQUARE) return NO_SQUARE;
  if (!CanWhiteTakeOnSquare(a) && !CanWhiteTakeOnSquare(b)) return NO_SQUARE;
  const int home = IsBlack(m_Board[a]) ? a : b;
  if (!IsBlack(m_Board[home])) return NO_SQUARE;
  // The key figure shuttles: White may catch it on either of its squares.
  for (const int square : {a, b}) {
    if (square != home && m_Board[square] != EMPTY) continue;
    TChessboardRestorer restorer(this);
    if (square != home) {
      const TFigureCode figure = m_Board[home];
      TakeFigureOff(TSquare(home));
      PutFigureOn(figure, TSquare(square));
    }
    const TSquare target = FindKingSquareForCaptureOn(*this, square);
    if (target != NO_SQUARE) return target;
  }
  return NO_SQUARE;
}

namespace {

// Steps of the sea-snake targets.
// The first white capture on the square with king squares that win gives the
// one of them nearest the white king.
TSquare FindKingSquareForCaptureOn(TChessboard& position, int square) {
  TMove captures[MAX_WHITE_MOVES_ONTO_SQUARE];
  const uint8_t count = position.GenerateWhiteCapturesOnSquare<TCaptureSource::Legal>(captures, square);
  TSquareList64 squares;
  for (uint8_t i = 0; i < count; ++i) {
    position.CollectKingSquaresForCapture(squares, captures[i]);
    if (squares.m_nCount) return NearestSquareInSet(squares, position.m_WhiteKing.Square());
  }
  return NO_SQUARE;
}

}  // namespace

void TChessboard::CollectKingSquaresForCapture(TSquareList64& squares, const TMove& capture) {
  squares.Clear();
  // The king itself cannot take while it is being placed elsewhere.
  if (capture.m_From == m_WhiteKing.Square()) return;
  if (m_nMoves & 1) {
    CollectKingSquaresOnWhiteMove(squares, capture);
    return;
  }
  if (m_BlackKingChecker != CHECKER_NONE) return;
  PlayBlackPassOnNextPly().CollectKingSquaresOnWhiteMove(squares, capture);
}

void TChessboard::CollectKingSquaresOnWhiteMove(TSquareList64& squares, const TMove& capture) {
  bool bCandidate[64];
  for (int square = 0; square < 64; ++square)
    bCandidate[square] = m_Board[square] == EMPTY && square != capture.m_To &&
                         !IsSquareBetween(square, capture.m_From, capture.m_To) &&
                         !IsSquareAttackedByBlack(FileOf(square), RankOf(square));
  TChessboardRestorer restorer(this);
  m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  m_HeurParams = ComputeHeurParams();
  for (int square = 0; square < 64; ++square) {
    if (!bCandidate[square]) continue;
    MoveWhiteKingTo(square);
    m_WhiteKingChecker = CHECKER_NONE;  // Black attacks none of the squares tried
    TMove move = capture;
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(move) == MM_MADE && child.IsEveryBlackReplyMatedWithinThreePlies())
      squares.AddUnique(TSquare(square));
  }
}
