// The black side of the sea-snake pattern: Black is in zugzwang when every
// black figure but the king is tied (each of its moves loses at once), held
// (a pawn that cannot become dangerous) or walled in, except one bishop,
// rook or queen that swings between two squares, the pendulum.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

namespace {

// Sorts the black figures into tied, held, walled-in and swinging ones and fills the pattern's
// record from the result. FindSeaSnakePendulum works with White to move: it first marks the tied
// officers by playing out their moves, then examines the other figures, bishops last, and finally
// rechecks the pendulum's defenders and the pawns that had to wait for the pendulum's square. The
// work lists are shared by these steps, and the key white figures gathered by the tied test feed
// the later pawn tests, so the order matters. Refuting moves travel from the mate tests to their
// readers through m_LastMatingMove in the search data.
void AddPinnerOfBlackFigure(const TChessboard& position, int square, TSquareSet& keyWhite);
THeldPawnStep TestHeldPawnCaptureSquare(TChessboard& position, THeldPawnWalk& walk, int e, int side);
THeldPawnStep TestHeldPawnSquareAhead(TChessboard& position, THeldPawnWalk& walk, int e);
bool IsPromotionStoppedByWhiteRook(TChessboard& position, THeldPawnWalk& walk);
bool ExamineBlackFigureForPendulum(TChessboard& position, int square, TPendulumSearch& search);
bool DoPendulumDefendersStayTied(TChessboard& position, const TSeaSnakeRecord& record, const TSeaSnakeWorkLists& lists);
bool ExamineBlackPawnForPendulum(TChessboard& position, int square, TPendulumSearch& search);
uint8_t TestBlackRookNeighbourSteps(TChessboard& position, int file, int rank, TSquareSet& squares,
                                    TSeaSnakeWorkLists& lists);
bool RegisterPendulum(TChessboard& position, int square, const TSquareSet& squares, bool bMayKeepMore,
                      TPendulumSearch& search);

// With more plies left than this, the short mate test runs on a capped copy, which bounds the cost
// of each black move examined.
constexpr uint16_t SHORT_MATE_PLIES = 5;
constexpr uint16_t CAPTURE_MATE_PLIES = 9;

// c lies on the line through a and b (a and b distinct).
bool IsOnLineThrough(int a, int b, int c) {
  // Comparing cross products avoids a division, so vertical lines need no special case. For a =
  // (0,0), b = (2,2), c = (5,5) both sides are 10; for c = (5,4) they are 8 and 10, so c is off
  // the line.
  const int df = FileOf(b) - FileOf(a), dr = RankOf(b) - RankOf(a);
  return df * (RankOf(c) - RankOf(a)) == dr * (FileOf(c) - FileOf(a));
}

// White mates within a few plies, the number of plies left deciding the test.
bool HasWhiteShortMate(TChessboard& position) {
  // With no plies left the answer is false without a search; with exactly one, only a mate in one
  // counts.
  if (position.m_nMoves <= 1) return position.m_nMoves == 1 && position.HasWhiteMateInOne();
  if (position.m_nMoves <= 3) return position.HasMateWithinThreePlies3();
  // With 4 or 5 plies left the position itself is searched; from 6 on a copy capped at 5 takes its
  // place.
  TChessboard& probe =
      position.m_nMoves > SHORT_MATE_PLIES ? CopyWithPliesCapped(position, SHORT_MATE_PLIES) : position;
  return probe.HasMateWithinFivePlies2();
}

// After White's capture: White mates within the plies left, at most nine.
bool HasWhiteMateAfterCapture(TChessboard& position) {
  // The plies left pick the test: 1 asks for a mate in one, 2 and 3 for the three-ply test, 4 and
  // 5 for the five-ply test, and 6 or more for the nine-ply test, capped at nine.
  const uint16_t plies = position.m_nMoves;
  if (plies <= 1) return plies == 1 && position.HasWhiteMateInOne();
  if (plies <= 3) return position.HasMateWithinThreePlies();
  if (plies <= 5) return position.HasMateWithinFivePlies();
  TChessboard& probe = plies > CAPTURE_MATE_PLIES ? CopyWithPliesCapped(position, CAPTURE_MATE_PLIES) : position;
  return probe.HasMateWithinNinePliesByForcingSecondMove();
}

// White's capture wins: a check, or an officer taken for good, and after
// every black reply White mates (no reply: only a checkmate counts).
bool DoesWhiteCaptureRefute(TChessboard& position, const TMove& capture) {
  // The captured figure is read from the parent position, because after the move the capturing
  // figure stands on that square in the child.
  const TFigureCode taken = position.m_Board[capture.m_To];
  TChessboard& child = position.CopyToNextPly();
  TMove played = capture;
  if (child.MakeWhiteMove(played) != MM_MADE) return false;
  // A capture that gives check goes straight to the reply sweep. A quiet one must win an officer
  // that Black cannot take back, so both the king and the other black figures are tested as
  // recapturers.
  if (child.m_BlackKingChecker == CHECKER_NONE) {
    if (!IsOfficerKind(KindOf(taken))) return false;
    const int file = FileOf(capture.m_To), rank = RankOf(capture.m_To);
    if (SquareDistance(capture.m_To, child.m_BlackKing.Square()) == 1) {
      // The black king is lifted so that it does not hide a white line figure standing behind it.
      // If White still does not cover the square, the king can take back and the capture refutes
      // nothing.
      TEmptiedSquare liftedKing(child, child.m_BlackKing.Square());
      if (!child.IsSquareAttackedByWhiteByRays(file, rank)) return false;
    }
    uint8_t attacker = 0;
    // Pinned black figures are skipped as recapturers, and the king is left out because the
    // adjacent-king test above has dealt with it.
    if (child.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker)) return false;
  }
  return SweepBlackReplies(child, [](TChessboard& reply, const TMove&) { return HasWhiteMateAfterCapture(reply); });
}

}  // namespace

