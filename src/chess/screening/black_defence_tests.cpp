// Black's defence after a white move, judged cheaply with Black to move:
// does White still win a black figure after every reply, is Black helpless
// (no rook left and nothing to promote, or a check it cannot meet), does the
// move to the key square of the queen-against-rook ending decide, can a black
// pawn still come to guard that square, and can Black answer a capture White
// has just made near its king.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsBlackLeftWithoutCounterplay(TChessboard& position);
bool HasWhiteMateWithinThreePlies2Capped(TChessboard& position);
bool HasBlackPawnTakingOn(const TChessboard& position, int square);

}  // namespace

bool TChessboard::CanWhiteStillCaptureFigureAfterEveryBlackMove(int square) {
  const bool inCheck = m_BlackKingChecker != CHECKER_NONE;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  bool played = false;
  for (auto [child, reply, made] : PlayedBlackReplies(*this, count, replies)) {
    if (made == MM_DEFENDS) return false;
    played = true;
    // The threatened figure stepping away is followed to its new square.
    const int followed = reply.m_From == square ? reply.m_To : square;
    if (!child.CanWhiteCaptureOnSquareSafely(FileOf(followed), RankOf(followed))) return false;
  }
  // Without a legal reply Black is mated (true) or stalemated (false).
  return played || inCheck;
}

bool TChessboard::DoesWhiteMoveLeaveBlackHelpless() {
  if (!m_aFigureCounts[FC_BLACK_ROOKS] && IsBlackLeftWithoutCounterplay(*this)) return true;
  const int checker = m_BlackKingChecker;
  if (checker == CHECKER_NONE) return false;
  if (!HasBlackAnswerToCheck()) return true;
  const bool doubleCheck = checker == CHECKER_DOUBLE;
  const bool takesChecker = !doubleCheck && CanBlackTakeOnSquare(checker);
  uint8_t flights;
  {
    TEmptiedSquare king(*this, m_BlackKing.Square());
    flights = CountBlackKingFlightSquares();
  }
  const int king = m_BlackKing.Square();
  if (flights) {
    if (IsCornerSquare(king) && SquareDistance(king, m_WhiteKing.Square()) == 2 &&
        DoesEveryBlackMoveLoseHeavyFigureOrAllowMate())
      return true;
  } else if (!takesChecker && DoesEveryBlackMoveLeaveHeavyFigureUnguarded()) {
    return true;
  }
  if (takesChecker) return false;
  // The last chance: the rook White attacks is lost whatever Black does.
  const TBitboard rooks = FiguresOf(BLACK) & m_abbCodeBit[3] & ~m_abbCodeBit[2];
  if (!rooks) return false;
  const int rook = LowestSquare(rooks);
  if (!IsSquareAttackedByWhite(FileOf(rook), RankOf(rook))) return false;
  return CanWhiteStillCaptureFigureAfterEveryBlackMove(rook);
}

namespace {

// Steps of Black's defence tests.
bool IsBlackLeftWithoutCounterplay(TChessboard& position) {
  // With two queens White does not mind losing one.
  if (position.m_aFigureCounts[FC_WHITE_QUEENS] < 2) {
    int queen = NO_SQUARE;
    if (position.m_bFigureListsValid)
      queen = position.m_aFigureCounts[FC_WHITE_QUEENS] ? position.m_WhiteQueen : NO_SQUARE;
    else if (const TBitboard queens = position.FiguresWithBits(WHITE, QUEEN)) queen = LowestSquare(queens);
    // Without a queen there is no queen to keep, and nothing is decided here.
    if (queen == NO_SQUARE || position.CanBlackTakeOnSquare(queen)) return false;
  }
  return position.GetBestSafeBlackPromotionGain() == 0;
}

}  // namespace

