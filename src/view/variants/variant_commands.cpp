/*
 * Carries out the commands on a problem's variants and tags: storing the played moves, replaying a
 * variant on the board, renaming, removing and tagging. An edit follows one order: check that it
 * is possible, ask the user where needed, push an undo snapshot, then change the problem.
 * Replaying works differently, since it alters the shown position and the redo moves but not the
 * problem's stored data. The functions return true only when they have done their work, and
 * messages go through the host.
 */
#include "view/variants/variant_commands.h"

#include <algorithm>
#include <vector>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/search_data.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "view/progress_panel.h"
#include "view/view_state.h"

namespace {

bool Ask(const std::string& text, TMessageButtons buttons) {
  // The answer that counts as consent depends on the buttons: Ok for an OK and Cancel box, Yes
  // otherwise. Any other answer is a refusal.
  const TMessageAnswer yes = buttons == TMessageButtons::OkCancel ? TMessageAnswer::Ok : TMessageAnswer::Yes;
  return CurrentHost().MessageBox(QuestionCaption(), text, buttons, yes) == yes;
}

void Tell(const std::string& text) {
  CurrentHost().MessageBox(InformationCaption(), text, TMessageButtons::Ok, TMessageAnswer::Ok);
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Must run before the edit, because the snapshot is the state that undo returns to. The redo
// history is dropped since its entries would no longer follow from the edited problem. Call it
// only once the edit is certain, or a refused command would cost the user the redo steps.
void PushSnapshot(const TProblem& problem) {
  g_dqRedoHistory.clear();
  g_dqUndoHistory.push_back(TakeUndoSnapshot(*problem.GetStartChessboard()));
  CurrentHost().RefreshCommands();
}

bool SameMoves(const TVariant& a, const TVariant& b) {
  // The sizes are compared first because this form of std::equal reads as many moves from b as a
  // has. The move text and the variant's name do not count as a difference, but a changed comment
  // does.
  return a.m_vMoves.size() == b.m_vMoves.size() &&
         std::equal(a.m_vMoves.begin(), a.m_vMoves.end(), b.m_vMoves.begin(),
                    [](const TVariantMove& x, const TVariantMove& y) {
                      return x.m_Move.IsSameMove(y.m_Move) && x.m_wsComment == y.m_wsComment;
                    });
}

// How many leading moves of the line the variant follows.
size_t Agreement(const std::vector<TMove>& line, const TVariant& variant) {
  // Line A, B, C against variant A, B, D gives 2. A result greater than ply therefore means that
  // the move at that ply is shared as well.
  size_t agreed = 0;
  while (agreed < line.size() && agreed < variant.m_vMoves.size() &&
         line[agreed].IsSameMove(variant.m_vMoves[agreed].m_Move))
    ++agreed;
  return agreed;
}

std::string InvalidMoveText(const std::string& move) {
  return std::string(SelectLangText("Posunięcie ", "Move ", "Хід ")) + move +
         SelectLangText(" w zapisanym wariancie jest niepoprawne", " in the stored variant is invalid",
                        " у збереженому варіанті неправильний");
}

void ReturnToStart(const TProblem& problem) {
  // The current board is read again after each step, as stepping back changes it.
  for (const TChessboard* shown = g_pCurrentChessboard.load(); shown && shown != problem.GetStartChessboard();
       shown = g_pCurrentChessboard.load()) {
    StepBackDisplayedPosition(/*bClearStatus=*/false, /*bNoOnlineQuery=*/true);
    // A step that changed nothing would repeat for ever, so the loop gives up there and the board
    // may stay short of the start.
    if (g_pCurrentChessboard.load() == shown) break;
  }
}

}  // namespace

TVariant CollectPlayedMoves(const TProblem& problem, const std::string& name) {
  TVariant variant;
  variant.m_wsName = name;
  std::vector<const TChessboard*> line;
  // The walk takes only boards with a parent, since the loop below reads the position before each
  // move through it.
  for (const TChessboard* at = problem.GetCurrentBoard(); at && at != problem.GetStartChessboard() && at->m_pParent;
       at = at->m_pParent)
    line.push_back(at);
  std::reverse(line.begin(), line.end());
  std::vector<TMove> moves;
  for (const TChessboard* after : line) moves.push_back(after->m_LastMove);
  const auto mainEntry = problem.m_mapVariants.find(MainVariantName());
  for (size_t ply = 0; ply < line.size(); ++ply) {
    const TChessboard& before = *line[ply]->m_pParent;
    const TMove& move = moves[ply];
    // Judged on the board before the move, where the captured piece still stands. A pawn that
    // changes file captures even when its target square is empty, which covers en passant: from 36
    // to 43 the files are 4 and 3, while from 28 to 36 both are 4.
    const bool bCapture = move.m_From != move.m_To &&
                          (before.m_Board[move.m_To] != EMPTY ||
                           (KindOf(before.m_Board[move.m_From]) == PAWN && move.m_From % 8 != move.m_To % 8));
    char text[MOVE_TEXT_SIZE + 1] = {};
    Move2String(move, text, before.m_Board[move.m_From], bCapture);
    std::string comment;
    // Comments are carried over from stored variants, so saving the line again keeps them. The
    // main variant comes first, provided the line follows it through this ply; an empty comment
    // there falls through to the search below.
    if (mainEntry != problem.m_mapVariants.end() && Agreement(moves, mainEntry->second) > ply)
      comment = mainEntry->second.m_vMoves[ply].m_wsComment;
    if (comment.empty()) {
      const TVariant* best = nullptr;
      size_t bestAgreement = 0;
      for (const auto& [key, stored] : problem.m_mapVariants)
        if (const size_t agreed = Agreement(moves, stored); agreed > bestAgreement) {
          best = &stored;
          bestAgreement = agreed;
        }
      if (best && bestAgreement > ply) comment = best->m_vMoves[ply].m_wsComment;
    }
    variant.m_vMoves.push_back({move, text, comment});
  }
  return variant;
}

bool StoreVariant(TProblem& problem, const TVariant& variant) {
  if (auto found = problem.m_mapVariants.find(variant.m_wsName); found != problem.m_mapVariants.end()) {
    // Saving an identical variant asks nothing and adds no undo step. It returns false, just as a
    // refused overwrite does, so false does not mean that the variant is absent.
    if (SameMoves(found->second, variant)) return false;
    if (!Ask(std::string(SelectLangText("Wariant ", "Variant ", "Варіант ")) + Quoted(variant.m_wsName) +
                 SelectLangText(" już istnieje. Czy chcesz go nadpisać?\n",
                                " already exists. Do you want to overwrite it?\n",
                                " вже існує. Бажаєте його перезаписати?\n"),
             TMessageButtons::YesNo))
      return false;
  }
  PushSnapshot(problem);
  problem.m_mapVariants[variant.m_wsName] = variant;
  return true;
}

bool SaveMovesAsMainVariant(TProblem& problem) {
  const TVariant variant = CollectPlayedMoves(problem, MainVariantName());
  // With no moves played nothing is stored, so an existing main variant cannot be replaced by an
  // empty one.
  if (variant.m_vMoves.empty() || !StoreVariant(problem, variant)) return false;
  // PushSnapshot refreshed the commands before the variant was in the map, so the items that
  // depend on a main variant need another refresh now.
  CurrentHost().RefreshCommands();
  CurrentHost().RepaintMainWindow();
  return true;
}

bool CheckStoredVariant(TProblem& problem, const TVariant& variant, const TReplayOptions& options) {
  TChessboard* start = problem.GetStartChessboard();
  if (!start) return false;
  if (options.bClearCurrentLine) ClearProgressPanelLine();
  // The return to the start and the loss of the redo moves come before the check. A variant with
  // an invalid move therefore still leaves the board at the start, without moves to redo.
  ReturnToStart(problem);
  g_mapRedoMoves.erase(problem.m_nId);
  // The whole variant is checked before anything moves.
  TChessboard* reached = start;
  size_t played = 0;
  for (const TVariantMove& move : variant.m_vMoves) {
    // With no plies left the rest of the variant cannot be played. That is reported in the status
    // text and is not a failure: the part that fits is still shown and the result is true.
    if (reached->m_nMoves == 0) {
      // Half-moves are rounded up to full moves: 5 and 6 plies both give 3.
      const std::string moves = std::to_string((variant.m_vMoves.size() + 1) / 2);
      SetStatusText(InEveryLanguage([&moves] {
        return SelectLangText("Zapisany wariant jest za długi: ", "The stored variant is too long: ",
                              "Збережений варіант задовгий: ") +
               moves + SelectLangText("-posunięciowy", " moves", " ходів");
      }));
      break;
    }
    // The position after a move is taken from the ply stack at the index of the plies left before
    // it. Without search data there is no such place, and the move is reported as invalid.
    TChessboard* next = reached->m_pSearchData ? &reached->m_pSearchData->m_pPlyStack[reached->m_nMoves] : nullptr;
    if (!next || !reached->PlayMoveIfGenerated(move.m_Move)) {
      Tell(InvalidMoveText(move.m_sText));
      return false;
    }
    reached = next;
    ++played;
  }
  // An empty variant leaves the board at the start, where ReturnToStart took it.
  if (played > 0) SetCurrentChessboard(reached, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/true);
  if (options.bReturnToStart) ReturnToStart(problem);
  CurrentHost().RefreshCommands();
  CurrentHost().RepaintMainWindow();
  return true;
}

bool ReplayMainVariant(TProblem& problem, const TReplayOptions& options) {
  // Unless forced, the replay happens only at the start position with nothing to redo, because it
  // would throw away the user's place in the line and the moves stepped back over.
  if (!options.bAlways) {
    const auto redo = g_mapRedoMoves.find(problem.GetId());
    if (g_pCurrentChessboard.load() != problem.GetStartChessboard() ||
        (redo != g_mapRedoMoves.end() && !redo->second.empty()))
      return false;
  }
  const auto found = problem.m_mapVariants.find(MainVariantName());
  return found != problem.m_mapVariants.end() && CheckStoredVariant(problem, found->second, options);
}

void ShowMainVariantIfWanted(TProblem& problem, bool bClearCurrentLine) {
  // The setting and the running test come before the board is touched: a replay while the problem
  // is being solved would move the position under the engine.
  if (!g_bShowMainVariant || IsProblemRunning(problem.GetId(), false)) return;
  TChessboard* shown = g_pCurrentChessboard.load();
  // The shown board may belong to another problem, so its owner is compared before anything is
  // replayed. The null test has to stand first.
  if (!shown || shown->m_pProblem != &problem || !shown->TryRecalculateFromSquaresInChain(false)) return;
  ReplayMainVariant(problem,
                    {.bAlways = false, .bReturnToStart = true, .bClearCurrentLine = bClearCurrentLine});
}

bool RenameVariant(TProblem& problem, const std::string& oldName, const std::string& newName) {
  if (newName == oldName) return false;
  const auto found = problem.m_mapVariants.find(oldName);
  if (found == problem.m_mapVariants.end()) return false;
  // Refused before the snapshot, so a name clash changes neither the variants nor the undo
  // history.
  if (problem.m_mapVariants.contains(newName)) {
    Tell(std::string(SelectLangText("Nie można zmienić nazwy wariantu ", "Cannot rename variant ",
                                    "Неможливо перейменувати варіант ")) +
         Quoted(oldName) + SelectLangText(" na ", " to ", " на\n") + Quoted(newName) +
         SelectLangText(" (taki wariant już istnieje)", " (such variant already exists)", " (такий варіант вже існує)"));
    return false;
  }
  PushSnapshot(problem);
  // A map key cannot be changed in place, so the entry is copied, erased and added again. The copy
  // must come first, since erasing ends the life of the element that found points to.
  TVariant renamed = found->second;
  renamed.m_wsName = newName;
  problem.m_mapVariants.erase(found);
  problem.m_mapVariants.emplace(newName, std::move(renamed));
  return true;
}

bool RemoveVariant(TProblem& problem, const std::string& name) {
  const auto found = problem.m_mapVariants.find(name);
  if (found == problem.m_mapVariants.end()) {
    Tell("An error occurred");
    return false;
  }
  if (!Ask(std::string(SelectLangText("Czy na pewno usunąć wariant ", "Do you really want to delete variant ",
                                      "Ви дійсно бажаєте видалити варіант ")) +
               Quoted(name) + "?",
           TMessageButtons::YesNo))
    return false;
  PushSnapshot(problem);
  problem.m_mapVariants.erase(name);
  return true;
}

std::set<std::string> KnownTags() {
  std::set<std::string> tags;
  // Gathered afresh from the problems at each call, so a tag is no longer known once the last
  // problem carrying it loses it.
  for (auto& [id, entry] : g_ProblemFile.m_mapProblems) tags.insert(entry->m_setTags.begin(), entry->m_setTags.end());
  return tags;
}

bool AddTag(TProblem& problem, const std::string& tag) {
  // An empty tag or one the problem already has is turned down without a message.
  if (tag.empty() || problem.m_setTags.contains(tag)) return false;
  // Only a tag that no problem in the file carries needs consent; one in use elsewhere is added at
  // once.
  if (!KnownTags().contains(tag) &&
      !Ask(std::string(SelectLangText("Czy na pewno utworzyć nowy tag:\n", "Are you sure you want to create a new tag:\n",
                                      "Ви впевнені, що бажаєте створити новий тег:\n")) +
               tag,
           TMessageButtons::OkCancel))
    return false;
  PushSnapshot(problem);
  problem.m_setTags.insert(tag);
  return true;
}

bool RemoveTag(TProblem& problem, const std::string& tag) {
  // Also catches an empty choice, as AddTag lets no empty tag in.
  if (!problem.m_setTags.contains(tag)) {
    Tell(SelectLangText("Wybierz z listy tag do usunięcia", "Select the tag to delete from the list",
                        "Виберіть зі списку тег для видалення"));
    return false;
  }
  if (!Ask(std::string(SelectLangText("Czy na pewno usunąć następujący tag z tego problemu?\n",
                                      "Are you sure you want to delete the following tag from this problem?\n",
                                      "Ви впевнені, що бажаєте видалити наступний тег з цієї задачі?\n")) +
               tag,
           TMessageButtons::OkCancel))
    return false;
  // Reached only after consent, so cancelling keeps the redo history.
  PushSnapshot(problem);
  problem.m_setTags.erase(tag);
  return true;
}