// Tries the cheap mate in one first and goes on to a white move, every black reply and a mate only
// when at least three plies are left. On success the first move of the line is in
// m_LastMatingMove.
bool TChessboard::HasMateWithinThreePlies3() {
  if (HasWhiteMateInOneByFigureMoves()) return true;
  if (m_nMoves < 3) return false;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    if (SweepBlackReplies(child, [](TChessboard& reply, const TMove&) { return reply.HasWhiteMateInOne(); })) {
      // Stored after the sweep, so that a mating move found deeper in the line does not stay
      // behind as the answer; the callers need the move White plays now.
      m_pSearchData->m_LastMatingMove = moves[i];
      return true;
    }
  }
  return false;
}

// Copies the key move of the five-ply search into m_LastMatingMove, the field IsBlackFigureTied
// reads whichever test succeeded.
bool TChessboard::HasMateWithinFivePlies2() {
  if (!FindMateMoveWithinFivePlies()) return false;
  m_pSearchData->m_LastMatingMove = m_pSearchData->m_KeyMove;
  return true;
}

// Called on the position after a black move to destination, with White to move. The tests run from
// a mate in one through a short mate to single captures, and the first success decides the code. A
// mate in one also feeds the key figures and the mate square lists, so a caller that gives up on
// the figure must undo what it does not want to keep.
uint8_t TChessboard::ClassifyRefutationOfBlackMove(int destination, TSeaSnakeWorkLists& lists) {
  TSearchData& data = *m_pSearchData;
  if (HasWhiteMateInOneByFigureMoves()) {
    const TMove mate = data.m_LastMatingMove;
    AddMatingNetFigures(lists.m_KeyWhiteFigures, mate);
    // The mate takes the figure that has just moved, so the square is also noted as a capture
    // mate.
    if (mate.m_To == destination) lists.m_CaptureMateSquares.AddUnique(mate.m_To);
    // The rank bound keeps rank - 2 on the board: for a mate on rank 3 the squares on ranks 2 and
    // 1 are looked at, and for one on rank 1 none.
    const int file = FileOf(mate.m_To), rank = RankOf(mate.m_To);
    // A white pawn one or two squares below can come to mate there.
    if (rank >= 2 && (m_Board[MakeSquare(file, rank - 1)] == WHITE_PAWN || m_Board[MakeSquare(file, rank - 2)] == WHITE_PAWN))
      lists.m_PawnMateSquares.AddUnique(mate.m_To);
    return REFUTED_BY_MATE_IN_ONE;
  }
  if (HasWhiteShortMate(*this)) return REFUTED_BY_SHORT_MATE;
  // Reached only when no quick mate exists. Captures are generated one white figure at a time, and
  // the first that refutes ends the search.
  for (TBitboard whites = FiguresOf(WHITE); whites;) {
    TMove captures[MAX_SIDE_MOVES];
    const uint8_t count = GenerateWhiteFigureCaptures(PopLowestSquare(whites), captures);
    for (uint8_t i = 0; i < count; ++i)
      if (DoesWhiteCaptureRefute(*this, captures[i])) {
        data.m_LastMatingMove = captures[i];
        return REFUTED_BY_CAPTURE;
      }
  }
  return NOT_REFUTED_BLACK_MOVE;
}

