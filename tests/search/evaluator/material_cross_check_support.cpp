/*
 * Draws random chess positions from a seed, asks the evaluator for a verdict on each, and checks
 * every "no mate" or "doubtful" with a brute-force search. That search is a mutual recursion,
 * WhiteMates and BlackIsMated, whose child positions live in the ply stack of the position's
 * search data. Verdicts the search refutes are kept as FEN strings with their ply count, so a
 * caller can report and replay them.
 */
#include "search/evaluator/material_cross_check_support.h"

#include <random>

#include "board/record/search_data.h"
#include "support/legal_moves.h"
#include "support/positions.h"

namespace {

// The material classes the rules judge: White's figures and Black's, the
// kings left out ("P" pawns anywhere, "7" a white pawn on the seventh rank).
const char* const kClasses[][2] = {
    {"R", ""},   {"R", "p"},  {"R", "n"},  {"", "p"},    {"P", ""},  {"PP", "p"}, {"7", ""},   {"RP", ""},
    {"B", ""},   {"N", ""},   {"B", "p"},  {"N", "pp"},  {"N", "r"}, {"B", "bp"}, {"NP", ""},  {"BP", "p"},
    {"BB", ""},  {"BN", ""},  {"NN", ""},  {"NN", "p"},  {"BN", "p"}, {"BB", "p"}, {"BN", "r"}, {"NN", "r"},
    {"BBN", ""}, {"Q", "q"},  {"Q", "qp"}, {"Q", "qr"},
};

// Exhaustive mate search: White tries every move, Black every reply; the
// last white move is the mate-in-one test.
bool WhiteMates(TChessboard& position);

// The slot is chosen by the parent's plies left, so siblings overwrite one another while each
// depth keeps its own slot. A child is therefore valid only until the next call with the same
// parent.
TChessboard& Child(TChessboard& parent) {
  TChessboard& child = parent.m_pSearchData->m_pPlyStack[parent.m_nMoves];
  child = parent;
  // Set after the assignment, which would otherwise leave the parent's own link here.
  child.m_pParent = &parent;
  return child;
}

bool BlackIsMated(TChessboard& position) {
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, false, moves);
  // No legal move is mate only when the king is in check; stalemate counts as an escape.
  if (count == 0) return position.m_BlackKingChecker != CHECKER_NONE;
  for (int i = 0; i < count; ++i) {
    TChessboard& child = Child(position);
    if (child.MakeBlackMoveForVariant(moves[i], false) && !WhiteMates(child)) return false;
  }
  return true;
}

// With 3 plies White moves, Black replies at 2, and the mate-in-one test settles the last ply; one
// mating move is enough.
bool WhiteMates(TChessboard& position) {
  if (position.m_nMoves == 0) return false;
  if (position.m_nMoves == 1) return position.HasWhiteMateInOne();
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, true, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = Child(position);
    if (child.MakeWhiteMoveForVariant(moves[i]) == MM_MADE && BlackIsMated(child)) return true;
  }
  return false;
}

std::string RandomFEN(std::mt19937& random, const char* white, const char* black) {
  char squares[64];
  std::fill(std::begin(squares), std::end(squares), '.');
  auto place = [&](char wanted) {
    const bool bSeventh = wanted == '7';
    const char figure = bSeventh ? 'P' : wanted;
    // Redraws until the square is free and, for a pawn, off the first and last ranks.
    for (;;) {
      const int square = bSeventh ? MakeSquare(int(random() % 8), 6) : int(random() % 64);
      const bool bPawn = figure == 'P' || figure == 'p';
      if (squares[square] != '.' || (bPawn && (RankOf(square) == 0 || RankOf(square) == 7))) continue;
      squares[square] = figure;
      return;
    }
  };
  place('K');
  place('k');
  for (const char* p = white; *p; ++p) place(*p);
  for (const char* p = black; *p; ++p) place(*p);
  return PlacementOfSquares(squares) + " w - - 0 1";
}

}  // namespace

TMaterialCrossCheck CrossCheckMaterialRules(uint32_t seed, int perClass, const std::vector<int>& plies) {
  std::mt19937 random(seed);
  TMaterialCrossCheck tally;
  for (const auto& materialClass : kClasses) {
    // Only accepted positions advance the count, so rejected draws do not shrink a class.
    for (int done = 0; done < perClass;) {
      const std::string fen = RandomFEN(random, materialClass[0], materialClass[1]);
      // The list must not be empty, since its size is the divisor.
      const int n = plies[random() % plies.size()];
      TOwnedChessboard position = nullptr;
      try {
        position = TOwnedChessboard::FromFEN(fen, uint16_t(n));
      } catch (...) {
        continue;  // both kings attacked, or kings side by side
      }
      // Black in check with White to move cannot arise in a legal game.
      if (!position || position->m_BlackKingChecker != CHECKER_NONE) continue;
      ++done;
      // The exact pass: no special heuristic, a root deep enough for the tail.
      position->m_SpecialHeuristics = 0;
      position->m_nRootMoves = 9;
      position->m_nPass = 2;
      ++tally.nPositions;
      const int8_t verdict = position->EvaluateMatePatterns<0>(nullptr);
      // An undecided verdict claims nothing that the search could refute.
      if (verdict != PATTERN_NO_MATE && verdict != PATTERN_DOUBTFUL) continue;
      const bool bMate = WhiteMates(*position);
      const std::string entry = fen + " (" + std::to_string(n) + " plies)";
      if (verdict == PATTERN_NO_MATE) {
        ++tally.nNoMate;
        if (bMate) tally.noMateButMate.push_back(entry);
      } else {
        ++tally.nDoubtful;
        if (bMate) tally.doubtfulButMate.push_back(entry);
      }
    }
  }
  return tally;
}
