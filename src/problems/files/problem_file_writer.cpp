// The problem-file writer: one problem as an entry of a problem file, in
// the layout the reader reads back unchanged.

#include "problems/files/problem_file.h"

#include <mutex>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/text/position_text.h"
#include "board/text/special_heuristic_names.h"
#include "platform/text.h"
#include "problems/files/problem_lexer.h"
#include "problems/problem.h"

namespace {

using namespace ProblemOption;

char PromotionLetter(uint8_t kind) {
  switch (kind) {
    case KING: return 'K';
    case PAWN: return 'P';
    case BISHOP: return 'B';
    case ROOK: return 'R';
    case QUEEN: return 'Q';
    case KNIGHT: return 'N';
    default: return '\0';
  }
}

// A move as squares: "e2-e4", "e7-e8Q".
std::string PlainMoveText(const TMove& move) {
  std::string text = {static_cast<char>('a' + FileOf(move.m_From)), static_cast<char>('1' + RankOf(move.m_From)), '-',
                      static_cast<char>('a' + FileOf(move.m_To)), static_cast<char>('1' + RankOf(move.m_To))};
  if (const char letter = PromotionLetter(move.PromotedKind())) text += letter;
  return text;
}

// A key move as the reader reads it back: the move text of the start
// position, or the plain squares where that text means another move (a pass,
// a castling text for a king move other than White's castling, a promotion
// the text has no letter for) or would name a figure that does not make it
// (its square holds none of White's).
std::string KeyMoveText(const TChessboard& root, const TMove& move) {
  if (move.IsPass() || !IsWhite(root.m_Board[move.m_From])) return PlainMoveText(move);
  char buffer[MOVE_TEXT_SIZE];
  const std::string text = Move2String(move, buffer, root.m_Board[move.m_From], root.m_Board[move.m_To] != EMPTY);
  if (text[0] == '0') {
    const bool bWhiteCastling = move.m_From == SQ_E1 && (move.m_To == SQ_G1 || move.m_To == SQ_C1);
    return bWhiteCastling ? text : PlainMoveText(move);
  }
  const uint8_t promotion = move.PromotedKind();
  if (promotion != 0 && (promotion == PAWN || !PromotionLetter(promotion))) return PlainMoveText(move);
  return text;
}

void WriteKeyMoves(std::string& entry, const char* keyword, const TProblem& problem, const TMoveList& moves) {
  entry += keyword;
  bool bFirst = true;
  for (const TMove& move : moves) {
    if (move.m_From >= 64 || move.m_To >= 64) continue;  // a run's mark, no move
    if (!bFirst) entry += ", ";
    entry += " " + KeyMoveText(*problem.m_pStartChessboard, move);
    bFirst = false;
  }
  entry += "\n";
}

void WriteStipulation(std::string& entry, const TProblem& problem) {
  entry += std::to_string(problem.m_nId);
  switch (problem.m_nType) {
    case PROBLEM_DIRECTMATE: entry += " #" + std::to_string((problem.m_nPlies + 1) / 2); break;
    case PROBLEM_SELFMATE: entry += " s#" + std::to_string(problem.m_nPlies / 2); break;
    default: entry += " ";
  }
}

void WriteFlags(std::string& entry, uint32_t options, std::span<const TFlagOption> flags) {
  for (const TFlagOption& flag : flags)
    if (options & flag.m_nFlag) entry += flag.m_sWritten;
}

void WriteSortByVariants(std::string& entry, const TProblem& problem) {
  const bool bMain = problem.m_nOptions & UseMainVariantAsSortIndications;
  const bool bAll = problem.m_nOptions & UseVariantsAsSortIndications;
  // With both the later word sets the mode: keep the one the problem has.
  const bool bMainLast = bMain && bAll && problem.m_nUseMainVariantAsSortIndications == 1;
  if (bMain && !bMainLast) entry += " UseMainVariantAsSortIndications";
  if (bAll) entry += " UseVariantsAsSortIndications";
  if (bMainLast) entry += " UseMainVariantAsSortIndications";
}

void WriteGuiChecks(std::string& entry, const TProblem& problem) {
  const std::string count = problem.m_shGuiCheckCount > 1 ? " " + std::to_string(problem.m_shGuiCheckCount) : "";
  if (problem.m_nOptions & GuiCheck) entry += " GUICHECK" + count;
  if (problem.m_nOptions & GuiCheckBestDefence) entry += " GUICHECKBESTDEFENCE" + count;
}

void WriteNames(std::string& entry, const char* keyword, const std::set<std::string>& names) {
  for (const std::string& name : names)
    if (IsSingleLexeme(name)) entry += keyword + name;
}

void WriteNumber(std::string& entry, const char* keyword, int64_t value) {
  if (value != -1) entry += keyword + std::to_string(value);
}

// Parameters read back as written only when they hold no blank, slash or
// closing bracket, which the reader never stores.
bool IsWritableParameterText(const std::string& text) {
  return text.find_first_of(" \t\r\n/)\xA0") == std::string::npos && text.find('\0') == std::string::npos;
}

void WriteSpecialHeuristics(std::string& entry, const TProblem& problem) {
  for (const auto& [bit, parameters] : problem.m_mapProblemSpecialHeuristics) {
    const std::string name = GetSpecialHeuristicName(static_cast<TSpecialHeuristics>(bit));
    if (!IsSingleLexeme(name) || !IsWritableParameterText(parameters)) continue;
    entry += parameters == "OFF" ? " " + name + " OFF" : " " + name + "(" + parameters + ")";
  }
}

// "(variant ; defences)": the variant part in Windows-1250, as the reader
// takes it; a blank after the semicolon keeps the second part present.
void WriteLookForBestDefencesAfter(std::string& entry, const TProblem& problem) {
  const TVariant& variant = problem.m_variantLookForBestDefencesAfter;
  if (variant.m_wsName.empty() && problem.m_vLookForBestDefencesAfter.empty()) return;
  const std::string moves = Utf8ToCp1250(ToFileLine(variant.ToText({.bWithComments = true})));
  if (moves.find_first_of(");") != std::string::npos) return;
  entry += " LookForBestDefencesAfter(" + moves + ";";
  for (const TMove& defence : problem.m_vLookForBestDefencesAfter) entry += " " + PlainMoveText(defence);
  entry += problem.m_vLookForBestDefencesAfter.empty() ? " )" : ")";
}

void WriteHeader(std::string& entry, const TProblem& problem) {
  WriteStipulation(entry, problem);
  WriteFlags(entry, problem.m_nOptions, LeadingFlagOptions());
  WriteSortByVariants(entry, problem);
  WriteGuiChecks(entry, problem);
  if (problem.m_nThreadsOption != -1) {
    entry += " THREADS " + std::to_string(problem.m_nThreadsOption);
    if (problem.m_nLevelsOption != -1) entry += "^" + std::to_string(problem.m_nLevelsOption);
  }
  WriteFlags(entry, problem.m_nOptions, TrailingFlagOptions());
  WriteNames(entry, " Requires ", problem.m_setRequires);
  WriteFlags(entry, problem.m_nOptions, FurtherFlagOptions());
  WriteNumber(entry, " GLOBREGMB ", problem.m_nGlobRegMB);
  WriteNumber(entry, " SCHEDULERLEVELS ", problem.m_shSchedulerLevelsOption);
  WriteNumber(entry, " LICHESSLEVELS ", problem.m_shLichessLevels);
  if (problem.m_bStopRelaxHeuristicsOnFirstSolution) entry += " StopRelaxHeuristicsOnFirstSolution";
  WriteNames(entry, " AllSolutionsRequires ", problem.m_setAllSolutionsRequires);
  WriteSpecialHeuristics(entry, problem);
  WriteLookForBestDefencesAfter(entry, problem);
  entry += "\n";
}

void WriteSpecialLines(std::string& entry, const TProblem& problem, bool bWithComments) {
  entry += problem.GetTagsText();
  if (!problem.m_mapVariants.empty()) {
    entry += "//!VARIANTS\n";
    const TVariantTextOptions options{.bWithComments = bWithComments, .nameMode = VARIANT_NAME_ENGLISH_MAIN};
    for (const auto& [name, variant] : problem.m_mapVariants)
      entry += "//!" + ToFileLine(variant.ToText(options)) + "\n";
    entry += "//!ENDVARIANTS\n";
  }
  if (!problem.m_sortIndications.IsEmpty())
    entry += "//@SortIndications: " + ToFileLine(problem.m_sortIndications.ToText()) + "\n";
  // The reader takes only plain names, which it looks for in the register folder.
  if (IsPlainFileName(problem.m_wsTmpRegFile))
    entry += "//@tmpreg=" + std::to_string(problem.m_nTmpRegFileMoves) + "," + ToFileLine(problem.m_wsTmpRegFile) + "\n";
}

// The moves played from the start position to the current one, oldest first.
// The walk stops at the start position: above it may lie the made-up line of
// a FEN text, which is no played move.
void WritePlayedMoves(std::string& entry, const TProblem& problem) {
  std::vector<std::string> moves;
  for (const TChessboard* position = problem.m_pCurrentChessboard;
       position && position != problem.m_pStartChessboard && position->m_pParent; position = position->m_pParent) {
    char text[MOVE_TEXT_SIZE];
    moves.emplace_back(position->GetLastMoveText(text));
  }
  if (moves.empty()) return;
  entry += "   Moves:    ";
  for (auto move = moves.rbegin(); move != moves.rend(); ++move) entry += " " + *move;
  entry += "\n";
}

// A running search may be lifting figures of the start position in place.
std::string StartPlacement(const TProblem& problem) {
  std::lock_guard shownLock(g_csShownChessboard);
  return PlacementOf(SquaresToRead(*problem.m_pStartChessboard));
}

void WriteBody(std::string& entry, const TProblem& problem) {
  entry += "{\n";
  if (!problem.m_wsDescription.empty()) entry += "\tDescription: " + ToFileLine(problem.m_wsDescription) + "\n";
  entry += "\tFEN: " + StartPlacement(problem) + "\n";
  if (problem.m_nType == PROBLEM_MOVES_ONLY) WritePlayedMoves(entry, problem);
  if (problem.m_nOptions & Answer) {
    WriteKeyMoves(entry, "\tAnswer: ", problem, problem.m_vAnswer);
  } else if (problem.m_nOptions & ExpectedSortWhiteMoves) {
    const bool bOnly = problem.m_nOptions & ExpectedSortWhiteMovesOnly;
    WriteKeyMoves(entry, bOnly ? "\tExpectedSortWhiteMovesOnly: " : "\tExpectedSortWhiteMoves: ", problem,
                  problem.m_vExpectedSortWhiteMoves);
  }
  entry += "}\n";
}

}  // namespace

std::string AnswerLine(const TProblem& problem, const char* keyword) {
  std::string line;
  if (problem.m_nOptions & Answer) WriteKeyMoves(line, keyword, problem, problem.m_vAnswer);
  return line;
}

std::string WriteProblemEntry(const TProblem& problem, bool bWithComments) {
  std::string entry = "\n";
  WriteHeader(entry, problem);
  WriteSpecialLines(entry, problem, bWithComments);
  WriteBody(entry, problem);
  return entry;
}
