// Where the sea-snake key figure stands, and Black's remaining play while
// White keeps the sea-snake bind: every black move but the key figure's
// quiet shuttle must lose at once, and black pawns matter only while they can
// still move or threaten a white officer. The key figure is the one of the
// thread's key-figure record under SH_SEASNAKE, else the one on the caller's
// square pair.

#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

constexpr bool IsWhiteOfficer(TFigureCode code) { return IsWhite(code) && KindOf(code) >= BISHOP; }

bool HoldsWhiteOfficer(const TChessboard& position, int file, int rank) {
  return IsOnBoard(file, rank) && IsWhiteOfficer(position.m_Board[MakeSquare(file, rank)]);
}

}  // namespace

TSquare TChessboard::FindKeyFigureSquare(const TSeaSnakeRecord& record) const {
  const TFigureCode key = record.m_nPendulumFigure;
  if (record.m_bWideBishopRegion) {
    for (int i = 0; i < record.m_BishopRegion.m_nCount; ++i)
      if (m_Board[record.m_BishopRegion.m_aSquares[i]] == key) return record.m_BishopRegion.m_aSquares[i];
    return NO_SQUARE;
  }
  return FindLineFigurePlacedBesideKeySquares(record.m_nPendulumSquare, record.m_nPendulumOtherSquare, key);
}

// The figure stands beside one key square, placed to reach the other: a
// diagonal step beside it on the other square's file or rank, or a straight
// step beside it off both. Square B's neighbours come first.
TSquare TChessboard::FindLineFigurePlacedBesideKeySquares(TSquare a, TSquare b, TFigureCode figure) const {
  const auto matches = [&](TFigureCode code) { return figure == BLACK ? IsBlack(code) : code == figure; };
  auto findAround = [&](TSquare centre, TSquare reference) -> TSquare {
    if (centre >= 64 || reference >= 64) return NO_SQUARE;
    for (int fileStep = -1; fileStep <= 1; ++fileStep)
      for (int rankStep = -1; rankStep <= 1; ++rankStep) {
        const int file = FileOf(centre) + fileStep, rank = RankOf(centre) + rankStep;
        if ((!fileStep && !rankStep) || !IsOnBoard(file, rank)) continue;
        const int square = MakeSquare(file, rank);
        const TFigureCode code = m_Board[square];
        if (!matches(code)) continue;
        const bool sharesLine = file == FileOf(reference) || rank == RankOf(reference);
        const bool diagonal = fileStep && rankStep;
        if ((code & BISHOP) && diagonal && sharesLine) return static_cast<TSquare>(square);
        if ((code & ROOK) && !diagonal && !sharesLine) return static_cast<TSquare>(square);
      }
    return NO_SQUARE;
  };
  const TSquare aroundB = findAround(b, a);
  return aroundB != NO_SQUARE ? aroundB : findAround(a, b);
}

TSquare TChessboard::FindSeaSnakeKeySquare(const TSeaSnakeRecord& record) const {
  if (record.m_nPendulumSquare >= 64) return NO_SQUARE;
  if (m_Board[record.m_nPendulumSquare] == record.m_nPendulumFigure) return record.m_nPendulumSquare;
  if (record.m_nPendulumOtherSquare < 64 && m_Board[record.m_nPendulumOtherSquare] == record.m_nPendulumFigure) return record.m_nPendulumOtherSquare;
  return FindKeyFigureSquare(record);
}

bool TChessboard::DoAllBlackMovesExceptKeyFigureAllowQuickMate(const TSquare* pSquarePair) {
  TSquare key = NO_SQUARE;
  if (m_SpecialHeuristics & SH_SEASNAKE) {
    key = FindSeaSnakeKeySquare(m_pSearchData->m_SeaSnakeRecord);
  } else if (pSquarePair) {
    key = pSquarePair[0] < 64 && IsBlack(m_Board[pSquarePair[0]]) ? pSquarePair[0] : pSquarePair[1];
  }
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    const TMove move = moves[i];
    if (move.m_From == key && m_Board[move.m_To] == EMPTY) continue;
    TChessboard& child = CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return false;
    const bool bQuietPawnMove = m_Board[move.m_From] == BLACK_PAWN && m_Board[move.m_To] == EMPTY &&
                                !move.PromotedKind() && FileOf(move.m_From) == FileOf(move.m_To);
    if (bQuietPawnMove) {
      // A pawn running against a white figure on its file is harmless unless
      // it threatens a white officer on the way.
      bool bWhiteBelow = false;
      for (int square = move.m_To - 8; square >= 0 && !bWhiteBelow; square -= 8) bWhiteBelow = IsWhite(m_Board[square]);
      if (bWhiteBelow && !child.DoesLastBlackPawnMoveThreatenWhiteOfficer()) continue;
    }
    if (!child.HasMateWithinThreePliesCapped()) return false;
  }
  return true;
}

