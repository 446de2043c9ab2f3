// The blocked-figure list of SH_DONTLETFIGUREUNBLOCK: black figures shut in
// at the root that White must not let out. The list is installed into a
// position and its search data, extended and shortened entry by entry,
// looked up, counted kind by kind, and asked whether a move or a vacated
// square would free one of its figures.

#include <algorithm>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Declared ahead because the list code calls them before their bodies appear. The later unnamed
// namespaces of this translation unit are the same namespace, so these declarations and the
// definitions further down name the same functions.
void CountBlockedListedFiguresAtRoot(TChessboard& position);
bool CanListedFigureUseSquare(const TChessboard& position, int square, int target);
bool CanListedFigureHeadFor(TChessboard& position, int square, TFigureCode figure, int root, int target);

constexpr int kMaxListed = 8;

bool IsOnBoardSquare(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

bool IsBlackMinor(TFigureCode code) { return code == BLACK_BISHOP || code == BLACK_KNIGHT; }

// Clamping to the eight slots keeps loops over the list inside the arrays even if the stored count
// is larger.
int ListedCount(const TSearchData& data) { return std::min<int>(data.m_nDLFUSquares, kMaxListed); }

// The figure on the square moves that way: along files and ranks for the
// rook bit, along diagonals for the bishop bit.
bool MovesAlong(TFigureCode code, int fileStep, int rankStep) {
  // A step of (0, 0) counts as a file or rank step here, so callers must rule out equal squares
  // first. A queen passes both tests because her code carries both bits.
  const bool diagonal = fileStep != 0 && rankStep != 0;
  return diagonal ? (code & BISHOP) == BISHOP : (code & ROOK) == ROOK;
}

}  // namespace

// Installing, extending and looking up the list.

uint8_t TChessboard::IndexInBlockedFigureList(int square) const {
  // Scans all eight slots whatever the current count is, so unused slots have to hold NO_SQUARE.
  // Asking for NO_SQUARE itself returns the first unused slot.
  for (int i = 0; i < kMaxListed; ++i)
    if (m_aDLFUSquares[i] == square) return static_cast<uint8_t>(i);
  return NO_SQUARE;
}

// Rebuilds the position's list from the search data: the listed squares are copied first, the
// extra squares are appended after them, and then the figures derived from the finished list are
// worked out. The steps depend on that order, since the minor count, the pawn flag and the blocked
// counts all read the merged list.
void TChessboard::InstallDLFUListFromSearchData() {
  TSearchData& data = *m_pSearchData;
  const bool atRoot = m_nMoves == m_nRootMoves;
  m_SpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
  data.m_nDLFUSquares = static_cast<uint8_t>(ListedCount(data));
  // Every slot is cleared before the copy so that no square of an earlier list survives behind the
  // new count, where IndexInBlockedFigureList would still find it.
  std::fill(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares), NO_SQUARE);
  std::copy_n(data.m_aDLFUSquares, data.m_nDLFUSquares, m_aDLFUSquares);
  // Extras fill the free slots in their own order, and squares already listed are passed over.
  // With seven entries and three extras of which the first is listed, the second extra takes slot
  // 7, the count reaches 8 and the third is left out.
  for (int i = 0; i < data.m_setDLFUExtraSquares.m_nCount && data.m_nDLFUSquares < kMaxListed; ++i) {
    const TSquare square = data.m_setDLFUExtraSquares.m_aSquares[i];
    if (IndexInBlockedFigureList(square) != NO_SQUARE) continue;
    const int index = data.m_nDLFUSquares++;
    data.m_aDLFUSquares[index] = square;
    // At the root a figure's origin is where it stands. Deeper in the line it is traced back, so
    // that the entry can be recognised by its root square.
    data.m_aDLFUOriginSquares[index] = atRoot ? square : TraceFigureBackToRoot(square);
    m_aDLFUSquares[index] = square;
  }
  data.m_nDLFUMinorFigures = 0;
  bool pawnListed = false;
  for (int i = 0; i < data.m_nDLFUSquares; ++i) {
    const TSquare square = m_aDLFUSquares[i];
    // Values above 63 mark an empty entry and must not be used as an index into the board.
    if (square > 63) continue;
    data.m_nDLFUMinorFigures += IsBlackMinor(m_Board[square]);
    pawnListed |= m_Board[square] == BLACK_PAWN;
  }
  data.m_bDLFUOpenedAtRoot = atRoot;
  data.m_nDLFUOpenedAtMoves = m_nMoves;
  if (atRoot) {
    // Later additions depend on this: AddDLFUSquare refuses pawn-derived figures while the flag is
    // off, so a root list without a pawn keeps them out below the root.
    data.m_bDLFUAdmitsPawnFigures = pawnListed;
    CountBlockedListedFiguresAtRoot(*this);
  } else {
    // The copy above brought over squares but no origins, so below the root the origin of every
    // entry on the board is traced here.
    for (int i = 0; i < data.m_nDLFUSquares; ++i)
      if (m_aDLFUSquares[i] < 64) data.m_aDLFUOriginSquares[i] = TraceFigureBackToRoot(m_aDLFUSquares[i]);
  }
  // Computed last, when the flag, the merged list and its counts are all in place.
  m_HeurParams = ComputeHeurParams();
}