// Plays each move of the figure and requires a refutation for every one; a single unpunished move
// makes it not tied. An odd ply count means White is to move, so a white pass first hands the move
// to Black.
bool TChessboard::IsBlackFigureTied(int square, TSeaSnakeWorkLists& lists) {
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().IsBlackFigureTied(square, lists);
  // ClassifyRefutationOfBlackMove adds to the key figures while the test is still running, so the
  // set is saved here and put back as soon as one move turns out free.
  const TSquareSet savedKey = lists.m_KeyWhiteFigures;
  auto notTied = [&] {
    lists.m_KeyWhiteFigures = savedKey;
    return false;
  };
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateBlackFigureMoves(square, moves);
  // Refuting figures are gathered apart and merged into the key figures only after the last move
  // has been refuted.
  TSquareSet refuters{};
  // The refutation codes are compared by size and the largest one wins. A figure without a move
  // keeps the mate-in-one code, the starting value.
  uint8_t worst = REFUTED_BY_MATE_IN_ONE;
  bool bMoved = false;
  for (auto [child, move, made] : PlayedBlackReplies(*this, count, moves)) {
    if (made != MM_MADE) return notTied();  // White can no longer force mate after it
    bMoved = true;
    const uint8_t refutation = child.ClassifyRefutationOfBlackMove(move.m_To, lists);
    if (refutation == NOT_REFUTED_BLACK_MOVE) return notTied();
    const TMove& refuting = m_pSearchData->m_LastMatingMove;
    // The white king taking the figure back is no punishment: the figure
    // traded itself for nothing White needs.
    if (child.m_Board[refuting.m_From] == WHITE_KING && refuting.m_To == move.m_To) return notTied();
    refuters.AddUnique(refuting.m_From);
    worst = std::max(worst, refutation);
  }
  for (int i = 0; i < refuters.m_nCount; ++i) lists.m_KeyWhiteFigures.AddUnique(refuters.m_aSquares[i]);
  // A figure with no move to play has no refuter to record; if a pin holds it, the pinning white
  // figure becomes a key figure instead.
  if (!bMoved) AddPinnerOfBlackFigure(*this, square, lists.m_KeyWhiteFigures);
  // The extra depth only grows, so after several tied figures it holds the largest refutation code
  // among them.
  lists.m_nExtraDepth = std::max(lists.m_nExtraDepth, worst);
  return true;
}

namespace {

// Starts at the black king, requires an empty path to the figure, then walks on beyond it in the
// same direction. Nothing is added when the two share no line or something stands between them.
void AddPinnerOfBlackFigure(const TChessboard& position, int square, TSquareSet& keyWhite) {
  const int king = position.m_BlackKing.Square();
  if (square == king || !ShareLine(square, king)) return;
  if (!position.IsPathEmpty(king, square)) return;
  const int df = Sign(FileOf(square) - FileOf(king)), dr = Sign(RankOf(square) - RankOf(king));
  // The line type is tested as a bit of the figure code and not as a kind, so more than one kind
  // of figure can match; knights are ruled out by kind.
  const uint8_t lineBit = (df == 0 || dr == 0) ? ROOK : BISHOP;
  for (int f = FileOf(square) + df, r = RankOf(square) + dr; IsOnBoard(f, r); f += df, r += dr) {
    const TFigureCode figure = position.m_Board[MakeSquare(f, r)];
    if (figure == EMPTY) continue;
    if (IsWhite(figure) && (figure & lineBit) && KindOf(figure) != KNIGHT) keyWhite.AddUnique(TSquare(MakeSquare(f, r)));
    // The first figure met behind the tied one ends the walk, whether or not it pins, since
    // anything farther away is screened by it.
    return;
  }
}

}  // namespace

// Looks only at white pawns one step from promotion that stand next to the bishop. A pawn counts
// when the bishop occupies its promotion square or reaches it along a clear diagonal; the first
// such pawn is returned.
TSquare TChessboard::FindWhitePawnStoppedByBlackBishop(int bishop) const {
  for (TBitboard pawns = g_abbKingAttacks[bishop] & FiguresWithBits(WHITE, PAWN) & RankSquares(6); pawns;) {
    const int pawn = PopLowestSquare(pawns);
    const int promotion = pawn + 8;
    if (promotion == bishop || (ShareDiagonal(promotion, bishop) && IsPathEmpty(bishop, promotion)))
      return TSquare(pawn);
  }
  return NO_SQUARE;
}

// A test of one square of the held-pawn walk: it answers, or lets the walk
// go on.
enum class THeldPawnStep : uint8_t { GoOn, Held, NotHeld };

// The context of one held-pawn walk: the pawn's square and the lists and
// outputs the walk shares with its nested walks.
struct THeldPawnWalk {
  // The square where the walk starts. It stays fixed while the rank under test moves down, so
  // comparing the two tells the first step from later ones.
  int m_nFile, m_nRank;
  TSquareSet& m_KeyWhite;
  // White pawns already given a task against the running pawn. A nested walk may get a set of its
  // own, so that its entries do not mix with these.
  TSquareSet& m_PawnRace;
  // Refers to the caller's output and is shared with nested walks, each of which resets it to
  // NO_SQUARE at its start.
  TSquare& m_Stop;
  // NO_SQUARE until a pendulum has been registered, which switches off the rook test at the
  // promotion square.
  TSquare m_Pendulum;
  bool m_bAfterPass;
};

namespace {

// The lowest black pawn above the square on its file, NO_SQUARE when none.
TSquare LowestBlackPawnAbove(const TChessboard& position, int square) {
  // Starts one rank above the square, so a pawn on the square itself is not found, and the first
  // hit going up is the lowest.
  for (int s = square + 8; s < 64; s += 8)
    if (position.m_Board[s] == BLACK_PAWN) return TSquare(s);
  return NO_SQUARE;
}

// The white pawn on X is bound: pinned to its king (not along the diagonal
// it would take on), one of the key white figures, or blocked from below by
// nothing but a black pawn above it that it must keep watching.
bool IsWhitePawnBound(TChessboard& position, const THeldPawnWalk& walk, int x, int p) {
  const int file = FileOf(x), rank = RankOf(x);
  if (position.WouldVacatingSquareExposeWhiteKing(file, rank) && !IsOnLineThrough(x, p, position.m_WhiteKing.Square()))
    return true;
  if (walk.m_KeyWhite.Contains(TSquare(x))) return true;
  // Scans the file from the bottom. The pawn itself, the white king and black pawns below are
  // passed over, and the first other figure decides. With a black pawn above and only the white
  // king below the answer is true; a white rook below ends the scan with false.
  for (int r = 0; r < 8; ++r) {
    const int s = MakeSquare(file, r);
    const TFigureCode figure = position.m_Board[s];
    if (s == x || figure == EMPTY || figure == WHITE_KING || (figure == BLACK_PAWN && r < rank)) continue;
    return figure == BLACK_PAWN && r > rank;
  }
  return false;
}

}  // namespace

