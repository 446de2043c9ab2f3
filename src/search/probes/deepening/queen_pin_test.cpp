// The queen-pin quick test: the white queen pins a black rook beside the
// black king on a diagonal. A threat search (White passes and still mates)
// and a direct search decide whether the pattern deserves the final search
// under SH_ZUGZWANGTRIANGLES.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"

namespace {

// Puts the special-heuristics word and its parameters back on every way out.
class TWordRestorer {
 public:
  explicit TWordRestorer(TChessboard& position) : m_Position(position), m_Word(position.m_SpecialHeuristics) {}
  ~TWordRestorer() {
    m_Position.m_SpecialHeuristics = m_Word;
    m_Position.m_HeurParams = m_Position.ComputeHeurParams();
  }
  TWordRestorer(const TWordRestorer&) = delete;
  TWordRestorer& operator=(const TWordRestorer&) = delete;

 private:
  TChessboard& m_Position;
  const TSpecialHeuristics m_Word;
};

// White passes on a copy of the position in slot: the white king's square
// twice, one ply fewer, the ply value of those plies cleared.
TChessboard& PlayWhitePass(TChessboard& position, TChessboard& slot) {
  slot = position;
  slot.m_pParent = &position;
  const TSquare king = TSquare(position.m_WhiteKing.Square());
  slot.m_LastMove = TMove{king, king, 0, 0};
  slot.m_nMoves = uint16_t(position.m_nMoves - 1);
  position.m_pSearchData->m_ashPlyValue[slot.m_nMoves] = 0;
  return slot;
}

// A copy searched as if its search had plies plies: the plies at the root
// raised by as much, and no parent when it is a root then.
void CutToPlies(TChessboard& copy, uint16_t plies) {
  copy.m_nRootMoves = uint16_t(copy.m_nRootMoves + plies - copy.m_nMoves);
  copy.m_nMoves = plies;
  if (copy.m_nRootMoves == plies) copy.m_pParent = nullptr;
}

// A stop or redirect meant for the thread ends the test.
bool IsInterrupted(const TChessboard& position) {
  const TSolvingState state = position.m_pProblem->GetSolvingState();
  return state.m_nState >= SOLVING_REDIRECT &&
         (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == position.m_pSearchData->m_shWorkerId);
}

// Runs search on the position with SH_USEBLOCKBLACKPAWNSLEVEL added, as the
// quick test's search of the given depth; its result.
template <class TSearch>
int8_t SearchWithBlockedBlackPawns(TChessboard& position, int16_t depth, TSearch&& search) {
  const TScopedValue marker(position.m_pSearchData->m_shQueenPinTestDepth, depth);
  const TScopedValue params(position.m_HeurParams, position.m_HeurParams);
  const TScopedValue word(position.m_SpecialHeuristics, position.m_SpecialHeuristics | SH_USEBLOCKBLACKPAWNSLEVEL);
  position.m_HeurParams = position.ComputeHeurParams();
  return search(position);
}

}  // namespace

bool TChessboard::IsQueenPinningRookBesideBlackKing() const {
  const int queen = m_WhiteQueen, king = m_BlackKing.Square();
  if (queen == NO_SQUARE || !ShareDiagonal(queen, king) || AreAdjacentOrEqual(queen, king)) return false;
  const int step = StepTowards(queen, king);
  int lastRook = -1;
  for (int square = queen + step; square != king; square += step) {
    if (m_Board[square] == BLACK_ROOK)
      lastRook = square;
    else if (m_Board[square] != EMPTY)
      return false;
  }
  return lastRook >= 0 && AreAdjacentOrEqual(lastRook, king);
}

