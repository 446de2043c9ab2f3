// The material-gain searches: small exhaustive searches that ask whether
// White wins material against every defence rather than whether it mates.
// One body serves the four goals; they differ in what a white promotion is
// worth, in White's success test, in which search runs below a white move
// and in the black king moves that count as a defence.

#include <algorithm>

#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/material.h"
#include "board/search_data.h"

namespace {

constexpr bool IsConfinedGoal(TChessboard::TMaterialGoal goal) {
  return goal == TChessboard::TMaterialGoal::KingConfined || goal == TChessboard::TMaterialGoal::ByCapture;
}

// A promotion gains its figure less the pawn; in the confined searches less
// three, as the new figure is not yet safely in play.
template <TChessboard::TMaterialGoal goal>
int WhiteMoveGain(const TChessboard& position, const TMove& move) {
  const int kind = move.PromotedKind();
  return FigureValue(position.m_Board[move.m_To]) + (kind ? g_abFigureValue[kind] - (IsConfinedGoal(goal) ? 3 : 1) : 0);
}

// What Black's move takes from White: the figure taken (a seventh-rank pawn
// counts 3 in the confined searches, its promotion stopped) and a
// promotion's figure less the pawn.
template <TChessboard::TMaterialGoal goal>
int BlackMoveGain(const TChessboard& position, const TMove& move) {
  const TFigureCode taken = position.m_Board[move.m_To];
  const bool bStopsPawn = IsConfinedGoal(goal) && taken == WHITE_PAWN && RankOf(move.m_To) == 6;
  const int kind = move.PromotedKind();
  return (bStopsPawn ? 3 : FigureValue(taken)) + (kind ? g_abFigureValue[kind] - 1 : 0);
}

}  // namespace

bool TChessboard::IsConfinedKingLosingOfficer(TChessboard& child, int gain, int16_t balance, int8_t edge) const {
  const int king = m_BlackKing.Square();
  return edge >= 2 && g_abEdgeDistance[FileOf(king)] < edge && g_abEdgeDistance[RankOf(king)] < edge &&
         balance + gain >= 0 && m_nMoves >= 2 && child.DoesEveryBlackReplyLetWhiteWinOfficer();
}

template <TChessboard::TMaterialGoal goal>
uint8_t TChessboard::SearchMaterialGainWhite(int depth, int16_t target, int16_t balance, int8_t edge,
                                             TMove* pMoves) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  uint8_t found = 0;
  for (uint8_t i = 0; i < count; ++i) {
    const int gain = WhiteMoveGain<goal>(*this, moves[i]);
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    bool bWins = false;
    const int reached = balance + gain;
    if (reached >= target && (goal != TMaterialGoal::ByCapture || gain >= 2)) {
      // Black's immediate answer by capture or promotion comes off first.
      const int net =
          reached - std::max<int>(child.GetBestBlackPromotionGain(), child.FindBestBlackCapture().m_nValue);
      const bool bOfficersLeft = CountBlackOfficers(child) != 0;
      if constexpr (goal == TMaterialGoal::Plain) bWins = net >= target && (!bOfficersLeft || net >= 11);
      else if constexpr (goal == TMaterialGoal::NoBlackOfficers) bWins = net >= target && !bOfficersLeft;
      else bWins = net >= target;
    }
    if (!bWins && IsConfinedGoal(goal) && depth == 1) {
      bWins = IsConfinedKingLosingOfficer(child, gain, balance, edge);
    } else if (!bWins && depth >= 2) {
      const int16_t below = int16_t(reached);
      if (goal == TMaterialGoal::ByCapture && gain >= 2)
        bWins = child.SearchMaterialGainBlack<TMaterialGoal::KingConfined>(depth - 1, target, below, edge);
      else
        bWins = child.SearchMaterialGainBlack<goal>(depth - 1, target, below, edge);
    }
    if (!bWins) continue;
    if (!pMoves) return 1;
    pMoves[found++] = moves[i];
  }
  return found;
}

template <TChessboard::TMaterialGoal goal>
bool TChessboard::SearchMaterialGainBlack(int depth, int16_t target, int16_t balance, int8_t edge) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  uint8_t count = FilterAndOrderBlackMovesByCapture(GenerateBlackReplyList(*this, replies), replies);
  if (IsConfinedGoal(goal) && edge >= 2) {
    // A king step toward the edge is no defence of a confined king.
    const int king = m_BlackKing.Square();
    count = uint8_t(std::remove_if(replies, replies + count, [&](const TMove& reply) {
                      return reply.m_From == king && reply.m_To != king && EdgeDistance(reply.m_To) <= edge - 2;
                    }) - replies);
  }
  return SweepBlackRepliesOfList(*this, count, replies, [&](TChessboard& child, const TMove& reply) {
    const int16_t below = int16_t(balance - BlackMoveGain<goal>(*this, reply));
    return child.SearchMaterialGainWhite<goal>(depth - 1, target, below, edge, nullptr) != 0;
  });
}

uint8_t TChessboard::CountMaterialWinningWhiteMoves(int depth, int16_t target, int16_t balance, TMove* pMoves) {
  return SearchMaterialGainWhite<TMaterialGoal::Plain>(depth, target, balance, 0, pMoves);
}

bool TChessboard::CanWhiteWinMaterialAndBlackOfficers(int depth, int16_t target, int16_t balance) {
  return SearchMaterialGainWhite<TMaterialGoal::NoBlackOfficers>(depth, target, balance, 0, nullptr) != 0;
}

bool TChessboard::CanWhiteWinMaterialKingConfined(int depth, int16_t target, int16_t balance, int8_t edge) {
  return SearchMaterialGainWhite<TMaterialGoal::KingConfined>(depth, target, balance, edge, nullptr) != 0;
}

bool TChessboard::CanWhiteWinMaterialByCapture(int depth, int16_t target, int16_t balance, int8_t edge) {
  return SearchMaterialGainWhite<TMaterialGoal::ByCapture>(depth, target, balance, edge, nullptr) != 0;
}

bool TChessboard::DoesWhiteRecoverMaterialAfterEveryBlackReply(int depth, int8_t edge) {
  return SweepBlackReplies(*this, [&](TChessboard& child, const TMove& reply) {
    const int16_t target = int16_t(BlackMoveGain<TMaterialGoal::KingConfined>(*this, reply) + 2);
    if (child.CanWhiteWinMaterialByCapture(depth, target, 0, edge)) return true;
    // A second chance against a figure that must itself be answered.
    constexpr int8_t EDGE_OFF = -1;
    return m_nMoves > depth + 4 && child.CanWhiteWinLastMovedBlackFigure() &&
           (child.m_WhiteKingChecker != CHECKER_NONE || child.DoesBlackFigureAttackWhiteOfficer(reply.m_To)) &&
           child.CanWhiteWinMaterialByCapture(depth + 2, target, 0, EDGE_OFF);
  });
}