// Follows the pawn down its file, rank by rank. At each step both capture squares are tested
// before the square ahead, and the first definite answer ends the walk. A pawn that gets past rank
// 0 without one is not held. The capture and advance tests call this method again for other pawns.
bool TChessboard::IsBlackPawnHeld(int file, int rank, TSquareSet& keyWhite, TSquareSet& pawnRace, TSquare& stop,
                                  TSquare pendulum, bool bAfterPass) {
  stop = NO_SQUARE;
  THeldPawnWalk walk{file, rank, keyWhite, pawnRace, stop, pendulum, bAfterPass};
  for (int e = rank - 1; e >= 0; --e) {
    for (int side : {-1, 1}) {
      const int f = file + side;
      if (f < 0 || f > 7) continue;
      const THeldPawnStep hold = TestHeldPawnCaptureSquare(*this, walk, e, side);
      if (hold != THeldPawnStep::GoOn) return hold == THeldPawnStep::Held;
    }
    const THeldPawnStep ahead = TestHeldPawnSquareAhead(*this, walk, e);
    if (ahead != THeldPawnStep::GoOn) return ahead == THeldPawnStep::Held;
    // By rank 0 everything else has left the question open, so a white rook guarding the promotion
    // square is the last resort, and it can be judged only with a known pendulum.
    if (e == 0 && pendulum != NO_SQUARE && IsPromotionStoppedByWhiteRook(*this, walk)) return true;
  }
  return false;
}

