// An online tablebase answer against the position its key names: the legal
// moves, the board's mates and stalemates, and verdicts that agree.
#include "online/lichess_answer_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "support/positions.h"
#include "support/tablebase_answers.h"

namespace {

// White mates at once with Qb8 or Qh7.
constexpr const char* MATE_IN_ONE = "7k/8/6K1/8/8/8/8/1Q6_w_-_-_0_64";
// Queen and king against king, White or Black to move, no mate in sight.
constexpr const char* QUEEN_ENDING = "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64";
constexpr const char* QUEEN_ENDING_BLACK = "8/8/8/3k4/8/8/8/KQ6_b_-_-_0_64";
// The board of MATE_IN_ONE after Qb8: the queen checks along the back rank and covers g8, the
// white king covers g7 and h7.
constexpr const char* BLACK_MATED = "1Q5k/8/6K1/8/8/8/8/8_b_-_-_0_64";
// The queen on f7 covers g8, g7 and h7 but not h8, so Black has no move and is not in check.
constexpr const char* BLACK_STALEMATED = "7k/5Q2/6K1/8/8/8/8/8_b_-_-_0_64";
// The pawn can only step to e8, which gives four moves that differ in nothing but the promoted
// piece.
constexpr const char* PROMOTION = "8/4P3/8/8/8/8/k7/4K3_w_-_-_0_64";

// A result with its distance to mate in plies, seen from the side to move. For a listed move that
// is the opponent, so a winning move carries LICHESS_LOSS and a negative distance. The default
// distance lets a draw be written as {LICHESS_DRAW}.
struct TVerdict {
  int8_t m_nResult;
  int16_t m_shDtm = LICHESS_NO_DTM;
};

// Every legal move of the key's position with the verdict verdictOf gives it.
TLichessAnswer AnswerFor(const std::string& key, TVerdict top, const std::function<TVerdict(const std::string&)>& verdictOf) {
  // A key is a FEN with '_' in place of each space, so swapping them back gives text the board can
  // be set up from.
  std::string fen = key;
  std::replace(fen.begin(), fen.end(), '_', ' ');
  TOwnedChessboard position = FENPosition(fen);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const int count = LegalMoves(*position, position->m_nMoves & 1, moves);
  TLichessAnswer answer;
  answer.m_nResult = top.m_nResult;
  answer.m_shDtm = top.m_shDtm;
  answer.m_shMoveCount = int16_t(count);
  for (int i = 0; i < count; ++i) {
    // Called once per legal move, in list order, which BlackLoses relies on. The mated and
    // stalemated positions have no legal moves, so the cases that pass nullptr never reach this
    // call, which would throw on an empty function.
    const TVerdict verdict = verdictOf(UciText(moves[i]));
    answer.m_Moves.push_back(TLichessMoveEntry{moves[i].m_From, moves[i].m_To, moves[i].PromotedKind(), 0,
                                               verdict.m_nResult, verdict.m_shDtm, 1});
  }
  return answer;
}

// Gives a reference into the answer, so a case can alter one move in place. A move that is not
// listed throws, so a mistyped case cannot pass by changing nothing.
TLichessMoveEntry& EntryOf(TLichessAnswer& answer, const std::string& uci) {
  for (TLichessMoveEntry& entry : answer.m_Moves)
    if (uci == UciText(TMove{entry.m_From, entry.m_To, entry.m_Promotion, 0})) return entry;
  throw std::invalid_argument(uci);
}

void DropEntry(TLichessAnswer& answer, size_t index) {
  answer.m_Moves.erase(answer.m_Moves.begin() + static_cast<std::ptrdiff_t>(index));
  // The count follows the list, so the answer stays consistent in itself and what is wrong with it
  // is the missing move.
  answer.m_shMoveCount = int16_t(answer.m_Moves.size());
}

// The queen ending lied about consistently: Qb1-b8 wins in 17 plies, every
// other move draws.
TLichessAnswer QueenEndingLie() {
  return AnswerFor(QUEEN_ENDING, {LICHESS_WIN, 17}, [](const std::string& uci) {
    // The position's distance is one ply more than that of its best move, with the sign turned:
    // -16 after b1b8 makes 17 before it.
    return uci == "b1b8" ? TVerdict{LICHESS_LOSS, -16} : TVerdict{LICHESS_DRAW};
  });
}

// Black to move loses in 16 plies whatever he plays: White then wins in
// `first` plies after Black's first move and in `others` after the rest.
TLichessAnswer BlackLoses(int16_t first, int16_t others) {
  // Marks the first call of the lambda below. Capturing it by reference is sound because the
  // lambda is used only while AnswerFor runs. The longest defence decides a loss: 15 and 13 give
  // 15 + 1 = 16 and fit, 13 and 13 give 14, 17 and 15 give 18.
  bool bFirst = true;
  return AnswerFor(QUEEN_ENDING_BLACK, {LICHESS_LOSS, -16}, [&](const std::string&) {
    const TVerdict verdict{LICHESS_WIN, bFirst ? first : others};
    bFirst = false;
    return verdict;
  });
}

struct TCheckCase {
  const char* m_Name;
  std::string m_sKey;
  // A function rather than a finished answer, so that it is built inside the loop, under the trace
  // that names the case.
  std::function<TLichessAnswer()> m_Answer;
  TLichessAnswerFault m_Fault;
};

TEST(LichessAnswerCheck, AnswersMustFitTheirPosition) {
  using F = TLichessAnswerFault;
  const auto mateInOne = [] { return ReadLichessAnswer(FittingAnswerText(MATE_IN_ONE)); };
  const auto changed = [](std::function<TLichessAnswer()> make, std::function<void(TLichessAnswer&)> change) {
    // Captures both functions by value because the returned lambda outlives the parameters; every
    // call changes a newly made answer.
    return [make, change] {
      TLichessAnswer answer = make();
      change(answer);
      return answer;
    };
  };
  const TCheckCase cases[] = {
      {"a fitting answer", MATE_IN_ONE, mateInOne, F::None},
      {"a fitting lie", QUEEN_ENDING, QueenEndingLie, F::None},
      {"values out of range", MATE_IN_ONE, changed(mateInOne, [](auto& a) { a.m_nResult = 5; }), F::Implausible},
      {"a key that names no position", "no_position_at_all_0_64", mateInOne, F::NoPosition},
      // The moves.
      {"a legal move left out", MATE_IN_ONE, changed(mateInOne, [](auto& a) { DropEntry(a, 0); }), F::MovesDiffer},
      {"one move listed twice", MATE_IN_ONE,
       changed(mateInOne, [](auto& a) { a.m_Moves.back() = a.m_Moves.front(); }), F::MovesDiffer},
      {"a move that is none", MATE_IN_ONE, changed(mateInOne, [](auto& a) { a.m_Moves.back().m_To = 56; }),
       F::MovesDiffer},
      {"a promotion that is none", MATE_IN_ONE,
       changed(mateInOne, [](auto& a) { a.m_Moves.back().m_Promotion = QUEEN; }), F::MovesDiffer},
      {"the four promotions", PROMOTION, [] { return ReadLichessAnswer(FittingAnswerText(PROMOTION)); }, F::None},
      {"a promotion left out", PROMOTION,
       [] {
         TLichessAnswer answer = ReadLichessAnswer(FittingAnswerText(PROMOTION));
         // After a drop the next entry slides into place i and is skipped, which does no harm
         // because e7e8n is the one knight promotion in the list.
         for (size_t i = 0; i < answer.m_Moves.size(); ++i)
           if (answer.m_Moves[i].m_Promotion == KNIGHT) DropEntry(answer, i);
         return answer;
       },
       F::MovesDiffer},
      // The board.
      {"a mate listed as a draw", MATE_IN_ONE,
       changed(mateInOne, [](auto& a) { EntryOf(a, "b1b8") = {1, 57, 0, 0, LICHESS_DRAW, LICHESS_NO_DTM, 1}; }),
       F::BoardDisagrees},
      {"a mate that is none", QUEEN_ENDING,
       changed(QueenEndingLie, [](auto& a) { EntryOf(a, "b1b8").m_shDtm = 0; }), F::BoardDisagrees},
      {"a mated position that is not", MATE_IN_ONE,
       changed(mateInOne,
               [](auto& a) {
                 // A loss at distance 0 says that White, who is to move, is already mated, while
                 // the board still has legal moves for him.
                 a.m_nResult = LICHESS_LOSS;
                 a.m_shDtm = 0;
               }),
       F::BoardDisagrees},
      {"a mated position", BLACK_MATED, [] { return AnswerFor(BLACK_MATED, {LICHESS_LOSS, 0}, nullptr); }, F::None},
      {"a mate called a draw", BLACK_MATED, [] { return AnswerFor(BLACK_MATED, {LICHESS_DRAW}, nullptr); },
       F::BoardDisagrees},
      {"a stalemate", BLACK_STALEMATED, [] { return AnswerFor(BLACK_STALEMATED, {LICHESS_DRAW}, nullptr); }, F::None},
      {"a stalemate called a mate", BLACK_STALEMATED,
       [] { return AnswerFor(BLACK_STALEMATED, {LICHESS_LOSS, 0}, nullptr); }, F::BoardDisagrees},
      // A won position.
      {"a win without a losing move", QUEEN_ENDING,
       changed(QueenEndingLie, [](auto& a) { EntryOf(a, "b1b8").m_nResult = LICHESS_DRAW; }), F::VerdictsDisagree},
      {"a win quicker than the position's", QUEEN_ENDING,
       changed(QueenEndingLie, [](auto& a) { EntryOf(a, "b1b8").m_shDtm = -10; }), F::VerdictsDisagree},
      {"a win slower than the position's", QUEEN_ENDING,
       changed(QueenEndingLie, [](auto& a) { EntryOf(a, "b1b8").m_shDtm = -20; }), F::VerdictsDisagree},
      {"a win slower, with an unknown move", QUEEN_ENDING,
       changed(QueenEndingLie,
               [](auto& a) {
                 // By this move the win would take 21 plies, not 17. The unknown verdict set next
                 // may hide the quicker win, so the contradiction is no longer proven and no fault
                 // is expected; the case before it has no such gap.
                 EntryOf(a, "b1b8").m_shDtm = -20;
                 EntryOf(a, "b1b2").m_nResult = LICHESS_UNKNOWN;
               }),
       F::None},
      {"a loss at a positive distance", QUEEN_ENDING,
       changed(QueenEndingLie, [](auto& a) { EntryOf(a, "b1b8").m_shDtm = 16; }), F::VerdictsDisagree},
      {"a win slower than its own mate", MATE_IN_ONE, changed(mateInOne, [](auto& a) { a.m_shDtm = 9; }),
       F::VerdictsDisagree},
      // A lost position.
      {"a loss whose moves all win for the opponent", QUEEN_ENDING_BLACK, [] { return BlackLoses(15, 13); }, F::None},
      {"a loss with a drawing move", QUEEN_ENDING_BLACK,
       changed([] { return BlackLoses(15, 15); },
               [](auto& a) {
                 // One drawing move is enough to refute a loss, since Black would choose it. The
                 // distance is cleared along with the result, so that the entry itself is a proper
                 // draw.
                 a.m_Moves[1].m_nResult = LICHESS_DRAW;
                 a.m_Moves[1].m_shDtm = LICHESS_NO_DTM;
               }),
       F::VerdictsDisagree},
      {"a loss whose longest defence is too short", QUEEN_ENDING_BLACK, [] { return BlackLoses(13, 13); },
       F::VerdictsDisagree},
      {"a loss with a defence too long", QUEEN_ENDING_BLACK, [] { return BlackLoses(17, 15); }, F::VerdictsDisagree},
      // A drawn position.
      {"a draw", QUEEN_ENDING, [] { return ReadLichessAnswer(FittingAnswerText(QUEEN_ENDING)); }, F::None},
      {"a draw with a winning move", QUEEN_ENDING,
       [] {
         TLichessAnswer answer = ReadLichessAnswer(FittingAnswerText(QUEEN_ENDING));
         // Squares count from a1 = 0 along the ranks, so 1 is b1 and 57 = 7 * 8 + 1 is b8. The
         // opponent is lost after this move, so White has a win and the position cannot be a draw.
         EntryOf(answer, "b1b8") = {1, 57, 0, 0, LICHESS_LOSS, -4, 1};
         return answer;
       },
       F::VerdictsDisagree},
      {"a draw whose moves all lose", QUEEN_ENDING,
       [] { return AnswerFor(QUEEN_ENDING, {LICHESS_DRAW}, [](const std::string&) { return TVerdict{LICHESS_WIN}; }); },
       F::VerdictsDisagree},
  };
  for (const TCheckCase& test : cases) {
    SCOPED_TRACE(test.m_Name);
    // The answer is made here, so a failure or an exception while building it is also reported
    // under the case's name.
    EXPECT_EQ(FindLichessAnswerFault(test.m_sKey, test.m_Answer()), test.m_Fault);
  }
}

}  // namespace
