// Small operations on positions and problems for the engine and the window:
// what a run reads off a position, the position the window shows, transforms
// of a problem's start position, the initial position of a game, and the
// check of the engine's order of the first white moves.

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "problems/variants/known_positions.h"

// Small position operations of the engine and the window: what a run reads
// off a position, the checkers of freshly placed figures, the position and
// problem the window shows and the length of the shown line.

int16_t TChessboard::LimitSchedulerLevels(int16_t requested) const {
  const int exempt = (m_wFlags & F_QUICK_SEARCH_DEEPER) ? 17 : 15;
  const int limit = m_nRootMoves > exempt ? (m_nRootMoves - exempt) / 2 : 0;
  return static_cast<int16_t>(std::min<int>(requested, limit));
}

TSpecialHeuristics TChessboard::GetMainLineSpecialHeuristics() const {
  const TChessboard* position = this;
  while (position->m_pSearchData && position->m_pSearchData->m_nProbeNesting != 0) {
    const TChessboard* grandparent = position->m_pParent ? position->m_pParent->m_pParent : nullptr;
    if (!grandparent) break;
    position = grandparent;
  }
  return position->m_SpecialHeuristics;
}

bool TChessboard::RecomputeCheckersAndKingEdge() {
  m_WhiteKingChecker = m_WhiteKing.IsOnBoard()
                           ? FindBlackCheckersOfSquare(m_WhiteKing.m_File, m_WhiteKing.m_Rank, nullptr, nullptr)
                           : CHECKER_NONE;
  m_BlackKingChecker = m_BlackKing.IsOnBoard()
                           ? FindWhiteCheckersOfSquare(m_BlackKing.m_File, m_BlackKing.m_Rank, nullptr, nullptr)
                           : CHECKER_NONE;
  if (m_WhiteKingChecker != CHECKER_NONE && m_BlackKingChecker != CHECKER_NONE) return false;
  if (m_BlackKing.IsOnBoard()) SetBlackKingEdgeDistance();
  return true;
}

std::atomic<TChessboard*> g_pCurrentChessboard{nullptr};
std::atomic<TProblem*> g_pCurrentProblem{nullptr};
TRecursiveCriticalSection g_csShownChessboard;

namespace {

// The boards under an edit with their squares before it; under the shown
// board's lock. An edit inside another of the same board keeps the first's.
struct TOpenEdit {
  const TChessboard* m_pBoard;
  TSquares64 m_Squares;
};
std::vector<TOpenEdit> g_vOpenEdits;

}  // namespace

TShownBoardEdit::TShownBoardEdit(const TChessboard& board) : m_Board(board) {
  std::lock_guard shownLock(g_csShownChessboard);
  g_vOpenEdits.push_back({&board, SquaresOf(board)});
}

TShownBoardEdit::~TShownBoardEdit() {
  std::lock_guard shownLock(g_csShownChessboard);
  const auto last = std::find_if(g_vOpenEdits.rbegin(), g_vOpenEdits.rend(),
                                 [this](const TOpenEdit& edit) { return edit.m_pBoard == &m_Board; });
  g_vOpenEdits.erase(std::next(last).base());
}

bool IsShownBoardBeingEdited() { return !g_vOpenEdits.empty(); }

const TFigureCode* SquaresToRead(const TChessboard& board) {
  for (const TOpenEdit& edit : g_vOpenEdits)
    if (edit.m_pBoard == &board) return edit.m_Squares.data();
  return board.m_Board;
}

uint16_t CountShownPositionChain() {
  uint16_t count = 0;
  for (const TChessboard* position = g_pCurrentChessboard.load(std::memory_order_acquire); position;
       position = position->m_pParent)
    ++count;
  return count;
}