namespace {

THeldPawnStep TestHeldPawnCaptureSquare(TChessboard& position, THeldPawnWalk& walk, int e, int side) {
  const int x = MakeSquare(walk.m_nFile + side, e);
  // The square the pawn would take from: with e = 3 it stands on rank 4 and captures on rank 3. On
  // the first step this is its real square.
  const int p = MakeSquare(walk.m_nFile, e + 1);
  const int pawn = MakeSquare(walk.m_nFile, walk.m_nRank);
  const TFigureCode figure = position.m_Board[x];
  const bool bFirstStep = e == walk.m_nRank - 1;
  if (IsWhite(figure) && IsOfficerKind(KindOf(figure))) {
    // The officer takes the pawn on its way, unless the pawn shields its king
    // (on the first step not along the diagonal it would be taken on).
    const bool bPinned = position.WouldVacatingSquareExposeBlackKing(walk.m_nFile, walk.m_nRank) &&
                         !(bFirstStep && IsOnLineThrough(pawn, x, position.m_BlackKing.Square()));
    // An officer on x gives the pawn something to capture, which makes it dangerous. A pin on the
    // black king rules that out, except on the first step when the capture stays on the line of
    // the pin.
    return bPinned ? THeldPawnStep::GoOn : THeldPawnStep::NotHeld;
  }
  if (figure != WHITE_PAWN) return THeldPawnStep::GoOn;

  if (walk.m_bAfterPass && bFirstStep) return THeldPawnStep::GoOn;
  // Another white pawn can take back on x, so the capture gains nothing. It goes into the race
  // set, which this search is handed, so that one pawn is not relied on twice.
  const TSquare helper = position.FindUnlistedWhitePawnAttacker(FileOf(x), e, walk.m_PawnRace);
  if (helper != NO_SQUARE) {
    walk.m_PawnRace.AddUnique(helper);
    return THeldPawnStep::GoOn;
  }
  // The white pawn on x can itself take the black pawn on p: it holds back no black pawn on its
  // own file, has no key duty, and Black does not guard p.
  if (LowestBlackPawnAbove(position, x) == NO_SQUARE && !walk.m_KeyWhite.Contains(TSquare(x)) &&
      !position.IsSquareAttackedByBlack(FileOf(p), RankOf(p))) {
    walk.m_PawnRace.AddUnique(TSquare(x));
    return THeldPawnStep::Held;
  }
  if (position.IsSquareAttackedByBoxedInWhiteFigure(FileOf(x), e)) return THeldPawnStep::GoOn;
  // Judges the black pawn as if it had captured and now stood on x. If it is held from there too,
  // the capture is harmless and the walk goes on. The nested walk starts on a lower rank, so this
  // chain ends, and its race squares go into a throwaway set.
  TSquareSet freshRace{};
  if (position.IsBlackPawnHeld(FileOf(x), e, walk.m_KeyWhite, freshRace, walk.m_Stop, walk.m_Pendulum,
                               walk.m_bAfterPass))
    return THeldPawnStep::GoOn;
  if (!IsWhitePawnBound(position, walk, x, p)) {
    walk.m_PawnRace.AddUnique(TSquare(x));
    return THeldPawnStep::Held;
  }
  // A bound pawn leaves the capture to the pawn on the other side.
  const int otherFile = walk.m_nFile - side;
  const bool bOtherPawn = otherFile >= 0 && otherFile <= 7 && position.m_Board[MakeSquare(otherFile, e)] == WHITE_PAWN;
  return bOtherPawn ? THeldPawnStep::GoOn : THeldPawnStep::NotHeld;
}

THeldPawnStep TestHeldPawnSquareAhead(TChessboard& position, THeldPawnWalk& walk, int e) {
  const int f = MakeSquare(walk.m_nFile, e);
  const TFigureCode figure = position.m_Board[f];
  if (figure == WHITE_PAWN) {
    walk.m_PawnRace.AddUnique(TSquare(f));
    return THeldPawnStep::Held;
  }
  // Any other figure blocks the pawn, black ones included; the white king alone does not count as
  // a block.
  if (figure != EMPTY && figure != WHITE_KING) return THeldPawnStep::Held;
  // The test of the supporters reads rank e - 1, so rank 0 has to leave here.
  if (!position.IsSquareAttackedByUnpinnedWhitePawn(walk.m_nFile, e) || e == 0) return THeldPawnStep::GoOn;
  // The white pawns that can take on the square ahead and still move on.
  TSquare supporters[2];
  // At most one supporter per neighbouring file. It counts when no black pawn stands directly
  // above it, or when a white pawn directly below can take its place on the file.
  int count = 0;
  for (int side : {-1, 1}) {
    const int sf = walk.m_nFile + side;
    if (sf < 0 || sf > 7 || position.m_Board[MakeSquare(sf, e - 1)] != WHITE_PAWN) continue;
    const bool bFreeAhead = position.m_Board[MakeSquare(sf, e)] != BLACK_PAWN;
    const bool bBacked = e >= 2 && position.m_Board[MakeSquare(sf, e - 2)] == WHITE_PAWN;
    if (bFreeAhead || bBacked) supporters[count++] = TSquare(MakeSquare(sf, e - 1));
  }
  // With two supporters one can take while the other stays on its file, so only the first is
  // listed.
  if (count == 2) {
    walk.m_PawnRace.AddUnique(supporters[0]);
    return THeldPawnStep::Held;
  }
  if (count == 0) return THeldPawnStep::GoOn;
  // A lone supporter must be free to take: a pin on its own king disqualifies it unless the
  // capture runs along the line of the pin.
  const int s = supporters[0];
  if (position.WouldVacatingSquareExposeWhiteKing(FileOf(s), RankOf(s)) &&
      !IsOnLineThrough(s, f, position.m_WhiteKing.Square()))
    return THeldPawnStep::GoOn;
  const TSquare blocker = LowestBlackPawnAbove(position, s);
  if (blocker == NO_SQUARE) return THeldPawnStep::GoOn;
  bool bHeld;
  {
    // Taking on the square ahead removes the supporter from its file and may release the black
    // pawn above it. That pawn is therefore judged with the supporter lifted, and the inner scope
    // ends the lift before the result is used.
    TLiftedFigure lifted(position, TSquare(s));
    bHeld = position.IsBlackPawnHeld(FileOf(blocker), RankOf(blocker), walk.m_KeyWhite, walk.m_PawnRace, walk.m_Stop,
                                     walk.m_Pendulum, walk.m_bAfterPass);
  }
  if (!bHeld) return THeldPawnStep::GoOn;
  walk.m_PawnRace.AddUnique(TSquare(s));
  return THeldPawnStep::Held;
}

// The promotion square must be free of white figures and not covered by Black. Then a rook, not a
// queen, with a clear path along rank 0 or the pawn's file is tried against the known pendulum,
// and its square is reported through m_Stop.
bool IsPromotionStoppedByWhiteRook(TChessboard& position, THeldPawnWalk& walk) {
  const int f = MakeSquare(walk.m_nFile, 0);
  if (position.IsSquareAttackedByBlack(walk.m_nFile, 0) || IsWhite(position.m_Board[f])) return false;
  for (TBitboard rooks = position.FiguresWithBits(WHITE, ROOK) & ~position.FiguresWithBits(WHITE, QUEEN); rooks;) {
    const int rook = PopLowestSquare(rooks);
    if ((RankOf(rook) != 0 && FileOf(rook) != walk.m_nFile) || !position.IsPathEmpty(rook, f)) continue;
    if (position.DoesWhiteRookStopPromotion(rook, f, walk.m_Pendulum)) {
      walk.m_Stop = TSquare(rook);
      return true;
    }
  }
  return false;
}

// Closes the gap in place and keeps the order of the remaining squares; a square that is not in
// the set changes nothing.
void RemoveSquare(TSquareSet& set, TSquare square) {
  int kept = 0;
  for (int i = 0; i < set.m_nCount; ++i)
    if (set.m_aSquares[i] != square) set.m_aSquares[kept++] = set.m_aSquares[i];
  set.m_nCount = uint8_t(kept);
}

}  // namespace

