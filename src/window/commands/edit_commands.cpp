#include "window/commands/edit_commands.h"

#include <algorithm>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "registers/global/global_register.h"
#include "view/variants/variant_commands.h"
#include "view/view_state.h"
#include "window/dialogs/prompts.h"

namespace {

bool IsEngineIdle() { return !IsCurrentProblemRunning() && !g_bShowWholeSolution && !g_bVariantAnimationPending; }

void Refresh() {
  CurrentHost().RefreshCommands();
  CurrentHost().Redraw();
}

// The problem's state before an edit, for the other history.
void RecordInto(TUndoHistory& history, const TChessboard& start) { history.push_back(TakeUndoSnapshot(start)); }

bool SameVariants(const std::map<std::string, TVariant>& a, const std::map<std::string, TVariant>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
           return x.first == y.first && x.second.EqualTexts(y.second, true);
         });
}

// The registers' verdicts belong to the stipulation of the type before.
void ForgetVerdictsOfType(TProblem& problem) {
  problem.m_tempRegister.Clear(0);
  if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->ReleaseRegisters(false);
}

// Takes the problem to the snapshot: the start position, the stipulation
// and the type only while nothing runs, the texts always. The setting mode
// stays on: the main variant shows its moves for replay only in the play
// mode, which its replay would turn on.
void Restore(TProblem& problem, const TUndoSnapshot& snapshot, bool bRunning) {
  TChessboard& start = *problem.GetStartChessboard();
  if (!bRunning) {
    const bool bSettingMode = IsPositionSettingMode();
    ReturnToStartPosition(/*bClearStatus=*/false, /*bNoOnlineQuery=*/true);
    g_mapRedoMoves[problem.GetId()].clear();
    if (snapshot.m_nType != problem.m_nType) ForgetVerdictsOfType(problem);
    problem.m_nType = snapshot.m_nType;
    start.SetSquares(snapshot.m_Board);
    problem.m_nPlies = problem.m_nPliesAsRead = uint16_t(snapshot.m_nPlies | 1);
    start.m_nRootMoves = start.m_nMoves = problem.m_nPlies;
    start.TryRecalculateFromSquares(false);
    snapshot.m_KeyMoves.RestoreTo(problem);
    problem.m_sortIndications = snapshot.m_sortIndications;
    const bool bVariantsChanged = !SameVariants(problem.m_mapVariants, snapshot.m_mapVariants);
    problem.m_mapVariants = snapshot.m_mapVariants;
    if (bVariantsChanged && !bSettingMode) ShowMainVariantIfWanted(problem, true);
  }
  problem.m_wsDescription = snapshot.m_wsDescription;
  problem.m_setTags = snapshot.m_setTags;
}

// One step of undo (from the undo history into the redo one) or redo.
bool StepThroughEdits(TUndoHistory& from, TUndoHistory& to, bool (*textOnly)()) {
  TProblem* problem = CurrentProblem();
  if (from.empty() || !problem || !problem->GetStartChessboard()) return false;
  const bool bRunning = IsCurrentProblemRunning();
  if (bRunning && !textOnly()) return false;
  RecordInto(to, *problem->GetStartChessboard());
  Restore(*problem, *from.back(), bRunning);
  from.pop_back();
  SetStatusText("");
  Refresh();
  return true;
}

// The shift of a transform that shifts; 0 for the others.
int8_t ShiftOf(TStartTransform transform) {
  switch (transform) {
    case TStartTransform::ShiftLeft: return -1;
    case TStartTransform::ShiftRight: return 1;
    case TStartTransform::ShiftUp: return 8;
    case TStartTransform::ShiftDown: return -8;
    case TStartTransform::Rotate90:
    case TStartTransform::SwapColours: return 0;
  }
  return 0;
}

TDroppedStoredMoves ApplyTransform(TProblem& problem, TStartTransform transform) {
  switch (transform) {
    case TStartTransform::Rotate90: return problem.RotatePosition90();
    case TStartTransform::SwapColours: return problem.SwapColours();
    default: return problem.ShiftPosition(ShiftOf(transform));
  }
}

TTransformRefusal RefusalOf(const TProblem& problem, TStartTransform transform) {
  switch (transform) {
    case TStartTransform::Rotate90: return problem.RotationRefusal();
    case TStartTransform::SwapColours: return problem.ColourSwapRefusal();
    default: return problem.ShiftRefusal(ShiftOf(transform));
  }
}

// The refusal's box: what cannot be done, then why.
const char* RefusedTransformText(TStartTransform transform) {
  switch (transform) {
    case TStartTransform::Rotate90:
      return SelectLangText(
          "Nie można obrócić pozycji: ", "The position cannot be rotated: ", "Позицію неможливо повернути: ");
    case TStartTransform::SwapColours:
      return SelectLangText(
          "Nie można zamienić kolorów: ", "The colours cannot be swapped: ", "Кольори неможливо поміняти: ");
    default:
      return SelectLangText(
          "Nie można przesunąć pozycji: ", "The position cannot be shifted: ", "Позицію неможливо зсунути: ");
  }
}