void TChessboard::SetDLFUList(int count, const TSquare* pSquares) {
  // A pass without special heuristics keeps no list at all.
  if (m_nPass >= EXACT_PASS) return;
  m_SpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
  TSearchData& data = *m_pSearchData;
  // A count of 10 becomes 8 and a negative one becomes 0. The caller's array must hold at least
  // the clamped number of squares. With 0 the heuristic is still switched on, over a list that
  // holds only the extra squares.
  data.m_nDLFUSquares = static_cast<uint8_t>(std::clamp(count, 0, kMaxListed));
  std::copy_n(pSquares, data.m_nDLFUSquares, data.m_aDLFUSquares);
  InstallDLFUListFromSearchData();
}

// Appends one square and returns its slot, or NO_SQUARE when it is a duplicate, a pawn-derived
// figure that is not admitted, or one too many for the eight slots. The position's list and the
// two arrays of the search data receive the entry at the same index, which the rest of the code
// relies on.
uint8_t TChessboard::AddDLFUSquare(uint8_t square) {
  TSearchData& data = *m_pSearchData;
  if (m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) {
    // Duplicates are looked for only while the heuristic is on, because otherwise the array is not
    // in use as a list.
    if (std::find(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares), square) != std::end(m_aDLFUSquares))
      return NO_SQUARE;
  }
  const bool bPawnDerived = m_Board[square] == BLACK_PAWN || IsFigureFromBlackPawnMove(square);
  const bool bAtRoot = m_nMoves == m_nRootMoves;
  if (!(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) {
    m_SpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    if (!bAtRoot) {
      // A list started below the root is keyed by where its figures stood at
      // the top of the line.
      data.m_nDLFUOpenedAtMoves = m_nMoves;
      data.m_bDLFUOpenedAtRoot = 0;
      // Below the root only the figure that starts a list can switch the admission on. Once the
      // list exists, a pawn-derived figure gets in only if the flag is already set.
      if (bPawnDerived) data.m_bDLFUAdmitsPawnFigures = 1;
    }
  }
  // At the root a pawn-derived figure switches the admission on itself, so the refusal on the next
  // line can only strike below the root.
  if (bAtRoot && bPawnDerived) data.m_bDLFUAdmitsPawnFigures = 1;
  if (bPawnDerived && !data.m_bDLFUAdmitsPawnFigures) return NO_SQUARE;
  if (data.m_nDLFUSquares >= 8) return NO_SQUARE;

  const uint8_t index = data.m_nDLFUSquares++;
  // Walks the line backwards and undoes each move that ended on the square being followed. For a
  // knight that went 57 to 42 and then 42 to 27, listing 27 gives 42 after the latest move and 57
  // after the earlier one. The position without a parent ends the walk, and its own last move is
  // not looked at.
  TSquare origin = square;
  for (const TChessboard* position = this; position->m_pParent; position = position->m_pParent)
    if (position->m_LastMove.m_To == origin) origin = position->m_LastMove.m_From;
  data.m_aDLFUSquares[index] = square;
  data.m_aDLFUOriginSquares[index] = origin;
  m_aDLFUSquares[index] = square;
  return index;
}

uint8_t TChessboard::AddDLFUSquareWithHeurParams(uint8_t square) {
  const uint8_t index = AddDLFUSquare(square);
  // A refused square changes no entry, so the parameters are recomputed only after a real
  // addition.
  if (index != NO_SQUARE) m_HeurParams = ComputeHeurParams();
  return index;
}

// Closes the gap by moving the later entries one slot forward in all three arrays together, so
// that one index keeps meaning one figure. If the caller passes its own counter, that one is
// lowered and the count in the search data stays as it was. An index at or beyond the count is
// ignored.
void TChessboard::RemoveDLFUSquareAt(uint8_t index, uint8_t* pCount) {
  TSearchData& data = *m_pSearchData;
  uint8_t& count = pCount ? *pCount : data.m_nDLFUSquares;
  if (index >= count) return;
  for (int i = index; i + 1 < count; ++i) {
    m_aDLFUSquares[i] = m_aDLFUSquares[i + 1];
    data.m_aDLFUSquares[i] = data.m_aDLFUSquares[i + 1];
    data.m_aDLFUOriginSquares[i] = data.m_aDLFUOriginSquares[i + 1];
  }
  --count;
}

// Questions and edits of the node analysis.

namespace {

// The bound keeps the empty marker out of the distance calculation. Distance 0 passes too, so a
// listed figure's own square counts as next to it.
bool IsWithinOneSquare(int a, int b) { return a < 64 && SquareDistance(a, b) <= 1; }

}  // namespace

