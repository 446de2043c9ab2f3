// The small operations of the mate-search nodes: the questions a node asks
// about Black's officers and its place in the line, the mate by a move onto
// Black's last target square, and the temporary register as the searches
// read and write it.

#include <algorithm>
#include <cstdint>

#include "board/chessboard.h"
#include "board/record/line_rights.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "registers/temporary/temp_register_gate.h"

// What a node asks about Black's officers and about its place in the line.

namespace {

constexpr bool IsBlackOfficer(TFigureCode code) {
  return IsBlack(code) && KindOf(code) != KING && KindOf(code) != PAWN;
}

bool HaveSameSquaresBut(const TChessboard& a, const TChessboard& b, int skipped) {
  for (int square = 0; square < 64; ++square)
    if (square != skipped && a.m_Board[square] != b.m_Board[square]) return false;
  return true;
}

}  // namespace

bool TChessboard::MatchesStoredPositionOrAncestor() const {
  const TSearchData& data = *m_pSearchData;
  if (m_nBlackFiguresCaptured != 1 || m_nWhiteFiguresCaptured != 0 || data.m_aBlackCapturedFigures[0] != BLACK_PAWN)
    return false;
  const int captured = data.m_aBlackCaptureSquares[0];
  const int kingDistance = SquareDistance(captured, m_BlackKing.Square());
  if (kingDistance > 1 && captured >= 16) return false;
  if (data.m_pRootChessboard && HaveSameSquaresBut(*this, *data.m_pRootChessboard, captured)) return true;
  const int below = m_nRootMoves - m_nMoves;
  for (int d = 2; d <= 6 && below >= d; d += 2) {
    const TChessboard& earlier = data.m_pPlyStack[m_nRootMoves - d + 1];
    if (earlier.m_nWhiteFiguresCaptured == 0 && earlier.m_nBlackFiguresCaptured == 0 &&
        HaveSameSquaresBut(*this, earlier, captured))
      return true;
  }
  return false;
}

bool TChessboard::DidCaptureLeaveBlackOfficersImmobile() {
  if (!m_pParent || m_LastMove.m_To >= 64 || !IsBlackOfficer(m_pParent->m_Board[m_LastMove.m_To])) return false;
  if (CountBlackOfficers(*this) == 0) return true;
  TSquareSet work{};
  return AreBlackOfficersBoxedInByOwnFigures(work);
}

bool TChessboard::HasMobileBlackOfficer() {
  if (CountBlackOfficers(*this) == 0) return false;
  for (int square = 0; square < 64; ++square)
    if (IsBlackOfficer(m_Board[square]) && CanBlackFigureMoveIgnoringPins(FileOf(square), RankOf(square))) return true;
  return false;
}

uint8_t TChessboard::CountBlackOfficersOutsideDLFUList() {
  const TSquare* listed = m_aDLFUSquares;
  const TSquare* listedEnd = listed + std::min<int>(m_pSearchData->m_nDLFUSquares, 8);
  uint8_t count = 0;
  // Officers on the board edge never count.
  for (int square = 0; square < 64; ++square)
    if (IsBlackOfficer(m_Board[square]) && !IsEdgeLine(FileOf(square)) && !IsEdgeLine(RankOf(square)) &&
        std::find(listed, listedEnd, square) == listedEnd)
      ++count;
  return count;
}

uint16_t TChessboard::CapRepliesWhiteMovesAfterQueenMove(const TChessboard& afterWhiteMove, uint16_t nWhiteMoves) {
  constexpr uint16_t CAP_MOVES = 4;
  constexpr uint8_t MAX_OFFICERS = 3;
  // The figure test first: the count scans the board.
  if (afterWhiteMove.m_Board[afterWhiteMove.m_LastMove.m_To] != WHITE_QUEEN || nWhiteMoves <= CAP_MOVES)
    return nWhiteMoves;
  return CountBlackOfficersOutsideDLFUList() < MAX_OFFICERS ? CAP_MOVES : nWhiteMoves;
}