const char* RefusalReasonText(TTransformRefusal refusal) {
  switch (refusal) {
    case TTransformRefusal::KingWouldLeaveTheBoard:
      return SelectLangText("król znalazłby się poza szachownicą", "a king would leave the board",
                            "король опинився б за межами шахівниці");
    case TTransformRefusal::PawnWouldReachAnEdgeRank:
      return SelectLangText("pionek znalazłby się na pierwszej lub ostatniej linii",
                            "a pawn would reach the first or last rank",
                            "пішак опинився б на першій або останній горизонталі");
    case TTransformRefusal::BlackKingWouldBeInCheck:
      return SelectLangText("czarny król byłby szachowany, a ruch mają białe",
                            "Black's king would be in check with White to move",
                            "чорний король опинився б під шахом, а хід за білими");
    case TTransformRefusal::None: break;
  }
  return "";
}

}  // namespace

void PushUndoSnapshot(const TChessboard& start, bool bClearRedo) {
  if (bClearRedo) g_dqRedoHistory.clear();
  RecordInto(g_dqUndoHistory, start);
  CurrentHost().RefreshCommands();
}

void EditUndoably(TProblem& problem, const std::function<void()>& edit) {
  const TChessboard* start = problem.GetStartChessboard();
  if (!start) return edit();
  std::unique_ptr<TUndoSnapshot> before = TakeUndoSnapshot(*start);
  edit();
  if (IsSnapshotOf(*before, problem)) return;
  g_dqRedoHistory.clear();
  g_dqUndoHistory.push_back(std::move(before));
  CurrentHost().RefreshCommands();
}

bool ChangeStipulation(int8_t nMoves) {
  TProblem* problem = CurrentProblem();
  TChessboard* start = problem ? problem->GetStartChessboard() : nullptr;
  if (!start || IsCurrentProblemRunning() || !IsPositionSettingMode()) {
    CurrentPrompts().Show(
        InformationCaption(),
        SelectLangText("Narzędzie zmiany warunku (długości analizy) jest teraz niedostępne.\n\nPrzejdź do trybu "
                       "ustawiania pozycji (narzędzie 'ręka' w prawym dolnym rogu szachownicy - jest dostępne, gdy "
                       "analiza pozycji nie trwa)",
                       "Tool to change stipulation (length of analysis) is currently unavailable.\n\nSwitch to "
                       "position setting mode (tool 'hand' in right bottom of chessboard - it is available when "
                       "position analysis is not pending)",
                       "Інструмент зміни умови (довжини аналізу) зараз недоступний.\n\nПерейдіть у режим "
                       "розстановки позиції (інструмент 'рука' в правому нижньому куті шахівниці - він доступний, "
                       "коли аналіз позиції не триває)"),
        TMessageButtons::Ok, TPromptIcon::Information);
    return false;
  }
  PushUndoSnapshot(*start, true);
  problem->AddMovesToStipulation(nMoves);
  Refresh();
  return true;
}

bool TransformStartPosition(TStartTransform transform) {
  TProblem* problem = CurrentProblem();
  if (!problem || !problem->GetStartChessboard()) return false;
  if (!IsEngineIdle()) {
    CurrentPrompts().Show(InformationCaption(),
                          SelectLangText("Analiza trwa - zmiana pozycji nie jest możliwa",
                                         "Analysis pending - position modification is not possible",
                                         "Аналіз триває - зміна позиції неможлива"),
                          TMessageButtons::Ok, TPromptIcon::Information);
    return false;
  }
  if (const TTransformRefusal refusal = RefusalOf(*problem, transform); refusal != TTransformRefusal::None) {
    CurrentPrompts().Show(InformationCaption(),
                          std::string(RefusedTransformText(transform)) + RefusalReasonText(refusal),
                          TMessageButtons::Ok, TPromptIcon::Information);
    return false;
  }
  if (g_pCurrentChessboard.load() != problem->GetStartChessboard()) {
    const TMessageAnswer answer = CurrentPrompts().Show(
        QuestionCaption(),
        SelectLangText("Operacja zostanie wykonana na pozycji wyjściowej problemu. Czy chcesz kontynuować?",
                       "Operation will be performed on a starting position of the problem. Do you want to continue?",
                       "Операцію буде виконано на початковій позиції задачі. Продовжити?"),
        TMessageButtons::OkCancel, TPromptIcon::Question);
    if (answer != TMessageAnswer::Ok) return false;
    ReturnToStartPosition(/*bClearStatus=*/false, /*bNoOnlineQuery=*/true);
  }
  g_mapRedoMoves[problem->GetId()].clear();
  TChessboard& start = *problem->GetStartChessboard();
  PushUndoSnapshot(start, true);
  const TDroppedStoredMoves dropped = ApplyTransform(*problem, transform);
  ShowStatusAfterStartEdit(start, dropped);
  Refresh();
  return true;
}