bool TChessboard::IsNextToDLFUFigure(int square) const {
  if (!(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return false;
  const int count = ListedCount(*m_pSearchData);
  return std::any_of(m_aDLFUSquares, m_aDLFUSquares + count,
                     [square](TSquare listed) { return IsWithinOneSquare(listed, square); });
}

// Both lists must name the square at the same index, which holds only while the figure stands on
// the square it was listed with. A figure that has moved away and been followed fails the test.
bool TChessboard::IsDLFUFigureOnListedSquare(int square) const {
  if (!(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return false;
  const TSearchData& data = *m_pSearchData;
  for (int i = 0; i < ListedCount(data); ++i)
    if (m_aDLFUSquares[i] == square && data.m_aDLFUSquares[i] == square) return true;
  return false;
}

// The extra set is keyed by the squares stored in the search data. The shared index leads from the
// figure's present square back to that key, so a figure that has moved is still recognised as an
// extra one.
bool TChessboard::IsDLFUExtraSquareFigure(int square) const {
  const TSearchData& data = *m_pSearchData;
  for (int i = 0; i < ListedCount(data); ++i)
    if (m_aDLFUSquares[i] == square) return data.m_setDLFUExtraSquares.Contains(data.m_aDLFUSquares[i]);
  return false;
}

bool TChessboard::HasUndefendedDLFUExtraFigureNear(int square) {
  const TSearchData& data = *m_pSearchData;
  for (int i = 0; i < ListedCount(data); ++i) {
    const TSquare figure = m_aDLFUSquares[i];
    if (!IsWithinOneSquare(figure, square) || !data.m_setDLFUExtraSquares.Contains(data.m_aDLFUSquares[i]))
      continue;
    // Undefended means that no black figure attacks the listed figure's own square.
    if (!IsSquareAttackedByBlack(FileOf(figure), RankOf(figure))) return true;
  }
  return false;
}

void TChessboard::KeepOnlyDLFUSquare(int square) {
  TSearchData& data = *m_pSearchData;
  // Runs from the end to the front: a removal shifts only entries behind the index, and those have
  // already been checked, so none is skipped.
  for (int i = ListedCount(data) - 1; i >= 0; --i)
    if (m_aDLFUSquares[i] != square) RemoveDLFUSquareAt(uint8_t(i));
  // Removal only shifts and lowers the count, leaving old squares behind the new end. They are
  // overwritten here so that lookups over all eight slots do not find them.
  for (int i = data.m_nDLFUSquares; i < kMaxListed; ++i)
    m_aDLFUSquares[i] = data.m_aDLFUSquares[i] = data.m_aDLFUOriginSquares[i] = NO_SQUARE;
}

// The count comparison comes first as a cheap filter: with three listed squares Black must have
// exactly four officers. The board scan then checks that each officer missing from the list is a
// rook at most one square from the black king.
bool TChessboard::IsOnlyUnlistedBlackOfficerRookBesideKing() const {
  if (CountOfficers(m_aFigureCounts, BLACK) != m_pSearchData->m_nDLFUSquares + 1) return false;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    if (!IsBlack(code) || KindOf(code) < BISHOP || IndexInBlockedFigureList(square) != NO_SQUARE) continue;
    if (code != BLACK_ROOK || SquareDistance(square, m_BlackKing.Square()) > 1) return false;
  }
  return true;
}

// Blocked listed figures counted kind by kind.

namespace {

// Helpers of the blocked-figure list.
bool IsListedFigureOfKindBlocked(TChessboard& position, TFigureCode code, int square) {
  // The sets and the counter are fresh for each call, so one figure's test leaves nothing behind
  // for the next.
  TSquareSet reached, work;
  uint8_t counter = 1;
  const int file = FileOf(square), rank = RankOf(square);
  switch (code) {
    case BLACK_QUEEN: return position.IsBlackQueenConfined(file, rank, reached, work);
    case BLACK_ROOK: return position.IsBlackRookConfined(file, rank, counter, work);
    case BLACK_BISHOP: return position.IsBlackBishopConfined(file, rank, counter, work, 1);
    case BLACK_KNIGHT: return position.AreAllKnightJumpSquaresBlack(square);
    // Pawns and the king have no confinement test here and are reported as not blocked, so listed
    // pawns never enter the blocked counts.
    default:
      return false;
  }
}

}  // namespace

// Jumps off the board are skipped, so a knight on square 56 is judged by two squares alone. Unlike
// IsShutInByBlackMen, this accepts the black king as a blocker.
bool TChessboard::AreAllKnightJumpSquaresBlack(int square) const {
  for (const auto& jump : g_abKnightJumps) {
    const int f = FileOf(square) + jump[0], r = RankOf(square) + jump[1];
    if (IsOnBoardSquare(f, r) && !IsBlack(m_Board[MakeSquare(f, r)])) return false;
  }
  return true;
}

namespace {

// The listed figures of the kind that stood on their listed squares in the
// search's root position and are blocked where they stand now.
uint8_t CountBlockedListedFiguresOfKind(TChessboard& position, TFigureCode code, uint8_t cachedAtRoot) {
  // The root count is final at the root itself. A root count of zero also settles deeper positions
  // without a scan, so a kind with no blocked figure at the root stays at zero throughout the
  // line.
  if (position.m_nMoves == position.m_nRootMoves || cachedAtRoot == 0) return cachedAtRoot;
  const TSearchData& data = *position.m_pSearchData;
  const TChessboard* root = data.m_pRootChessboard;
  uint8_t count = 0;
  for (int i = 0; i < ListedCount(data); ++i) {
    const TSquare listed = data.m_aDLFUSquares[i];
    // The kind is read from the root board, because by now the listed square may be empty or hold
    // another figure.
    if (listed > 63 || !root || root->m_Board[listed] != code) continue;
    // A figure that can no longer be traced drops out. With two blocked rooks at the root, one
    // since gone and the other still confined, the result is 1.
    const TSquare now = position.TraceFigureFromRoot(listed);
    if (now != NO_SQUARE && IsListedFigureOfKindBlocked(position, code, now)) ++count;
  }
  return count;
}

// Reads the listed squares straight from the given board, so it has to be called with the root
// position, as InstallDLFUListFromSearchData does. That caller has also clamped the entry count
// beforehand.
void CountBlockedListedFiguresAtRoot(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  // The two arrays run in parallel: the counter at each index must belong to the figure code at
  // the same index below.
  uint8_t* const counts[] = {&data.m_nBlockedBlackQueens, &data.m_nBlockedBlackRooks, &data.m_nBlockedBlackBishops,
                             &data.m_nBlockedBlackKnights};
  const TFigureCode codes[] = {BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT};
  for (int kind = 0; kind < 4; ++kind) {
    *counts[kind] = 0;
    for (int i = 0; i < data.m_nDLFUSquares; ++i) {
      const TSquare listed = data.m_aDLFUSquares[i];
      if (listed < 64 && position.m_Board[listed] == codes[kind] &&
          IsListedFigureOfKindBlocked(position, codes[kind], listed))
        ++*counts[kind];
    }
  }
}

}  // namespace

// Each of these four wrappers must pair its figure code with the root count of the same kind,
// since that count is the answer at the root and the early exit below it.
uint8_t TChessboard::CountBlockedListedBlackQueens() {
  return CountBlockedListedFiguresOfKind(*this, BLACK_QUEEN, m_pSearchData->m_nBlockedBlackQueens);
}
uint8_t TChessboard::CountBlockedListedBlackRooks() {
  return CountBlockedListedFiguresOfKind(*this, BLACK_ROOK, m_pSearchData->m_nBlockedBlackRooks);
}
uint8_t TChessboard::CountBlockedListedBlackBishops() {
  return CountBlockedListedFiguresOfKind(*this, BLACK_BISHOP, m_pSearchData->m_nBlockedBlackBishops);
}
uint8_t TChessboard::CountBlockedListedBlackKnights() {
  return CountBlockedListedFiguresOfKind(*this, BLACK_KNIGHT, m_pSearchData->m_nBlockedBlackKnights);
}

uint8_t TChessboard::CountBlackRooksAndQueensOnListedSquares() const {
  const TSearchData& data = *m_pSearchData;
  // Starts from the heavy figures set aside in the search data, so the result can exceed the
  // number of rooks and queens found on listed squares.
  uint8_t count = data.m_nDLFUSetAsideHeavyFigures;
  for (int i = 0; i < ListedCount(data); ++i) {
    const TSquare square = m_aDLFUSquares[i];
    count += square < 64 && (m_Board[square] == BLACK_ROOK || m_Board[square] == BLACK_QUEEN);
  }
  return count;
}

// Tests on the listed figures.

uint8_t TChessboard::FindUnblockListIndex(int square) const {
  // Stricter than IndexInBlockedFigureList: the heuristic must be on, only counted entries are
  // searched and empty slots never match, so asking for NO_SQUARE finds nothing.
  if (!(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return NO_LIST_INDEX;
  for (int i = 0; i < ListedCount(*m_pSearchData); ++i)
    if (m_aDLFUSquares[i] < 64 && m_aDLFUSquares[i] == square) return static_cast<uint8_t>(i);
  return NO_LIST_INDEX;
}

bool TChessboard::IsDLFUSquare(int square) const { return FindUnblockListIndex(square) != NO_LIST_INDEX; }

bool TChessboard::IsLastMoveTargetInDLFUList() const { return IsDLFUSquare(m_LastMove.m_To); }

namespace {

// Free ways out of a listed figure: a line direction with its next two
// squares empty, a knight jump onto a square without a black figure.
int CountFreeWaysOut(const TChessboard& position, int square, int limit) {
  // Counting stops at the limit, so the result means "at least this many" once it is reached.
  // Callers pass 2 and treat a figure with two ways as free. A rook on square 0 has two ways if 8,
  // 16, 1 and 2 are empty, and one way if a figure stands on 1.
  const TFigureCode code = position.m_Board[square];
  const int file = FileOf(square), rank = RankOf(square);
  int ways = 0;
  if (code == BLACK_KNIGHT) {
    for (const auto& jump : g_abKnightJumps)
      if (IsOnBoardSquare(file + jump[0], rank + jump[1]) &&
          !IsBlack(position.m_Board[MakeSquare(file + jump[0], rank + jump[1])]) && ++ways >= limit)
        break;
    return ways;
  }
  // Pawns, the king and empty squares give no ways out, so callers that care about the kind have
  // to check it themselves.
  if ((code & (ROOK | BISHOP)) == 0 || KindOf(code) == KNIGHT) return 0;
  for (const auto& step : g_abKingSteps) {
    if (!MovesAlong(code, step[0], step[1])) continue;
    // Only the second square needs the board check, since the first lies between it and the
    // figure. White figures block a line here, although a knight may jump onto one.
    const int f1 = file + step[0], r1 = rank + step[1], f2 = f1 + step[0], r2 = r1 + step[1];
    if (IsOnBoardSquare(f2, r2) && position.m_Board[MakeSquare(f1, r1)] == EMPTY &&
        position.m_Board[MakeSquare(f2, r2)] == EMPTY && ++ways >= limit)
      break;
  }
  return ways;
}

}  // namespace

namespace {

// The listed square the position's list no longer follows: its figure left
// the list (taken) while the search data still lists it. Squares still
// followed are known by their origin squares.
bool IsFollowedByPositionList(const TChessboard& position, int square) {
  // An entry counts as followed while the position still holds a real square for it. The
  // comparison uses the origin, because the figure may have moved on since.
  const TSearchData& data = *position.m_pSearchData;
  for (int i = 0; i < ListedCount(data); ++i)
    if (position.m_aDLFUSquares[i] < 64 && data.m_aDLFUOriginSquares[i] == square) return true;
  return false;
}

// Some position of the line, this one up to the first without a parent, was
// reached by a move onto the square.
bool DidLineMoveOntoSquare(const TChessboard& position, int square) {
  for (const TChessboard* p = &position; p->m_pParent; p = p->m_pParent)
    if (p->m_LastMove.m_To == square) return true;
  return false;
}

}  // namespace

// Looks at entries the search data still lists but the position has lost, and asks whether square
// c matters to the black figure now standing there. The result is 0 for no effect, 1 when c
// touches the figure on its line but the way beyond is closed, and 2 when a way opens. The first
// entry that gives a result ends the scan.
uint8_t TChessboard::TestDLFUFiguresStillBlocked(int c, int x) {
  if (!(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return 0;
  const TSearchData& data = *m_pSearchData;
  const int count = ListedCount(data);
  const int followed = int(std::count_if(m_aDLFUSquares, m_aDLFUSquares + count, [](TSquare s) { return s < 64; }));
  // When every counted entry still has a square on the board, there is no lost entry to examine.
  if (count <= followed) return 0;
  const bool bChecked = data.m_bDLFUEff != 0;
  for (int i = 0; i < count; ++i) {
    const int s = data.m_aDLFUSquares[i];
    if (s > 63 || IsFollowedByPositionList(*this, s) || s == c) continue;
    const TFigureCode code = m_Board[s];
    // With the flag set, a figure that arrived by a move of this line is passed over, leaving only
    // those that stood there throughout.
    if (!IsBlack(code) || (bChecked && DidLineMoveOntoSquare(*this, s))) continue;
    if (KindOf(code) == KNIGHT) {
      if (CountFreeWaysOut(*this, s, 2) < 2 && IsKnightJump(s, c)) return 2;
      continue;
    }
    if ((code & (ROOK | BISHOP)) == 0 || CountFreeWaysOut(*this, s, 2) >= 2) continue;
    const int df = FileOf(c) - FileOf(s), dr = RankOf(c) - RankOf(s);
    const int distance = SquareDistance(s, c);
    if (distance <= 1 && MovesAlong(code, df, dr)) {
      // Takes one more step in the same direction. For a rook on 56 and c on 48 the square beyond
      // is 40: empty or white gives 2, a black figure or the board's edge gives 1.
      const int f = FileOf(c) + df, r = RankOf(c) + dr;
      return IsOnBoardSquare(f, r) && !IsBlack(m_Board[MakeSquare(f, r)]) ? 2 : 1;
    }
    if (bChecked && distance == 2 && ShareLine(s, c) && MovesAlong(code, Sign(df), Sign(dr))) {
      // On a shared line at distance two the average is the square between: 56 and 40 give 48. It
      // must be empty and must not be x.
      const int middle = (s + c) / 2;
      if (m_Board[middle] == EMPTY && middle != x) return 2;
    }
  }
  return 0;
}

// Uses the same scale of 0, 1 and 2 for the square a move leaves. Figures that already have two
// free ways out are passed over, as is the moving figure itself, and the first entry that gives a
// result decides.
uint8_t TChessboard::DoesMoveUnblockDLFUFigure(int from, int to) const {
  const TSearchData& data = *m_pSearchData;
  const bool ownList = data.m_bDLFUEff != 0;
  for (int i = 0; i < ListedCount(data); ++i) {
    const TSquare root = data.m_aDLFUSquares[i];
    // With the flag set the figure is looked up where it stands now, otherwise on its listed
    // square.
    const TSquare now = ownList ? m_aDLFUSquares[i] : root;
    if (now > 63 || root > 63 || now == from) continue;
    const TFigureCode code = m_Board[now];
    if (CountFreeWaysOut(*this, now, 2) >= 2) continue;
    if (code == BLACK_KNIGHT) {
      if (IsKnightJump(from, root)) return 2;
      continue;
    }
    if (!IsBlack(code) || (code & (ROOK | BISHOP)) == 0) continue;
    // Nearness is measured from the listed square even when the figure has moved on from it.
    const int distance = SquareDistance(from, root);
    if (!ownList || now == root) {
      const int df = FileOf(from) - FileOf(root), dr = RankOf(from) - RankOf(root);
      if (distance == 1 && MovesAlong(code, df, dr)) {
        const int f = FileOf(from) + df, r = RankOf(from) + dr;
        return !IsOnBoardSquare(f, r) || IsBlack(m_Board[MakeSquare(f, r)]) ? 1 : 2;
      }
      if (ownList && distance == 2 && ShareLine(from, root) && MovesAlong(code, Sign(df), Sign(dr))) {
        // A move that lands between the two squares closes the line again. With the listed figure
        // on 56 and a move from 40 to 48, the middle square is the target and this case does not
        // apply.
        const int middle = (from + root) / 2;
        if (m_Board[middle] == EMPTY && middle != to) return 2;
      }
    } else if (distance <= 2 && ShareLine(from, now) && IsPathEmpty(from, now) &&
               MovesAlong(code, Sign(FileOf(from) - FileOf(now)), Sign(RankOf(from) - RankOf(now)))) {
      // The figure followed its line out; the move goes on beyond the vacated square.
      if (FileDistance(to, now) > FileDistance(from, now) || RankDistance(to, now) > RankDistance(from, now)) return 2;
    }
  }
  return 0;
}

namespace {

// A listed figure still shut in, near enough its root square, could use the
// target square. With bFollowLastMove the position's list follows its last
// move entry by entry as the scan reaches it, so the entries behind the first
// hit keep their old squares.
template <bool bFollowLastMove, class TPosition>
bool CanShutInListedFigureUseSquare(TPosition& position, int target) {
  const TSearchData& data = *position.m_pSearchData;
  for (int i = 0; i < ListedCount(data); ++i) {
    TSquare square = position.m_aDLFUSquares[i];
    if (square > 63) continue;
    // The figure followed its own move: the list goes with it.
    if constexpr (bFollowLastMove)
      if (position.m_LastMove.m_From == square) square = position.m_aDLFUSquares[i] = position.m_LastMove.m_To;
    // A figure already on the target has nothing to reach, and one with two free ways out is no
    // longer shut in.
    if (square == target || CountFreeWaysOut(position, square, 2) >= 2) continue;
    if (SquareDistance(data.m_aDLFUSquares[i], target) > 2) continue;
    if (CanListedFigureUseSquare(position, square, target)) return true;
  }
  return false;
}

}  // namespace

// This question also edits the position: the list entry of the figure that made the last move is
// advanced to its new square. The first argument is not used.
uint8_t TChessboard::CanBlockedBlackFigureReachSquare(int, int target) {
  return CanShutInListedFigureUseSquare<true>(*this, target);
}

uint8_t TChessboard::DoesMoveApproachBlockedDLFUFigure(int, int to) {
  return CanShutInListedFigureUseSquare<true>(*this, to);
}

// Works on a const position because the list update is compiled out of this form. A listed figure
// that has just moved is therefore still looked for on its old square.
bool TChessboard::CanDLFUFigureUnblock(int, int to) const { return CanShutInListedFigureUseSquare<false>(*this, to); }

namespace {

bool CanListedFigureUseSquare(const TChessboard& position, int square, int target) {
  // A knight needs only the jump and a pawn only the square straight ahead. A line piece needs a
  // matching direction, an empty path and some way to continue from the target, so reaching a dead
  // end does not count.
  const TFigureCode code = position.m_Board[square];
  if (code == BLACK_KNIGHT) return IsKnightJump(square, target);
  if (code == BLACK_PAWN) return target == square - 8;
  if (!ShareLine(square, target)) return false;
  const int df = Sign(FileOf(target) - FileOf(square)), dr = Sign(RankOf(target) - RankOf(square));
  if (code == BLACK_BISHOP && (df == 0 || dr == 0)) return false;
  if (code == BLACK_ROOK && df != 0 && dr != 0) return false;
  if (!position.IsPathEmpty(square, target)) return false;
  // A rook on 56 aiming at 48 can run on if 40 holds no black figure. Otherwise the ring around 40
  // is examined.
  const int beyondFile = FileOf(target) + df, beyondRank = RankOf(target) + dr;
  if (IsOnBoardSquare(beyondFile, beyondRank) && !IsBlack(position.m_Board[MakeSquare(beyondFile, beyondRank)]))
    return true;
  // Blocked beyond: the figure may still turn off around the next square.
  for (const auto& step : g_abKingSteps) {
    // The square beyond may itself lie off the board, so each square of the ring is checked on its
    // own.
    const int f = beyondFile + step[0], r = beyondRank + step[1];
    if (IsOnBoardSquare(f, r) && MakeSquare(f, r) != square && !IsBlack(position.m_Board[MakeSquare(f, r)]))
      return true;
  }
  return false;
}

}  // namespace

// Free figures of each side, and a knight dropped from a candidate list.

void TChessboard::RemoveFarthestBlackKnightFromSquareList(TSquare* pSquares, uint8_t& count) {
  int farthest = -1, bestDistance = -1;
  for (int i = 0; i < count; ++i) {
    const TSquare square = pSquares[i];
    if (square > 63 || m_Board[square] != BLACK_KNIGHT) continue;
    const int distance = SquareDistance(square, m_BlackKing.Square());
    // The strict comparison keeps the earliest entry among knights equally far from the king.
    if (distance > bestDistance) bestDistance = distance, farthest = i;
  }
  if (farthest < 0) return;
  TSearchData& data = *m_pSearchData;
  // When the caller passes the search data's own list, the origins and the position's list have to
  // shift with it, or the indexes would no longer match. Another candidate list is shortened
  // alone.
  const bool rootList = pSquares == data.m_aDLFUSquares;
  for (int i = farthest; i + 1 < count; ++i) {
    pSquares[i] = pSquares[i + 1];
    if (rootList) {
      data.m_aDLFUOriginSquares[i] = data.m_aDLFUOriginSquares[i + 1];
      m_aDLFUSquares[i] = m_aDLFUSquares[i + 1];
    }
  }
  --count;
}

void TChessboard::ListUnconfinedBlackFigures(TSquareList64& squares) {
  auto stage = [&](TFigureCode code) {
    for (int square = 0; square < 64; ++square)
      if (m_Board[square] == code && !IsListedFigureOfKindBlocked(*this, code, square))
        squares.AddUnique(static_cast<TSquare>(square));
    // Judges the whole list, not just this kind's additions, so a list that arrives with entries
    // ends the search after the queens.
    return squares.m_nCount > 0;
  };
  // The order sets the priority: a kind is examined only if the stronger ones before it gave
  // nothing. Knights come last and use their own boxed-in test.
  if (stage(BLACK_QUEEN) || stage(BLACK_ROOK) || stage(BLACK_BISHOP)) return;
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == BLACK_KNIGHT && !IsBlackKnightBoxedIn(FileOf(square), RankOf(square)))
      squares.AddUnique(static_cast<TSquare>(square));
}

void TChessboard::ListWhiteFiguresNotShutInByPawns(TSquareList64& squares) {
  auto stage = [&](TFigureCode code) {
    for (int square = 0; square < 64; ++square)
      if (m_Board[square] == code && !IsWhiteFigureSealedByPawns(square))
        squares.AddUnique(static_cast<TSquare>(square));
    return squares.m_nCount > 0;
  };
  if (stage(WHITE_QUEEN) || stage(WHITE_ROOK)) return;
  // The results are ignored on purpose of the flow: bishops and knights are gathered together,
  // whereas a queen or rook found earlier ends the search.
  stage(WHITE_BISHOP);
  stage(WHITE_KNIGHT);
}

// Listed figures moving out along a line.

bool TChessboard::CanListedFigureTurnOffNearRootSquare(int root, int beside, TFigureCode figure, int fileStep,
                                                       int rankStep) const {
  const int file = FileOf(beside), rank = RankOf(beside);
  auto freeAt = [&](int f, int r) { return IsOnBoardSquare(f, r) && !IsBlack(m_Board[MakeSquare(f, r)]); };
  switch (figure) {
    case BLACK_BISHOP:
      // These are the two squares across the bishop's line: for a step of (1, 1) they lie at (-1,
      // +1) and (+1, -1) from the square reached.
      return freeAt(file - fileStep, rank + rankStep) || freeAt(file + fileStep, rank - rankStep);
    case BLACK_ROOK:
      return rankStep != 0 ? freeAt(file - 1, rank) || freeAt(file + 1, rank)
                           : freeAt(file, rank - 1) || freeAt(file, rank + 1);
    case BLACK_QUEEN:
      for (const auto& step : g_abKingSteps) {
        const int f = file + step[0], r = rank + step[1];
        if (!IsOnBoardSquare(f, r)) continue;
        // A black neighbour is looked past by one square, since it may leave a way behind it. Any
        // other neighbour counts only if it lies more than one square from the root square: with
        // root 56 and the queen considered on 48, square 41 qualifies and 49 does not.
        if (IsBlack(m_Board[MakeSquare(f, r)])) {
          if (freeAt(f + step[0], r + step[1])) return true;
        } else if (SquareDistance(MakeSquare(f, r), root) > 1) {
          return true;
        }
      }
      return false;
    default:
      return false;
  }
}

bool TChessboard::CanListedBlackFigureMoveOut(int index, int otherIndex) {
  const TSearchData& data = *m_pSearchData;
  const TSquare square = m_aDLFUSquares[index];
  if (square > 63) return false;
  const TFigureCode figure = m_Board[square];
  const int root = data.m_aDLFUSquares[index], otherRoot = data.m_aDLFUSquares[otherIndex];
  // Two goals are tried in turn: the square the last move left, then the listed square of the
  // other entry.
  for (const int target : {static_cast<int>(m_LastMove.m_From), otherRoot}) {
    if (CanListedFigureHeadFor(*this, square, figure, root, target)) return true;
    // The second attempt is made only if it differs from the first and the figure stands on
    // neither goal.
    if (target == otherRoot || square == target || otherRoot == square) return false;
  }
  return false;
}

namespace {

// One attempt of the listed figure on the square toward the target square.
bool CanListedFigureHeadFor(TChessboard& position, int square, TFigureCode figure, int root, int target) {
  if (target > 63) return false;
  if (figure == BLACK_KNIGHT)
    return IsKnightJump(square, target) && !position.IsBlackFigurePinned(FileOf(square), RankOf(square));
  const int df = FileOf(target) - FileOf(square), dr = RankOf(target) - RankOf(square);
  // Equal squares are rejected before the direction test, because a zero step has no direction and
  // would keep the walk below on the spot.
  if ((df == 0 && dr == 0) || !ShareLine(square, target) || !MovesAlong(figure, Sign(df), Sign(dr))) return false;
  const int fileStep = Sign(df), rankStep = Sign(dr);
  if (position.IsBlackFigurePinnedForStep(FileOf(square), RankOf(square), fileStep, rankStep)) return false;
  const bool ownList = position.m_pSearchData->m_bDLFUEff != 0;
  int remembered = -1;
  // The target only gives the direction, and the walk may run past it. Without the flag one step
  // onto a square free of black figures is enough. With it, the figure must get more than one
  // square from its root: a rook listed and standing on 56 remembers 48 and succeeds on 40, if
  // neither holds a black figure and 48 is empty.
  for (int f = FileOf(square) + fileStep, r = RankOf(square) + rankStep; IsOnBoardSquare(f, r);
       f += fileStep, r += rankStep) {
    const TSquare next = MakeSquare(f, r);
    const TFigureCode code = position.m_Board[next];
    if (IsBlack(code)) break;
    if (!ownList) return true;
    const int distance = SquareDistance(next, root);
    if (distance > 1) return true;
    if (distance == 1) remembered = next;
    if (IsWhite(code)) break;
  }
  // The line ended beside the root square, so the figure gets out only by turning off from the
  // last such square.
  return remembered >= 0 && position.CanListedFigureTurnOffNearRootSquare(root, remembered, figure, fileStep, rankStep);
}

}  // namespace

bool TChessboard::DoesVacatedSquareLetBlackPawnUnblockListedFigure() {
  // Needs two moves behind this position: Black's reply, which led here, and the white move before
  // it, whose starting square is the vacated one.
  if (!(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) || !m_pParent || !m_pParent->m_pParent) return false;
  TChessboard& afterWhite = *m_pParent;
  TChessboard& beforeWhite = *afterWhite.m_pParent;
  const TMove& white = afterWhite.m_LastMove;
  const bool whiteCaptured = !white.IsPass() && beforeWhite.m_Board[white.m_To] != EMPTY;
  if (whiteCaptured || m_LastMove.m_To == white.m_To || HasWhiteSafeCheckEntry() || HasSafeWhiteMoveAmongSelected())
    return false;
  TSquare excluded = NO_SQUARE;
  if (m_SpecialHeuristics & SH_KEYWHITEFIGURE) {
    TSquareAndFlag slider;
    excluded = FindWhiteSliderPinningOnKeyLine(slider).m_Square;
  }
  // A black figure White now wins outright settles more than the pawn does.
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    if (!IsBlack(code) || code == BLACK_KING || square == excluded) continue;
    if (!CanWhiteCaptureOnSquareSafely(FileOf(square), RankOf(square))) continue;
    // A figure White could already win before the move is nothing new and does not decide the
    // question. Only a newly winnable one ends it with false.
    if (beforeWhite.m_Board[square] == code &&
        beforeWhite.CanWhiteCaptureOnSquareSafely(FileOf(square), RankOf(square)))
      continue;
    return false;
  }
  const int vacated = white.m_From;
  // The pawn must stand directly above the vacated square: for 36 that is 44. The rank limit also
  // keeps the index on the board.
  if (RankOf(vacated) >= 6 || m_Board[vacated + 8] != BLACK_PAWN) return false;
  if (CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(vacated), RankOf(vacated), m_LastMove.m_To)) return false;
  // The pawn's step onto the vacated square is then tested like any other move: does leaving its
  // own square open a way for a listed figure?
  return DoesMoveUnblockDLFUFigure(vacated + 8, vacated) != 0;
}

// Listed figures freeing each other.

namespace {

// The two forms of the freeing test of listed figures.
template <bool bStrict>
bool CanListedFigureNearEntryGetFree(TChessboard& position, int entry) {
  // Looks for another listed figure, valued against the given entry, that stands within two
  // squares of it and can move out. The strict form wants a higher value, the other also accepts
  // an equal one, so two listed rooks can matter to each other only in the latter.
  const TSearchData& data = *position.m_pSearchData;
  const int count = ListedCount(data);
  if (count <= 1) return false;
  const int here = position.m_aDLFUSquares[entry], root = data.m_aDLFUSquares[entry];
  // A figure taken off is valued by what stood on its root square.
  const TChessboard* rootPosition = data.m_pRootChessboard;
  const int value = here <= 63     ? FigureValue(position.m_Board[here])
                    : rootPosition ? FigureValue(rootPosition->m_Board[root])
                                   : 0;
  for (int other = 0; other < count; ++other) {
    const int square = position.m_aDLFUSquares[other];
    if (other == entry || square > 63) continue;
    const int otherValue = FigureValue(position.m_Board[square]);
    if (bStrict ? otherValue <= value : otherValue < value) continue;
    // Nearness to the entry's listed square is enough, so an entry whose figure has been taken
    // still has a place to measure from.
    const bool bNear = (here <= 63 && SquareDistance(square, here) <= 2) || SquareDistance(square, root) <= 2;
    if (bNear && position.CanListedBlackFigureMoveOut(other, entry)) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::CanStrongerDLFUFigureGetFree(int entry) {
  return CanListedFigureNearEntryGetFree<true>(*this, entry);
}
bool TChessboard::CanNoWeakerDLFUFigureGetFree(int entry) {
  return CanListedFigureNearEntryGetFree<false>(*this, entry);
}

// Counts over the list.

uint8_t TChessboard::CountUnlistedBlackOfficers() const {
  // While the heuristic is off the list is not consulted, and every black officer is counted.
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    if (IsBlack(code) && IsOfficerKind(KindOf(code)) &&
        !((m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && IndexInBlockedFigureList(square) != NO_SQUARE))
      ++count;
  }
  return count;
}

// Reads the present board, so a listed pawn that has since promoted is no longer counted.
uint8_t TChessboard::CountBlackPawnsInDLFUList() const {
  uint8_t count = 0;
  for (int i = 0; i < ListedCount(*m_pSearchData); ++i)
    count += m_aDLFUSquares[i] < 64 && m_Board[m_aDLFUSquares[i]] == BLACK_PAWN;
  return count;
}
