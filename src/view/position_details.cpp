/*
 * Turns what a store knows of a position's moves into coloured text entries for display. A
 * tablebase answer takes two steps: its moves are first grouped by a signed distance in plies for
 * the side that moves, then ranked and worded. Moves annotated from precalculated data take one
 * step, as their keys already count moves and their map order already serves as the ranking. Both
 * paths test the special values before the sign, because a win or a loss without distance would
 * otherwise read as a very long mate.
 */
#include "view/position_details.h"

#include <algorithm>

namespace {

// The entry tells the result for the opponent, who is to move after the move, so a loss there is a
// win here. The added ply is the move itself: a loss with distance -4 gives 5, a win with distance
// 5 gives -6, and a loss with distance 0 gives 1, mate at once.
int MoveResult(const TLichessMoveEntry& entry) {
  const bool bDistance = entry.m_shDtm != LICHESS_NO_DTM;
  const int plies = bDistance ? std::abs(int(entry.m_shDtm)) + 1 : 0;
  switch (entry.m_nResult) {
    case LICHESS_LOSS: return bDistance ? plies : DETAIL_WIN;  // the side then to move loses
    case LICHESS_WIN: return bDistance ? -plies : DETAIL_LOSS;
    case LICHESS_DRAW: return DETAIL_DRAW;
    default: return DETAIL_UNKNOWN;
  }
}

// Best first for the side to move.
int Rank(int result) {
  // The special values come before the sign test, since DETAIL_WIN is positive and both
  // DETAIL_LOSS and DETAIL_UNKNOWN are negative.
  if (result == DETAIL_UNKNOWN) return 5;
  if (result == DETAIL_WIN) return 1;
  if (result == DETAIL_LOSS) return 4;
  if (result > 0) return 0;
  if (result == DETAIL_DRAW) return 2;
  return 3;
}

}  // namespace

std::map<int, std::vector<TMove>> AnnotateMovesFromLichessAnswer(const TLichessAnswer& answer) {
  std::map<int, std::vector<TMove>> annotated;
  for (const TLichessMoveEntry& entry : answer.m_Moves)
    annotated[MoveResult(entry)].push_back(TMove{entry.m_From, entry.m_To, entry.m_Promotion, 0});
  return annotated;
}

std::vector<TDetailEntry> TablebaseDetailEntries(const std::map<int, std::vector<TMove>>& annotated, int pliesLeft) {
  std::vector<std::pair<int, TMove>> moves;
  for (const auto& [result, list] : annotated)
    for (const TMove& move : list) moves.push_back({result, move});
  // The sort is stable, so moves of equal result keep the order they had in the answer.
  std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) {
    if (Rank(a.first) != Rank(b.first)) return Rank(a.first) < Rank(b.first);
    // Within a rank 3 comes before 5, and -8 before -4.
    return a.first > 0 ? a.first < b.first : a.first > b.first;  // shorter mates, longer defences first
  });
  std::vector<TDetailEntry> entries;
  for (const auto& [result, move] : moves) {
    TDetailEntry entry{move, result, {}, 0x000000};
    if (result == DETAIL_WIN) {
      entry.m_sText = "Win";
      entry.m_nColour = 0x004000;
    } else if (result == DETAIL_LOSS) {
      entry.m_sText = "Lose";
      entry.m_nColour = 0xFA052E;
    } else if (result == DETAIL_UNKNOWN) {
      entry.m_sText = "n.a.";
    } else if (result == DETAIL_DRAW) {
      entry.m_sText = "Draw";
      entry.m_nColour = 0xFCAD03;
    } else if (result > 0) {
      // Odd plies round up to moves: 1 gives #1 and 5 gives #3.
      entry.m_sText = "#" + std::to_string(result / 2 + 1);
      entry.m_nColour = result > pliesLeft ? 0x333F8A : 0x2AAB0A;
    } else {
      // The opponent mates after an even number of plies, so half of it is the move count: -6
      // gives L#3.
      entry.m_sText = "L#" + std::to_string(-result / 2);
      entry.m_nColour = 0xFA052E;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Keys are in moves here, not plies, so they are printed without halving and compared with
// movesLeft directly.
std::vector<TDetailEntry> GlobalRegisterDetailEntries(const TMoveAnnotations& annotated, TAnnotatedPosition position) {
  std::vector<TDetailEntry> entries;
  const auto add = [&](int16_t key, const std::vector<TAnnotatedMove>& moves) {
    for (const TAnnotatedMove& move : moves) {
      TDetailEntry entry{move.m_Move, key, {}, 0x000000};
      if (key == ANNOTATION_UNKNOWN) {
        entry.m_sText = "n.a.";
      } else if (key == ANNOTATION_NO_MATE) {
        entry.m_sText = position.bComplete ? "Draw" : "No #";
        entry.m_nColour = 0xFCAD03;
      } else if (key > 0) {
        entry.m_sText = "#" + std::to_string(key);
        entry.m_nColour = key > position.movesLeft ? 0x333F8A : 0x2AAB0A;
      } else {
        entry.m_sText = "L#" + std::to_string(-key);
        entry.m_nColour = 0xFA052E;
      }
      entries.push_back(std::move(entry));
    }
  };
  // The keys are seen from White's side. Black therefore reads the map backwards, and both the
  // order and the grouping come from the map without a sort.
  if (position.bWhiteToMove)
    for (const auto& [key, moves] : annotated) add(key, moves);
  else
    for (auto it = annotated.rbegin(); it != annotated.rend(); ++it) add(it->first, it->second);
  return entries;
}