bool TChessboard::IsKeySquareMoveDecisive() {
  const TSquare key = m_pSearchData->m_sqKeySquare;
  if ((key & 0x80) || m_LastMove.m_To != key || m_BlackKingChecker != CHECKER_NONE) return false;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  for (int i = 0; i < count; ++i) {
    const bool pawn = m_Board[replies[i].m_From] == BLACK_PAWN && replies[i].m_From != replies[i].m_To;
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return false;
    const int to = replies[i].m_To;
    uint8_t capturers[MAX_SAFE_CAPTURERS];
    if (pawn) {
      if (to == key) return false;
      // A promotion counts only when White takes the new figure at once.
      if (RankOf(to) == 0 && !child.FindWhiteSafeCaptureOnSquare(FileOf(to), RankOf(to), capturers)) return false;
      continue;
    }
    if (child.HasWhiteMateInOne() || HasWhiteMateWithinThreePlies2Capped(child)) continue;
    // Otherwise only the lone black rook may be left, and White takes it safely.
    const TBitboard rooks = child.FiguresOf(BLACK) & child.m_abbCodeBit[3] & ~child.m_abbCodeBit[2];
    if (child.m_aFigureCounts[FC_BLACK_ROOKS] != 1 || child.m_aFigureCounts[FC_BLACK_QUEENS] || !rooks) return false;
    const int rook = LowestSquare(rooks);
    if (!child.FindWhiteSafeCaptureOnSquare(FileOf(rook), RankOf(rook), capturers)) return false;
  }
  return true;
}

namespace {

bool HasWhiteMateWithinThreePlies2Capped(TChessboard& position) {
  if (position.m_nMoves <= 1) return false;
  if (position.m_nMoves <= 3) return position.HasMateWithinThreePlies2();
  // A copy limited to three plies, in a slot above the ones its moves use.
  TChessboard& copy = position.CopyToNextPly();
  copy.m_nMoves = 3;
  copy.m_pParent = position.m_pParent;
  return copy.HasMateWithinThreePlies2();
}

}  // namespace

bool TChessboard::CanBlackPawnMoveToGuardSquare(int square) const {
  if (square >= 40) return false;
  const int file = FileOf(square), rank = RankOf(square);
  auto pushes = [&](int from, int to) {
    return m_Board[from] == BLACK_PAWN && !IsFigurePinnedForMove<BLACK>(from, to);
  };
  for (int side : {-1, +1}) {
    const int f = file + side;
    if (f < 0 || f > 7) continue;
    const int to = MakeSquare(f, rank + 1);
    if (m_Board[to] == EMPTY && pushes(to + 8, to)) return true;
  }
  if (rank != 3) return false;
  // The double step from the seventh rank to the fifth.
  for (int side : {-1, +1}) {
    const int f = file + side;
    if (f < 0 || f > 7) continue;
    const int to = MakeSquare(f, 4);
    if (m_Board[to] == EMPTY && m_Board[to + 8] == EMPTY && pushes(to + 16, to)) return true;
  }
  return false;
}

bool TChessboard::CanBlackPawnStillGuardKeySquare() {
  const TSquare key = m_pSearchData->m_sqKeySquare;
  if (m_BlackKingChecker != CHECKER_NONE || m_aFigureCounts[FC_WHITE_QUEENS] != 1 ||
      m_aFigureCounts[FC_BLACK_ROOKS] != 1 || SquareDistance(m_WhiteKing.Square(), m_BlackKing.Square()) != 2 ||
      !m_bFigureListsValid || (key & 0x80))
    return false;
  if (key < 48 && m_aFigureCounts[FC_BLACK_PAWNS] && HasBlackPawnTakingOn(*this, key)) {
    // A lone pawn guard that nothing backs up does not hold the square.
    uint8_t guards[MAX_SAFE_CAPTURERS];
    if (ListBlackAttackersOfSquare<King, SkipPinned, XRay>(FileOf(key), RankOf(key), guards) == 1 &&
        m_Board[guards[0] & 63] == BLACK_PAWN &&
        !IsSquareAttackedByBlack(FileOf(guards[0] & 63), RankOf(guards[0] & 63)))
      return false;
  }
  if (HasBlackFigureSafeMove(ALL_FIGURES)) return false;
  if (CanBlackTakeOnSquare(m_WhiteQueen)) return false;
  return CanBlackPawnMoveToGuardSquare(key) && !HasWhiteMateInOneAfterBlackPass();
}

namespace {

bool HasBlackPawnTakingOn(const TChessboard& position, int square) {
  for (int side : {-1, +1}) {
    const int file = FileOf(square) + side;
    if (file < 0 || file > 7) continue;
    const int pawn = square + 8 + side;
    if (position.m_Board[pawn] == BLACK_PAWN && !position.IsFigurePinnedForMove<BLACK>(pawn, square)) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::IsLastCaptureNearBlackKingUnanswerable() {
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  if (!m_pParent || from == to || m_pParent->m_Board[to] == EMPTY) return false;
  if (SquareDistance(to, m_BlackKing.Square()) > 3) return false;
  return !CanBlackTakeOnSquare(to);
}