// Transforms of a problem's start position (colours swapped, shifted,
// rotated, mirrored as a paste as mirror makes it) with the matching change of
// the description and the stored moves taken along, the refusals of those
// that would leave an impossible position, and two small queries of the
// problem.
namespace {

const std::string ROTATED = "Rotated ";
const std::string DEGREES = "°";

// The new description after a rotation by 90 degrees; four rotations give
// the first description back.
std::string RotatedDescription(const std::string& description) {
  if (description.rfind(ROTATED, 0) != 0) return ROTATED + "90" + DEGREES + ": " + description;
  const size_t degrees = description.find(DEGREES);
  const int angle = degrees == std::string::npos
                        ? -1
                        : std::atoi(description.substr(ROTATED.size(), degrees - ROTATED.size()).c_str());
  if (angle % 90 != 0) return ROTATED + "90" + DEGREES + ": " + description;
  const size_t colon = description.find(": ");
  if (colon == std::string::npos) return description;
  const std::string rest = description.substr(colon + 2);
  if (angle == 270) return rest;
  return ROTATED + std::to_string(angle + 90) + DEGREES + ": " + rest;
}

// Where each transform takes the figure of a square.
TSquareMap ShiftMap(int8_t shift) {
  const int files = shift == 8 || shift == -8 ? 0 : shift;
  const int ranks = shift == 8 ? 1 : shift == -8 ? -1 : 0;
  TSquareMap map;
  for (int square = 0; square < 64; ++square) {
    const int file = FileOf(square) + files, rank = RankOf(square) + ranks;
    map[square] = IsOnBoard(file, rank) ? static_cast<TSquare>(MakeSquare(file, rank)) : NO_SQUARE;
  }
  return map;
}

TSquareMap RotationMap() {
  TSquareMap map;
  for (int square = 0; square < 64; ++square)
    map[square] = static_cast<TSquare>(MakeSquare(RankOf(square), 7 - FileOf(square)));
  return map;
}

TSquareMap RankMirrorMap() {
  TSquareMap map;
  for (int square = 0; square < 64; ++square)
    map[square] = static_cast<TSquare>(MakeSquare(FileOf(square), 7 - RankOf(square)));
  return map;
}

// The squares with every figure taken where the map takes it.
TSquares64 MovedSquares(const TSquares64& squares, const TSquareMap& map, TStoredMoveColours colours) {
  TSquares64 moved{};
  for (int square = 0; square < 64; ++square)
    if (map[square] != NO_SQUARE) moved[map[square]] = InColoursAfter(squares[square], colours);
  return moved;
}

bool IsOnEdgeRank(int square) { return RankOf(square) == 0 || RankOf(square) == 7; }

// A position a problem starts from: one the engine accepts, with Black's
// king not in check (White is to move at the start).
bool IsLegalStart(const TSquares64& squares) {
  const auto position = std::make_unique<TChessboard>();
  position->SetSquares(squares.data());
  return position->TryRecalculateFromSquares(false) && position->m_BlackKingChecker == CHECKER_NONE;
}

std::vector<std::pair<TFigureCode, TSquare>> PushedOff(const TSquares64& before, const TSquareMap& map) {
  std::vector<std::pair<TFigureCode, TSquare>> pushed;
  for (int square = 0; square < 64; ++square)
    if (before[square] != EMPTY && map[square] == NO_SQUARE) pushed.emplace_back(before[square], TSquare(square));
  return pushed;
}

}  // namespace

TTransformRefusal TProblem::RefusalOf(const TSquareMap& map, TStoredMoveColours colours) const {
  const TSquares64 before = SquaresOf(*m_pStartChessboard);
  for (int square = 0; square < 64; ++square)
    if (KindOf(before[square]) == KING && map[square] == NO_SQUARE) return TTransformRefusal::KingWouldLeaveTheBoard;
  if (g_bTransformsMayMakeIllegalPositions) return TTransformRefusal::None;
  for (int square = 0; square < 64; ++square)
    if (KindOf(before[square]) == PAWN && map[square] != NO_SQUARE && IsOnEdgeRank(map[square]) &&
        !IsOnEdgeRank(square))
      return TTransformRefusal::PawnWouldReachAnEdgeRank;
  // A position being set up may be impossible before as after.
  if (IsLegalStart(before) && !IsLegalStart(MovedSquares(before, map, colours)))
    return TTransformRefusal::BlackKingWouldBeInCheck;
  return TTransformRefusal::None;
}

void TProblem::MoveStartFigures(const TSquareMap& map, TStoredMoveColours colours) {
  TChessboard& start = *m_pStartChessboard;
  start.SetSquares(MovedSquares(SquaresOf(start), map, colours).data());
  // An impossible position (one being set up, or a pawn on the first rank
  // under TransformsMayMakeIllegalPositions) stays on the board for the user
  // to mend.
  try {
    start.RecalculateFromSquares(false);
  } catch (...) {
  }
  m_solvedProblemsRegister.SetRootPosition(start, nullptr);
}

TDroppedStoredMoves TProblem::TransformStart(const TSquareMap& map, TStoredMoveColours colours) {
  const TSquares64 before = SquaresOf(*m_pStartChessboard);
  MoveStartFigures(map, colours);
  TDroppedStoredMoves dropped = KeepStoredMovesThatFit(before, &map, colours);
  dropped.m_vPushedOff = PushedOff(before, map);
  return dropped;
}

TTransformRefusal TProblem::ColourSwapRefusal() const {
  return RefusalOf(RankMirrorMap(), TStoredMoveColours::Exchanged);
}

TDroppedStoredMoves TProblem::SwapColours() {
  if (ColourSwapRefusal() != TTransformRefusal::None) return {};
  m_wsDescription = "B&Wh.swapped: " + m_wsDescription;
  return TransformStart(RankMirrorMap(), TStoredMoveColours::Exchanged);
}