bool TChessboard::DoesLastBlackPawnMoveThreatenWhiteOfficer() {
  const int pawn = m_LastMove.m_To, file = FileOf(pawn), rank = RankOf(pawn);
  if (m_Board[pawn] != BLACK_PAWN) return false;
  if (HoldsWhiteOfficer(*this, file - 1, rank - 1) || HoldsWhiteOfficer(*this, file + 1, rank - 1)) return true;
  const int front = pawn - 8;
  if (rank <= 1 || m_Board[front] != EMPTY) return false;
  const int distance = SquareDistance(m_WhiteKing.Square(), front);
  if (!IsSquareAttackedByBlack(file, rank - 1)) {
    if (distance < 2) return false;
    if (distance == 2) {
      // The white king stops the pawn from a free square beside both, unless
      // another black pawn keeps Black's tempo moves.
      for (TBitboard common = g_abbKingAttacks[front] & g_abbKingAttacks[m_WhiteKing.Square()]; common;) {
        const int square = PopLowestSquare(common);
        uint8_t guard;
        if (FindBlackAttackerOfSquare<King, MarkPinned>(FileOf(square), RankOf(square), guard)) continue;
        if (CountMovableBlackPawns(TSquare(pawn)) != 0) return false;
        break;
      }
    }
  }
  return HoldsWhiteOfficer(*this, file - 1, rank - 2) || HoldsWhiteOfficer(*this, file + 1, rank - 2);
}

// A black pawn counts as pinned for a move off the line it shares with its
// king when lifting it would expose the king along that line.
bool TChessboard::IsBlackPawnPinnedForStep(int pawn, int fileStep, int rankStep) const {
  const int king = m_BlackKing.Square();
  if (!ShareLine(pawn, king) || IsAlongLine(king, pawn, fileStep, rankStep)) return false;
  return WouldVacatingSquareExposeBlackKing(FileOf(pawn), RankOf(pawn));
}

uint8_t TChessboard::CountMovableBlackPawns(TSquare excluded) {
  const bool bSeaSnake = m_SpecialHeuristics & SH_SEASNAKE;
  const TSeaSnakeRecord& record = m_pSearchData->m_SeaSnakeRecord;
  uint8_t count = 0;
  for (TBitboard pawns = FiguresWithBits(BLACK, PAWN); pawns;) {
    const int pawn = PopLowestSquare(pawns);
    if (pawn == excluded || pawn < 8) continue;
    const int file = FileOf(pawn), front = pawn - 8;
    const bool bPush = m_Board[front] == EMPTY && !IsBlackPawnPinnedForStep(pawn, 0, -1) &&
                       !(bSeaSnake && (front == record.m_nPendulumSquare || front == record.m_nPendulumOtherSquare));
    const bool bLeft = file > 0 && IsWhite(m_Board[front - 1]) && !IsBlackPawnPinnedForStep(pawn, -1, -1);
    const bool bRight = file < 7 && IsWhite(m_Board[front + 1]) && !IsBlackPawnPinnedForStep(pawn, +1, -1);
    count += bPush || bLeft || bRight;
  }
  return count;
}

uint8_t TChessboard::CountMovableBlackPawnsOnSecondRank() const {
  uint8_t count = 0;
  for (TBitboard pawns = FiguresWithBits(BLACK, PAWN) & 0xFF00; pawns;) {
    const int pawn = PopLowestSquare(pawns), file = FileOf(pawn);
    count += m_Board[pawn - 8] == EMPTY || (file > 0 && IsWhite(m_Board[pawn - 9])) ||
             (file < 7 && IsWhite(m_Board[pawn - 7]));
  }
  return count;
}
