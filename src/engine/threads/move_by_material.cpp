// The move of a problem without stipulation (type 4): the side to move plays
// the move that keeps the most material after the opponent's best captures,
// with a bonus for the centre in the first moves from the start position.
// The thread chooses it for the shown position, plays it and names it.

#include <string>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/squares/geometry.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_threads.h"
#include "engine/threads/position_tests.h"
#include "problems/problem.h"
#include "registers/move_list.h"
#include "registers/temporary/tmpreg_file.h"

namespace {

// Each playable move is made on a copy of the position one ply further, scored there, and the
// first with the highest score is kept. The score is the mover's material lead less what the
// opponent can win by captures, which a recursion with alternating sides works out; attacker
// counts prune that recursion. The parity of m_nMoves tells whose turn it is: odd means White to
// move, even means White has just moved. The thread procedure at the end wraps the search, reads
// the current problem again afterwards because another may be shown by then, and reports
// accordingly.
constexpr int32_t NO_SCORE = -100000;
// The centre counts only in the first moves of a problem that starts with
// 255 plies.
constexpr uint16_t CENTRE_PLIES = 236;
constexpr int MOVE_LIST_SIZE = 256;

// The attackers that can take part in an exchange on the square: a pinned
// attacker does not, nor does the attacker standing behind a pinned one.
int CountEffectiveAttackers(const TChessboard& position, int square, uint8_t colour) {
  uint8_t attackers[32];
  const int count =
      colour == WHITE
          ? position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(square), RankOf(square), attackers)
          : position.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(FileOf(square), RankOf(square), attackers);
  // Counting starts from the full list and takes men off. An entry with ATTACKER_XRAY has the next
  // entry standing behind it. Example: three entries, the first both pinned and x-ray; it goes (2
  // left), the second goes as the man behind it (1 left), and the third stays because the second
  // carries no x-ray flag, which ends the chain.
  int effective = count;
  bool bChain = false;
  for (int i = 0; i < count; ++i) {
    if (bChain) {
      if (attackers[i - 1] & ATTACKER_XRAY)
        --effective;
      else
        bChain = false;
    }
    if (attackers[i] & ATTACKER_PINNED) {
      --effective;
      if (attackers[i] & ATTACKER_XRAY) bChain = true;
    }
  }
  return effective;
}

// The first attacker of the colour on the square, NO_SQUARE when none.
TSquare FirstAttacker(const TChessboard& position, int square, uint8_t colour) {
  uint8_t attackers[32];
  const int count =
      colour == WHITE
          ? position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(square), RankOf(square), attackers)
          : position.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(FileOf(square), RankOf(square), attackers);
  // The low six bits of an entry are the square; the flags lie above them and must be masked off
  // before it can index the board.
  return count ? static_cast<TSquare>(attackers[0] & 63) : NO_SQUARE;
}


int32_t MaterialOf(const TChessboard& position, uint8_t colour) {
  int32_t value = 0;
  for (TFigureCode code : position.m_Board)
    if (code != EMPTY && (code & colour)) value += FigureValue(code);
  return value;
}

// The side's best gain by captures, the side to move in the position.
int32_t BestCaptureGain(const TChessboard& position, uint8_t side) {
  const uint8_t other = Opponent(side);
  // Ends most quiet lines without generating moves: when no figure of the other side is attacked
  // by a cheaper one or by more men than protect it, the gain counts as nothing.
  if (position.AreFiguresSafe(other)) return 0;
  // Each level of the recursion needs its own list, since the loop goes on with it after the inner
  // call returns.
  TMove moves[MOVE_LIST_SIZE];
  const int count = side == WHITE ? ListWhiteMoves(position, moves) : position.GenerateBlackMovesOrEvasions(moves);
  // Zero is the floor because capturing is optional: a side that would only lose by it declines.
  int32_t best = 0;
  for (int i = 0; i < count; ++i) {
    const TMove& move = moves[i];
    if (move.IsPass()) continue;
    const int32_t taken = FigureValue(position.m_Board[move.m_To]);
    if (taken == 0) continue;
    // Drops a capture that plainly loses: a dearer figure takes a cheaper one on a protected
    // square with no second attacker to follow up. A figure worth 9 alone against a protected one
    // worth 1 is skipped; with another attacker on the square the exchange is played out.
    if (taken < FigureValue(position.m_Board[move.m_From]) && CountEffectiveAttackers(position, move.m_To, other) > 0 &&
        CountEffectiveAttackers(position, move.m_To, side) < 2)
      continue;
    TChessboard& after = position.CopyToNextPly();
    TMove played = move;
    const bool bPlayed = side == WHITE ? after.MakeWhiteMove(played) != MM_NOTMADE
                                       : after.MakeBlackMove(played, false) == MM_MADE;
    // What the opponent wins back is subtracted: taking 5 and then losing 3 gives 2, while taking
    // 3 and losing 5 gives -2 and leaves best as it was. Every level removes a man, so the
    // recursion ends.
    if (bPlayed) best = std::max(best, taken - BestCaptureGain(after, other));
  }
  return best;
}