void SetProblemType(uint8_t type) {
  TProblem* problem = CurrentProblem();
  if (!problem || !problem->GetStartChessboard() || (type != PROBLEM_DIRECTMATE && type != PROBLEM_SELFMATE)) return;
  ReturnToStartPosition(/*bClearStatus=*/false, /*bNoOnlineQuery=*/true);
  EditUndoably(*problem, [problem, type] {
    int plies = problem->m_nPlies;
    if (type == PROBLEM_DIRECTMATE && problem->m_nType == PROBLEM_SELFMATE) plies = (plies >> 1) * 2 - 1;
    if (type == PROBLEM_SELFMATE && problem->m_nType == PROBLEM_DIRECTMATE) plies = ((plies + 1) >> 1) * 2 + 1;
    if (type != problem->m_nType) ForgetVerdictsOfType(*problem);
    problem->m_nType = type;
    plies = std::clamp(plies, 1, int(MAX_STIPULATION_PLIES));
    problem->m_nPlies = problem->m_nPliesAsRead = uint16_t(plies);
    TChessboard& start = *problem->GetStartChessboard();
    start.m_nRootMoves = start.m_nMoves = uint16_t(plies | 1);
  });
  Refresh();
}

bool UndoLastChange() { return StepThroughEdits(g_dqUndoHistory, g_dqRedoHistory, IsUndoTopTextOnlyChange); }
bool RedoLastChange() { return StepThroughEdits(g_dqRedoHistory, g_dqUndoHistory, IsRedoTopTextOnlyChange); }

void ReturnToStartPosition(bool bClearStatus, bool bNoOnlineQuery) {
  TProblem* problem = CurrentProblem();
  if (!problem) return;
  for (TChessboard* shown = g_pCurrentChessboard.load(); shown && shown != problem->GetStartChessboard() &&
                                                         shown->m_nRootMoves != shown->m_nMoves;
       shown = g_pCurrentChessboard.load())
    StepBackDisplayedPosition(bClearStatus, bNoOnlineQuery);
}

TUserText WhiteMoveStatusText(TProblem& problem, TChessboard& next) {
  if (problem.m_nType == PROBLEM_DIRECTMATE) {
    if (next.IsBlackStalemated()) return {"Pat", "Stalemate", "Патова ситуація"};
    next.m_SpecialHeuristics = {};
    next.m_HeurParams = next.ComputeHeurParams();
    TChessboard::TThreatMap threats;
    if (next.CollectThreats(7, threats) > 0) {
      std::string moves;
      for (const auto& [plies, entries] : threats) {
        for (size_t i = 0; i < entries.size(); ++i) moves += (i ? ", " : "") + entries[i].m_Text;
        moves += " (#" + std::to_string(plies / 2 + 1) + ")";
      }
      return InEveryLanguage([&moves] { return SelectLangText("grozi ", "threat: ", "загроза: ") + moves; });
    }
  }
  const uint8_t mate = next.IsCheckmate(true);
  if (mate) return InEveryLanguage([mate] { return GetMateQualityText(mate); });
  return InEveryLanguage([&next] { return next.GetLastMoveNoMateText(); });
}

void RedoMove(bool bNoOnlineQuery) {
  TProblem* problem = CurrentProblem();
  TChessboard* shown = g_pCurrentChessboard.load();
  if (!problem || !shown) return;
  std::vector<TMoveWithText>& undone = g_mapRedoMoves[problem->GetId()];
  if (undone.empty()) return;
  const TMove move = undone.back().m_Move;
  const bool bWhite = shown->m_nMoves % 2 == 1;
  if (!shown->TryRecalculateFromSquaresInChain(false) || !shown->PlayMoveIfGenerated(move)) {
    CurrentPrompts().Show(InformationCaption(),
                          SelectLangText("Nieprawidłowe posunięcie", "Illegal move", "Незаконний хід"),
                          TMessageButtons::Ok, TPromptIcon::Information);
    return;
  }
  TChessboard& next = shown->m_pSearchData->m_pPlyStack[shown->m_nMoves];
  const TUserText text = bWhite ? WhiteMoveStatusText(*problem, next) : TUserText();
  SetCurrentChessboard(&next, /*bClearPreparing=*/false, bNoOnlineQuery);
  undone.pop_back();
  SetStatusText(text);
  Refresh();
}