template <int nBlackNodeKind>
bool TChessboard::QuickTestQueenPinsRookBesideBlackKing(TMove* pKeyMove) {
  TSearchData& data = *m_pSearchData;
  const uint16_t plies = m_nMoves;
  if (!m_bFigureListsValid || !m_aFigureCounts[FC_WHITE_QUEENS] || m_nPass == EXACT_PASS ||
      m_WhiteKingChecker != CHECKER_NONE || plies < 21)
    return false;
  if (m_LastMove.PromotedKind() && !CanWhiteCaptureOnSquareSafely(FileOf(m_LastMove.m_To), RankOf(m_LastMove.m_To)))
    return false;
  if (!IsQueenPinningRookBesideBlackKing() || data.m_bQueenPinTestRunning || data.m_shQueenPinTestDepth != -1 ||
      CanAnyBlackPawnCapture() || CanBlackPawnMoveFreeListedFigure())
    return false;

  TWordRestorer word(*this);
  m_SpecialHeuristics &= ~SH_REDUCTIONTOGLOBREGPOS;
  const int third = (plies / 3) | 1;
  const int count = third < 3 ? 4 : std::min(third + 1, 14);

  // The threat: White passes and still mates within i plies.
  int depth = 0;
  for (int i = 2; i <= count && !depth; i += 2) {
    TChessboard& pass = PlayWhitePass(*this, data.m_pPlyStack[plies]);
    TChessboard& threat = data.m_pPlyStack[plies - 1];
    threat = pass;
    CutToPlies(threat, uint16_t(i));
    threat.m_nMoves = uint16_t(i + 1);
    const int8_t result = SearchWithBlockedBlackPawns(threat, int16_t(i), [&](TChessboard& position) {
      return PlayWhitePass(position, data.m_pPlyStack[i + 1]).FindMateBlackNode<nBlackNodeKind, 0>();
    });
    if (IsInterrupted(*this)) return false;
    if (result == RESULT_MATE) depth = i;
  }
  if (!depth) return false;

  // A direct mate within depth + 3 plies needs no pattern.
  TChessboard& direct = data.m_pPlyStack[depth + 4];
  direct = *this;
  direct.m_pParent = this;
  CutToPlies(direct, uint16_t(depth + 3));
  const int8_t directResult = SearchWithBlockedBlackPawns(
      direct, int16_t(depth + 3), [](TChessboard& position) { return position.FindMate<nBlackNodeKind, 0, 1>(true); });
  if (IsInterrupted(*this) || directResult == RESULT_MATE) return false;

  // The pattern and its key square.
  TQueenRookPattern& record = data.m_QueenRookPattern;
  ComputeQueenPinRecord(m_WhiteQueen);
  const TSquare keySquare = record.m_aQueenSquares[3] != NO_SQUARE ? record.m_aQueenSquares[3]
                            : record.m_aQueenSquares[0] == NO_SQUARE ? m_WhiteQueen
                                                                     : NO_SQUARE;
  if (keySquare != NO_SQUARE) {
    m_wFlags |= F_ROOT_PREPARATION_MARK;
    data.m_sqKeySquare = keySquare;
    data.m_nKeySquarePlies = plies;
  }
  if (record.m_aQueenSquares[0] == NO_SQUARE) return false;

  // The final search under SH_ZUGZWANGTRIANGLES.
  record.m_nSpare = uint8_t(depth + 1);
  std::copy(std::begin(m_Board), std::end(m_Board), record.m_Board);
  data.m_bQueenRookPatternStored = 1;
  m_wFlags |= F_ROOT_PREPARATION_MARK;
  const int8_t result = [&] {
    // The probes inside do not start the test again; the flag falls however the search ends.
    const TScopedValue running(data.m_bQueenPinTestRunning, uint8_t(1));
    const THeuristicsScope triangles(*this, m_SpecialHeuristics | SH_ZUGZWANGTRIANGLES);
    return FindMate<nBlackNodeKind, 0, 0>(true);
  }();
  if (result != RESULT_MATE) {
    data.m_bQueenRookPatternStored = 0;
    return false;
  }
  if (pKeyMove) *pKeyMove = data.m_LastMatingMove;
  return true;
}

template bool TChessboard::QuickTestQueenPinsRookBesideBlackKing<NODE_KIND_SOLVING>(TMove*);
template bool TChessboard::QuickTestQueenPinsRookBesideBlackKing<NODE_KIND_DEFENCE_REPORT>(TMove*);
template bool TChessboard::QuickTestQueenPinsRookBesideBlackKing<NODE_KIND_DEFENCE_PROOF>(TMove*);