TTransformRefusal TProblem::ShiftRefusal(int8_t shift) const {
  return RefusalOf(ShiftMap(shift), TStoredMoveColours::Kept);
}

TDroppedStoredMoves TProblem::ShiftPosition(int8_t shift) {
  if (ShiftRefusal(shift) != TTransformRefusal::None) return {};
  return TransformStart(ShiftMap(shift), TStoredMoveColours::Kept);
}

TTransformRefusal TProblem::RotationRefusal() const { return RefusalOf(RotationMap(), TStoredMoveColours::Kept); }

TDroppedStoredMoves TProblem::RotatePosition90() {
  if (RotationRefusal() != TTransformRefusal::None) return {};
  m_wsDescription = RotatedDescription(m_wsDescription);
  return TransformStart(RotationMap(), TStoredMoveColours::Kept);
}

TDroppedStoredMoves TProblem::MirrorPastedPosition(const TSquares64& storedFor) {
  const TSquareMap map = FileMirrorMap();
  MoveStartFigures(map, TStoredMoveColours::Kept);
  return KeepStoredMovesThatFit(storedFor, &map, TStoredMoveColours::Kept);
}

bool TProblem::IsStartPositionKnown() const { return IsKnownPosition(m_pStartChessboard->GetFEN(true)); }

std::string TProblem::GetTagsText() const {
  if (m_setTags.empty()) return {};
  std::string text = "//#TAGS\n";
  // A line end inside a tag would end its line early and break the text.
  for (const std::string& tag : m_setTags) text += "//#" + ToFileLine(tag) + "\n";
  return text;
}

// The figures of the initial position of a game.
void TChessboard::SetInitialPosition() {
  static constexpr uint8_t BACK_RANK[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  for (int file = 0; file < 8; ++file) {
    SetSquare(MakeSquare(file, 0), WHITE | BACK_RANK[file]);
    SetSquare(MakeSquare(file, 1), WHITE_PAWN);
    SetSquare(MakeSquare(file, 6), BLACK_PAWN);
    SetSquare(MakeSquare(file, 7), BLACK | BACK_RANK[file]);
  }
  m_WhiteKing = {4, 0};
  m_BlackKing = {4, 7};
  m_WhiteKingChecker = m_BlackKingChecker = CHECKER_NONE;
}

// The check of the engine's order of the first white moves against the
// order the problem file expects.
namespace {

TSquare MirrorFile(TSquare square) { return static_cast<TSquare>(MakeSquare(7 - FileOf(square), RankOf(square))); }

}  // namespace

void TProblem::CheckExpectedSortWhiteMoves(const TMove* moves, int count, TChessboard* position) {
  if (position && !m_vExpectedSortWhiteMoves.empty()) {
    std::vector<TMove> ordered(moves, moves + count);
    const int kept = position->ScoreAndFilterAttackerMoves(static_cast<uint8_t>(count), ordered.data());
    CheckExpectedSortWhiteMoves(ordered.data(), kept, nullptr);
    return;
  }
  const bool bMirrored = m_bMirroredRun || m_bMirrorTestRun;
  for (size_t i = 0; i < m_vExpectedSortWhiteMoves.size(); ++i) {
    TMove& expected = m_vExpectedSortWhiteMoves[i];
    const TSquare from = bMirrored ? MirrorFile(expected.m_From) : expected.m_From;
    const TSquare to = bMirrored ? MirrorFile(expected.m_To) : expected.m_To;
    const bool bAgrees = static_cast<int>(i) < count && moves[i].m_From == from && moves[i].m_To == to &&
                         moves[i].PromotedKind() == expected.PromotedKind();
    if (!bAgrees) {
      expected.m_From += EXPECTED_MOVE_FAILED_MARK;
      expected.m_To += EXPECTED_MOVE_FAILED_MARK;
      StopAllSolving();
      break;
    }
  }
  if (m_nOptions & ProblemOption::ExpectedSortWhiteMovesOnly) StopAllSolving();
}

std::string TProblem::GetExpectedSortWhiteMovesFailure() {
  for (size_t i = 0; i < m_vExpectedSortWhiteMoves.size(); ++i) {
    TMove& expected = m_vExpectedSortWhiteMoves[i];
    if (expected.m_From < EXPECTED_MOVE_FAILED_MARK && expected.m_To < EXPECTED_MOVE_FAILED_MARK) continue;
    expected.m_From -= EXPECTED_MOVE_FAILED_MARK;
    expected.m_To -= EXPECTED_MOVE_FAILED_MARK;
    return "ExpectedSortWhiteMoves failed: move " + std::to_string(i + 1);
  }
  return {};
}