bool TChessboard::HasWhiteMateInOneForwarder() { return HasWhiteMateInOne(); }

// The mate by a white move onto the square of Black's last move, in endings
// of few figures, as the registers know it.

namespace {

constexpr int MAX_FIGURES = 5;  // besides the kings
constexpr int MAX_MOVES_ONTO_SQUARE = 16;

}  // namespace

bool TChessboard::HasMatingMoveOntoLastTarget() {
  if (m_nMoves == 1 || CountMenBesidesKings(*this) > MAX_FIGURES) return false;
  TMove moves[MAX_MOVES_ONTO_SQUARE];
  const uint8_t count = GenerateWhiteMovesOntoSquare(m_LastMove.m_To, moves);
  TChessboard& child = m_pSearchData->m_pPlyStack[m_nMoves];
  for (uint8_t i = 0; i < count; ++i) {
    child = *this;
    child.m_pParent = this;
    if (child.MakeWhiteMove(moves[i]) && child.TestBlackRepliesByKnownResults() == KNOWN_MATE) return true;
  }
  return false;
}

// The temporary register as the searches read and write it.

namespace {

// The register the thread searches with: a trial's own while it runs, else
// the problem's.
TAggregatedTemporaryChessboardRegister& TempRegisterOf(const TChessboard& position) {
  TAggregatedTemporaryChessboardRegister* trial =
      position.m_pSearchData ? position.m_pSearchData->m_pTrialRegister : nullptr;
  return trial ? *trial : position.m_pProblem->m_tempRegister;
}

}  // namespace

uint8_t TChessboard::LookupInTempRegister(uint16_t plies, uint16_t bound) {
  if (!m_pProblem || !IsRegisterSafe()) return REGISTER_UNKNOWN;
  const TAggregatedTemporaryChessboardRegister& reg = TempRegisterOf(*this);
  TBlackPassMarker marker(*this);
  return bound > plies ? reg.LookupWithQuickerMateBound(plies, bound, m_Board, m_SpecialHeuristics, m_HeurParams)
                       : reg.Lookup(plies, m_Board, m_SpecialHeuristics, m_HeurParams);
}

int16_t TChessboard::FindShortestMateDepthInTempRegister(uint16_t plies) {
  if (!m_pProblem || !IsRegisterSafe()) return int8_t(REGISTER_UNKNOWN);
  TBlackPassMarker marker(*this);
  return m_pProblem->m_tempRegister.FindShortestMateDepth(plies, m_Board, m_SpecialHeuristics, m_HeurParams);
}

bool TChessboard::MayStoreInTempRegister() const {
  if (!m_pProblem || !IsTempRegisterInUse(m_nRootMoves) || m_nMoves < 3) return false;
  const TSearchData& thread = *m_pSearchData;
  const TSolvingState state = m_pProblem->GetSolvingState();
  if (state.m_nState >= SOLVING_REDIRECT &&
      (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == thread.m_shWorkerId))
    return false;
  if (thread.m_nSchedulerState >= 2 || thread.m_nSchedulerStops != 0) return false;
  return IsRegisterSafe();
}

void TChessboard::StoreInTempRegister(uint16_t plies, bool bMate) {
  if (!MayStoreInTempRegister()) return;
  TBlackPassMarker marker(*this);
  TempRegisterOf(*this).Insert(plies, *this, bMate);
}

void TChessboard::StoreDoubtfulInTempRegister(uint16_t plies, bool bMate) {
  if (!MayStoreInTempRegister()) return;
  TBlackPassMarker marker(*this);
  TempRegisterOf(*this).InsertIntoSubregister(plies, m_Board, m_SpecialHeuristics, m_HeurParams, !bMate);
}

void TChessboard::StoreDoubtfulNoMateInTempRegister(uint16_t plies) { StoreDoubtfulInTempRegister(plies, false); }
