/*
 * Builds the JSON text of a tablebase answer from a position's own legal moves. Each move is
 * played to see whether it mates, then written as a mate, as the given win or as a draw. The
 * verdict on the whole position follows from what the loop over the moves met.
 */
#include "support/tablebase_answers.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "support/legal_moves.h"

namespace {

// Mate takes both a checker and an empty reply list; having no reply without check is stalemate
// and gives false. A move the board refuses is no mate either.
bool MatesOnTheBoard(TChessboard& position, bool bWhite, TMove move) {
  TChessboard& child = position.CopyToNextPly();
  const bool bMade = bWhite ? child.MakeWhiteMoveForText(move) == MM_MADE : child.MakeBlackMoveForVariant(move, false);
  if (!bMade) return false;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t checker = bWhite ? child.m_BlackKingChecker : child.m_WhiteKingChecker;
  return checker != CHECKER_NONE && LegalMoves(child, !bWhite, replies) == 0;
}

// The category is that of the opponent, who is to move afterwards, so a good move reads "loss".
// The dtm comes as text because a draw needs a bare null.
std::string MoveText(const std::string& uci, const char* category, const std::string& dtm) {
  return R"({"uci":")" + uci + R"(","category":")" + category + R"(","dtz":1,"dtm":)" + dtm + "}";
}

}  // namespace

std::string UciText(const TMove& move) {
  std::string text;
  for (const int square : {move.m_From, move.m_To}) {
    // Files and ranks count from 0: file 4 and rank 1 give "e2".
    text += char('a' + FileOf(square));
    text += char('1' + RankOf(square));
  }
  switch (move.PromotedKind()) {
    case QUEEN: text += 'q'; break;
    case ROOK: text += 'r'; break;
    case BISHOP: text += 'b'; break;
    case KNIGHT: text += 'n'; break;
    default: break;
  }
  return text;
}

std::string FittingAnswerText(std::string_view fen, std::string_view winningMove, int dtm) {
  std::string text(fen);
  std::replace(text.begin(), text.end(), '_', ' ');
  TOwnedChessboard position = TOwnedChessboard::FromFEN(text, 4);
  if (!position) throw std::invalid_argument(text);
  // An odd m_nMoves stands for White to move.
  const bool bWhite = position->m_nMoves & 1;
  TMove legal[SIDE_MOVE_LIST_SIZE];
  const int count = LegalMoves(*position, bWhite, legal);
  std::vector<std::string> moves;
  bool bMates = false, bWins = false;
  for (int i = 0; i < count; ++i) {
    const std::string uci = UciText(legal[i]);
    // Asked before the comparison with winningMove, so a mating move gets "0" even when it is the
    // one named.
    if (MatesOnTheBoard(*position, bWhite, legal[i])) {
      bMates = true;
      moves.push_back(MoveText(uci, "loss", "0"));
    } else if (uci == winningMove) {
      bWins = true;
      // Negative because the opponent is losing: a dtm of 3 writes -2.
      moves.push_back(MoveText(uci, "loss", std::to_string(-(dtm - 1))));
    } else {
      moves.push_back(MoveText(uci, "draw", "null"));
    }
  }
  // A mate on the board overrides the caller's dtm with 1. A winningMove that matches no legal
  // move leaves bWins false, and the position counts as a draw.
  text = bMates  ? R"({"category":"win","dtz":1,"dtm":1,"moves":[)"
         : bWins ? R"({"category":"win","dtz":1,"dtm":)" + std::to_string(dtm) + R"(,"moves":[)"
                 : R"({"category":"draw","dtz":0,"dtm":null,"moves":[)";
  for (size_t i = 0; i < moves.size(); ++i) text += (i ? "," : "") + moves[i];
  return text + "]}";
}