// The control of the centre (c4 to f5, the d and e files twice) by the side
// that moved, and a heavy figure's step away from its own first rank.
int32_t CentreTerm(const TChessboard& after, const TMove& move, uint8_t mover) {
  if (after.m_nMoves < CENTRE_PLIES) return 0;
  int control = 0;
  for (int rank = 3; rank <= 4; ++rank)
    for (int file = 2; file <= 5; ++file) {
      // One more attacker on d4 adds 2 to the control and so 10 to the score; on c4 it adds 1 and
      // 5.
      const int weight = file == 3 || file == 4 ? 2 : 1;
      control += weight * CountEffectiveAttackers(after, MakeSquare(file, rank), mover);
    }
  const int firstRank = mover == WHITE ? 0 : 7;
  // A figure worth 5 or more pays 10 for moving at all and 10 for each rank from home: 10 on its
  // first rank, 30 two ranks away.
  const int32_t base =
      FigureValue(after.m_Board[move.m_To]) < 5 ? 0 : -10 * LineDistance(RankOf(move.m_To), firstRank) - 10;
  return base + 5 * control;
}

}  // namespace

// Judges each figure by counting, without playing moves. A figure worth 5 whose first listed
// attacker is worth 3 fails however well it is protected; against an equal or dearer first
// attacker it needs at least as many protectors as attackers, so two against two passes. One
// failing figure decides the result.
bool TChessboard::AreFiguresSafe(uint8_t colour) const {
  const uint8_t other = Opponent(colour);
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    if (code == EMPTY || !(code & colour)) continue;
    const int attackers = CountEffectiveAttackers(*this, square, other);
    if (attackers <= 0) continue;
    const TSquare first = FirstAttacker(*this, square, other);
    if (first != NO_SQUARE && FigureValue(m_Board[first]) < FigureValue(code)) return false;
    if (CountEffectiveAttackers(*this, square, colour) < attackers) return false;
  }
  return true;
}

// The side named is the one that captures, and it must be on move.
int32_t TChessboard::BestCaptureGainForWhite() const { return BestCaptureGain(*this, WHITE); }
int32_t TChessboard::BestCaptureGainForBlack() const { return BestCaptureGain(*this, BLACK); }

// Call it on the position after the move, with that same move: the mover is taken from the parity
// there and the centre term looks up the figure on the target square. One unit of material weighs
// 100. A lead of 3 with 2 to be lost gives 100 before the centre term, in which 20 points of
// control equal one unit.
int32_t TChessboard::EvaluateMoveByMaterial(const TMove& move) const {
  const uint8_t mover = m_nMoves % 2 == 0 ? WHITE : BLACK;
  const uint8_t other = Opponent(mover);
  const int32_t material = MaterialOf(*this, mover) - MaterialOf(*this, other);
  const int32_t gain = BestCaptureGain(*this, other);
  return (material - gain) * 100 + CentreTerm(*this, move, mover);
}

void TChessboard::FindMoveByMaterial(TMoveList& moves) {
  m_nPass = EXACT_PASS;
  const bool bWhite = m_nMoves % 2 == 1;
  TMove list[MOVE_LIST_SIZE];
  const int count = bWhite ? ListWhiteMoves(*this, list) : GenerateBlackMovesOrEvasions(list);
  int32_t best = NO_SCORE;
  int bestIndex = -1;
  // The list may hold illegal moves; those that cannot be made are passed over.
  for (int i = 0; i < count; ++i) {
    TChessboard& after = CopyToNextPly();
    TMove played = list[i];
    const bool bPlayed = bWhite ? after.MakeWhiteMove(played) != MM_NOTMADE : after.MakeBlackMove(played, false) == MM_MADE;
    if (!bPlayed) continue;
    const int32_t score = after.EvaluateMoveByMaterial(list[i]);
    // The strict comparison keeps the earliest of equally good moves, so the result follows the
    // order of generation.
    if (score > best) {
      best = score;
      bestIndex = i;
    }
  }
  // With no playable move nothing is added, and the caller recognises this by the empty list.
  if (bestIndex >= 0) moves.Add(list[bestIndex]);
}