// The state of one pendulum detection: the record built, the caller's lists,
// the mode, and the black pawns that may run until the pendulum is known.
struct TPendulumSearch {
  TSeaSnakeRecord& m_Record;
  TSeaSnakeWorkLists& m_Lists;
  // In this mode a figure that does not fit is listed as standing outside the pattern instead of
  // ending the detection.
  bool m_bByHand;
  bool m_bAfterPass;
  // Set by RegisterPendulum; a second figure that wants to register then ends the detection.
  bool m_bRegistered = false;
  TSquareSet m_Runners{};
};

// Needs White to move. With Black to move it plays a black pass and starts again, unless Black is
// in check, when passing is impossible and the empty record is returned.
TSeaSnakeRecord TChessboard::FindSeaSnakePendulum(TSeaSnakeWorkLists& lists, bool bAfterPass) {
  TSeaSnakeRecord record{};
  if (!(m_nMoves & 1)) {
    if (m_BlackKingChecker != CHECKER_NONE) return record;
    return PlayBlackPassOnNextPly().FindSeaSnakePendulum(lists, true);
  }
  TSearchData& data = *m_pSearchData;
  const bool bByHand = data.m_bSeaSnakeByHand != 0;
  // A record entered by hand is the starting point and skips the king test. Otherwise a black king
  // with a flight square ends the detection, unless it stands between two advanced white pawns.
  if (bByHand)
    record = data.m_SeaSnakeRecord;
  else if (HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank) &&
           !IsBlackKingBetweenTwoAdvancedWhitePawns())
    return record;

  // The tied officers are marked in a pass of their own: the main loop skips them, and the key
  // figures found here must be complete before the first pawn is judged.
  for (TBitboard officers = FiguresOf(BLACK) & ~FiguresWithBits(BLACK, KING) & ~FiguresWithBits(BLACK, PAWN);
       officers;) {
    const int square = PopLowestSquare(officers);
    if (IsBlackFigureTied(square, lists)) lists.m_TiedFigures.AddUnique(TSquare(square));
  }

  TPendulumSearch search{record, lists, bByHand, bAfterPass};
  auto fail = [&] {
    record.m_nPendulumSquare = NO_SQUARE;
    return record;
  };
  // The bishops come last: their confinement test reads what the others left.
  for (const bool bBishops : {false, true})
    for (int square = 0; square < 64; ++square) {
      const TFigureCode figure = m_Board[square];
      if (!IsBlack(figure) || figure == BLACK_KING || (KindOf(figure) == BISHOP) != bBishops ||
          lists.m_TiedFigures.Contains(TSquare(square)))
        continue;
      if (!ExamineBlackFigureForPendulum(*this, square, search)) return fail();
    }

  if (search.m_bRegistered) {
    if (!DoPendulumDefendersStayTied(*this, record, lists)) {
      record.m_nPendulumSquare = record.m_nPendulumOtherSquare = NO_SQUARE;
      return record;
    }
    // These pawns failed the first test, which ran without a pendulum. With its square now known,
    // the rook test at the promotion square can hold them; one that still runs ends the detection.
    for (int i = 0; i < search.m_Runners.m_nCount; ++i) {
      const int pawn = search.m_Runners.m_aSquares[i];
      TSquare stop = NO_SQUARE;
      if (!IsBlackPawnHeld(FileOf(pawn), RankOf(pawn), lists.m_KeyWhiteFigures, lists.m_PawnRaceSquares, stop,
                           record.m_nPendulumSquare, bAfterPass))
        return fail();
      record.m_nPawnRaceDepth = 1;
      record.m_nRaceSquare = stop;
      // stop is the square of the rook that guards the promotion square, so the board gives the
      // figure to record.
      if (stop != NO_SQUARE) record.m_nRaceFigure = m_Board[stop];
    }
  }
  // Reached only by a detection that has not failed, so a failed one leaves the earlier value in
  // the search data.
  data.m_SeaSnakeOtherBlackFigures = lists.m_OtherBlackFigures;
  return record;
}

