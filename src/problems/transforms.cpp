// Transforms of a problem's start position (colours swapped, shifted,
// rotated) with the matching change of the description, and two small
// queries of the problem.

#include <algorithm>
#include <cstdlib>

#include "heuristics/known_positions.h"
#include "problems/problem.h"
#include "problems/problem_file_format.h"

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

}  // namespace

void TProblem::SwapColours() {
  m_pStartChessboard->MirrorBoardSwappingColours();
  m_wsDescription = "B&Wh.swapped: " + m_wsDescription;
  FinishTransform();
}

void TProblem::ShiftPosition(int8_t shift) {
  TFigureCode* board = m_pStartChessboard->m_Board;
  TFigureCode shifted[64] = {};
  const int files = shift == 8 || shift == -8 ? 0 : shift;
  const int ranks = shift == 8 ? 1 : shift == -8 ? -1 : 0;
  for (int square = 0; square < 64; ++square) {
    const int file = FileOf(square) + files, rank = RankOf(square) + ranks;
    if (IsOnBoard(file, rank)) shifted[MakeSquare(file, rank)] = board[square];
  }
  std::copy(std::begin(shifted), std::end(shifted), board);
  FinishTransform();
}

void TProblem::RotatePosition90() {
  TFigureCode* board = m_pStartChessboard->m_Board;
  TFigureCode rotated[64];
  for (int square = 0; square < 64; ++square) rotated[square] = board[MakeSquare(7 - RankOf(square), FileOf(square))];
  std::copy(std::begin(rotated), std::end(rotated), board);
  m_wsDescription = RotatedDescription(m_wsDescription);
  FinishTransform();
}

void TProblem::FinishTransform() {
  // A transformed position may be impossible (a pawn shifted onto the first
  // rank); it stays on the board for the user to mend.
  try {
    m_pStartChessboard->RecalculateFromSquares(false);
  } catch (...) {
  }
  m_solvedProblemsRegister.SetRootPosition(*m_pStartChessboard, nullptr);
}

bool TProblem::IsStartPositionKnown() const { return IsKnownPosition(m_pStartChessboard->GetFEN(true)); }

std::string TProblem::GetTagsText() const {
  if (m_setTags.empty()) return {};
  std::string text = "//#TAGS\n";
  // A line end inside a tag would end its line early and break the text.
  for (const std::string& tag : m_setTags) text += "//#" + ToFileLine(tag) + "\n";
  return text;
}