// The thread.
namespace {

// Set while the procedure runs; a call that finds it set returns without touching the problem or
// the status line.
std::atomic<uint8_t> g_bMoveThreadBusy{0};

// Needs the position before the move, as the figure is read from the square it leaves.
std::string MoveText(const TChessboard& position, const TMove& move, bool bCapture) {
  char text[MOVE_TEXT_SIZE];
  return Move2String(move, text, position.m_Board[move.m_From], bCapture);
}

// The move as the status text names it: the figure and the capture from the
// position before it, else the figure now on its target.
std::string PlayedMoveText(const TChessboard& shown, const TMove& move) {
  if (const TChessboard* before = shown.m_pParent) {
    const TFigureCode figure = before->m_Board[move.m_From];
    // A pawn that changes file captures even when its target is empty: en passant from e5 to d6
    // finds nothing on d6.
    const bool bCapture = before->m_Board[move.m_To] != EMPTY ||
                          (KindOf(figure) == PAWN && FileOf(move.m_From) != FileOf(move.m_To));
    return MoveText(*before, move, bCapture);
  }
  char text[MOVE_TEXT_SIZE];
  return Move2String(move, text, shown.m_Board[move.m_To], false);
}

// Used when another problem is shown by the end of the search, so the message must carry the
// problem's number.
void TellBackgroundResult(const TProblem& problem, const TMoveList& moves) {
  const std::string id = std::to_string(problem.GetId());
  if (moves.empty()) {
    CurrentHost().Inform(SelectLangText("Wątek zakończył pracę.", "A thread has completed.", "Потік завершено. "),
                         SelectLangText<std::string>("Nie znaleziono ruchu na szachownicy problemu nr ",
                                                     "No move found on chessboard of problemm no ",
                                                     "Не знайдено ходу на шаховій дошці задачі № ") +
                             id);
    return;
  }
  CurrentHost().Inform(SelectLangText<std::string>("Wykonany ruch na szachownicy problemu nr ",
                                                   "Move made on chessboard of problem no ",
                                                   "Розроблено хід на шаховій дошці задачі № ") +
                           id,
                       MoveText(*problem.GetStartChessboard(), moves[0], false));
}

enum class TMoveError : uint8_t { Chess, Other };

// For the shown problem the bare error is enough; otherwise the text names the problem by number.
// The kind only selects the wording.
void TellError(const TProblem& problem, bool bCurrent, TMoveError kind, const std::string& error) {
  const bool bChessError = kind == TMoveError::Chess;
  const std::string id = std::to_string(problem.GetId());
  if (bCurrent) {
    CurrentHost().Inform(SelectLangText("Wystąpił błąd", "An error has occurred", "Сталася помилка"), error);
    return;
  }
  const std::string caption =
      bChessError ? SelectLangText("Wątek zakończył pracę z błędem.", "A thread has completed with error.",
                                   "Потік завершено з помилкою.")
                  : SelectLangText("Wątek zakończył pracę z błędem.", "The thread completed with error",
                                   "Потік завершено з помилкою ");
  const std::string start =
      bChessError ? SelectLangText("Nie znaleziono ruchu na szachownicy problemu nr ",
                                   "No move found on chessboard of problem no ",
                                   "Не знайдено ходу на шаховій дошці завдання № ")
                  : SelectLangText("Nie znaleziono ruchu na szachownicy problemu nr ",
                                   "No move found on chessboard of problemm no ", "Ход не знайдено на шаховій дошці задачі № ");
  CurrentHost().Inform(caption, start + id +
                                    SelectLangText(" z powodu błędu: ", " because of the following error: ",
                                                   " через таку помилку: ") +
                                    error);
}

}  // namespace

void EngineMoveThreadProc() {
  if (g_bMoveThreadBusy) return;
  TEngineHost& host = CurrentHost();
  TProblem& problem = *g_pCurrentProblem.load();
  SetCurrentProblemRunning(true);
  g_bMoveThreadBusy = 1;
  SetStatusText({"...poczekaj...", "...wait...", "...чекай..."});
  host.Redraw(TRedrawArea::StatusLine);
  const int32_t id = problem.GetId();
  // Declared outside the try block because the status text after it depends on whether a move was
  // found.
  TMoveList moves;
  try {
    TChessboard& shown = *g_pCurrentChessboard.load();
    // The derived members are rebuilt from the squares first, since the search relies on them, for
    // instance on the king's checker when listing moves.
    shown.RecalculateFromSquares(false);
    shown.FindMoveByMaterial(moves);
    // The running state is cleared before the move is animated or reported. The handlers clear it
    // too, as an exception may arrive before this line is reached.
    SetProblemRunning(false, id);
    const bool bCurrent = g_pCurrentProblem.load() == &problem;
    if (bCurrent && !moves.empty()) AnimateSolutionMove(moves[0], AnimationPauseMs());
    if (!bCurrent) TellBackgroundResult(problem, moves);
  } catch (const ChessException& error) {
    SetProblemRunning(false, id);
    TellError(problem, g_pCurrentProblem.load() == &problem, TMoveError::Chess, error.what());
  } catch (const std::string& error) {
    SetProblemRunning(false, id);
    TellError(problem, g_pCurrentProblem.load() == &problem, TMoveError::Other, error);
  } catch (...) {
    // Anything else thrown ends here without a message, so the lines below still release the busy
    // flag and replace the waiting text.
    SetProblemRunning(false, id);
  }
  g_bMoveThreadBusy = 0;
  SetStatusText(moves.empty() ? std::string() : PlayedMoveText(*g_pCurrentChessboard.load(), moves[0]));
  host.Redraw();
}