namespace {

// False ends the whole detection; true means the figure fits, is listed as outside the pattern, or
// has become the pendulum.
bool ExamineBlackFigureForPendulum(TChessboard& position, int square, TPendulumSearch& search) {
  TSeaSnakeWorkLists& lists = search.m_Lists;
  const int file = FileOf(square), rank = RankOf(square);
  // A figure that is not tied may still fit a hand-set pattern as a figure
  // outside it; in the automatic detection it spoils the zugzwang.
  auto outside = [&] {
    if (!search.m_bByHand) return false;
    lists.m_OtherBlackFigures.AddUnique(TSquare(square));
    return true;
  };
  const uint8_t kind = KindOf(position.m_Board[square]);
  if (kind == PAWN) return ExamineBlackPawnForPendulum(position, square, search);
  // A knight cannot be the pendulum. It counts as free when some jump lands on a square that holds
  // no black figure and is not attacked by an unpinned white pawn.
  if (kind == KNIGHT) {
    bool bHasJump = false;
    for (TBitboard jumps = g_abbKnightAttacks[square] & ~position.FiguresOf(BLACK); jumps && !bHasJump;) {
      const int jump = PopLowestSquare(jumps);
      bHasJump = !position.IsSquareAttackedByUnpinnedWhitePawn(FileOf(jump), RankOf(jump));
    }
    if (bHasJump && !outside()) return false;
    if (!position.AreAllNeighbourSquaresBlack(square, true)) lists.m_OtherBlackFigures.AddUnique(TSquare(square));
    return true;
  }

  TSquareSet squares{};
  bool bMayKeepMore = false;
  if (kind == BISHOP) {
    const bool bConfined = position.CollectBlackBishopPendulumSquares(file, rank, squares, lists);
    if (!bConfined || squares.m_nCount > 2) {
      if (!search.m_bByHand) {
        // A bishop with too much room is still accepted when it has to stop a white pawn from
        // promoting: only squares that keep the promotion square in view remain. With a pawn on 48
        // and promotion on 56, the set {49, 42, 40} shrinks to {49, 42}.
        const TSquare pawn = position.FindWhitePawnStoppedByBlackBishop(square);
        if (pawn == NO_SQUARE) return false;
        const int promotion = pawn + 8;
        TSquareSet kept{};
        for (int i = 0; i < squares.m_nCount; ++i)
          if (squares.m_aSquares[i] == promotion || ShareDiagonal(squares.m_aSquares[i], promotion))
            kept.AddUnique(squares.m_aSquares[i]);
        squares = kept;
      } else {
        outside();
      }
    }
  } else if (kind == ROOK) {
    // The rook's own square goes in first, so a count of 1 means that no step was found.
    squares.AddUnique(TSquare(square));
    const uint8_t steps = TestBlackRookNeighbourSteps(position, file, rank, squares, lists);
    bMayKeepMore = steps == TChessboard::ROOK_STEPS_SHORT_LINE;
    // A rook confined to a short line may keep three squares, any other only two.
    const bool bTiedTest = steps == TChessboard::ROOK_STEPS_FREE || squares.m_nCount > (bMayKeepMore ? 3 : 2);
    if (bTiedTest && !outside()) return false;
  } else {
    squares.AddUnique(TSquare(square));
    // The queen test writes into the shared rook work, so a failed test must be rolled back.
    const TSquareSet savedWork = lists.m_RookWork;
    const bool bConfined = position.IsBlackQueenConfined(file, rank, squares, lists.m_RookWork);
    if (!bConfined) lists.m_RookWork = savedWork;
    if ((!bConfined || squares.m_nCount >= 3) && !outside()) return false;
  }

  // With one square left, the white king may be what holds the figure.
  const TSquare whiteKing = TSquare(position.m_WhiteKing.Square());
  // Repeats the test with the white king counted as a key figure, which may bring in a second
  // square. The king is known not to be in the set beforehand, so removing it afterwards cannot
  // delete an earlier entry.
  if (kind != QUEEN && squares.m_nCount == 1 && SquareDistance(whiteKing, square) > 1 &&
      !lists.m_KeyWhiteFigures.Contains(whiteKing)) {
    lists.m_KeyWhiteFigures.AddUnique(whiteKing);
    if (kind == BISHOP) position.CollectBlackBishopPendulumSquares(file, rank, squares, lists);
    else position.TestBlackRookStepsWithKing(file, rank, squares, lists);
    RemoveSquare(lists.m_KeyWhiteFigures, whiteKing);
  }
  if (squares.m_nCount == 1 && position.CanBlackFigureStepToFreeSquare(square))
    lists.m_OtherBlackFigures.AddUnique(TSquare(square));
  // At most one square means the figure is walled in: it fits the zugzwang but is no pendulum.
  if (squares.m_nCount <= 1) return true;
  return RegisterPendulum(position, square, squares, bMayKeepMore, search);
}

// Directions off the board or onto a black figure are skipped. A step that is neither punished nor
// confined to a short line makes the rook free at once, and squares added before that stay in the
// set.
uint8_t TestBlackRookNeighbourSteps(TChessboard& position, int file, int rank, TSquareSet& squares,
                                    TSeaSnakeWorkLists& lists) {
  bool bShortLine = false;
  for (const auto& [df, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
    const int f = file + df, r = rank + dr;
    if (!IsOnBoard(f, r) || IsBlack(position.m_Board[MakeSquare(f, r)])) continue;
    if (position.AreBlackRookNeighbourStepsPunished(file, rank, df, dr, squares, lists)) continue;
    if (!position.IsBlackRookConfinedToShortLine(file, rank, df, dr, squares, lists))
      return TChessboard::ROOK_STEPS_FREE;
    bShortLine = true;
  }
  return bShortLine ? TChessboard::ROOK_STEPS_SHORT_LINE : TChessboard::ROOK_STEPS_PUNISHED;
}

}  // namespace

uint8_t TChessboard::TestBlackRookStepsWithKing(int file, int rank, TSquareSet& squares, TSeaSnakeWorkLists& lists) {
  squares.AddUnique(TSquare(MakeSquare(file, rank)));
  return TestBlackRookNeighbourSteps(*this, file, rank, squares, lists);
}

namespace {

// Called with at least two squares. More than two are accepted only from the short-line rook;
// otherwise the figure is listed as outside in hand mode or ends the detection.
bool RegisterPendulum(TChessboard& position, int square, const TSquareSet& squares, bool bMayKeepMore,
                      TPendulumSearch& search) {
  TSeaSnakeRecord& record = search.m_Record;
  if (squares.m_nCount > 2 && !bMayKeepMore) {
    if (!search.m_bByHand) return false;
    search.m_Lists.m_OtherBlackFigures.AddUnique(TSquare(square));
    return true;
  }
  // The squares typed by hand decide, not the record a first pendulum has
  // already rewritten.
  const TSeaSnakeRecord& typed = position.m_pSearchData->m_SeaSnakeRecord;
  if (search.m_bByHand && square != typed.m_nPendulumSquare && square != typed.m_nPendulumOtherSquare) {
    search.m_Lists.m_OtherBlackFigures.AddUnique(TSquare(square));
    return true;
  }
  if (search.m_bRegistered) return false;  // two pendulums: no zugzwang
  search.m_bRegistered = true;
  record.m_nPendulumSquare = TSquare(square);
  // The partner is the second entry, or the first when the second is the figure's own square: {12,
  // 20} and {20, 12} both give 20 for a figure on 12. A third square is not recorded.
  record.m_nPendulumOtherSquare = squares.m_aSquares[1] != square ? squares.m_aSquares[1] : squares.m_aSquares[0];
  return true;
}

// The pawn is judged first without a pendulum. In automatic mode, one that is not held must fall
// to the white king or qualify as a runner, otherwise the detection fails.
bool ExamineBlackPawnForPendulum(TChessboard& position, int square, TPendulumSearch& search) {
  TSeaSnakeWorkLists& lists = search.m_Lists;
  const int file = FileOf(square), rank = RankOf(square);
  TSquare stop = NO_SQUARE;
  if (position.IsBlackPawnHeld(file, rank, lists.m_KeyWhiteFigures, lists.m_PawnRaceSquares, stop, NO_SQUARE,
                               search.m_bAfterPass))
    return true;
  if (search.m_bByHand) {
    lists.m_OtherBlackFigures.AddUnique(TSquare(square));
    return true;
  }
  // The white king beside or below the pawn takes it when nothing guards it.
  uint8_t defenders[MAX_SAFE_CAPTURERS];
  if (position.m_WhiteKing.m_Rank <= rank && std::abs(position.m_WhiteKing.m_File - file) <= 1 &&
      position.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, defenders) == 0)
    return true;
  // A runner candidate: it is judged again once the pendulum is known.
  const int promotion = MakeSquare(file, 0);
  if (position.m_Board[promotion] != EMPTY) return false;
  // For a pawn on 36 with promotion square 4 this checks 12, 20 and 28. Black pawns may stand in
  // the way; any other figure rejects the runner.
  for (int s = promotion + 8; s < square; s += 8)
    if (position.m_Board[s] != EMPTY && position.m_Board[s] != BLACK_PAWN) return false;
  // White must attack the promotion square and Black must not, since the later rook test could not
  // succeed otherwise.
  if (!position.IsSquareAttackedByWhite(file, 0) || position.IsSquareAttackedByBlack(file, 0)) return false;
  search.m_Runners.AddUnique(TSquare(square));
  return true;
}

// An officer that guards the pendulum's square is blocked by the pendulum itself while it stands
// there. After the swing that square is empty, so each such officer has to prove tied again.
bool DoPendulumDefendersStayTied(TChessboard& position, const TSeaSnakeRecord& record,
                                 const TSeaSnakeWorkLists& lists) {
  // The defenders are listed before the swing; the position comes back after each.
  const int pendulum = record.m_nPendulumSquare, other = record.m_nPendulumOtherSquare;
  // Without a free partner square there is no swing to play and nothing to disprove.
  if (other == NO_SQUARE || position.m_Board[other] != EMPTY) return true;
  uint8_t defenders[MAX_SAFE_CAPTURERS];
  const uint8_t count =
      position.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(pendulum), RankOf(pendulum), defenders);
  for (uint8_t i = 0; i < count; ++i) {
    // Keeps the low six bits, the square number 0 to 63, whatever else the list entry carries.
    const int defender = defenders[i] & 63;
    if (!IsOfficerKind(KindOf(position.m_Board[defender]))) continue;
    // The pendulum swung over: a defender free to move there breaks the
    // zugzwang on the pendulum's square.
    TChessboardRestorer restore(&position);
    if (!MoveFigureForTest(position, pendulum, other)) continue;
    if (position.m_WhiteKingChecker != CHECKER_NONE || position.m_BlackKingChecker != CHECKER_NONE) continue;
    // The tied test writes to the lists it is given; a copy keeps the results of this trial
    // position out of the caller's lists.
    TSeaSnakeWorkLists scratch = lists;
    if (!position.IsBlackFigureTied(defender, scratch)) return false;
  }
  return true;
}

}  // namespace
