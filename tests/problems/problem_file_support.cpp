/*
 * Turns problems into plain text so that tests can compare them whole, and captures what reading a
 * problem file reports. Errors are caught as thrown texts by ReadError, and message boxes are
 * collected by a host that puts itself in place of the current one. The dumps give each value a
 * fixed label or delimiter, so a difference between two reads shows where it lies.
 */
#include "problem_file_support.h"

#include <sstream>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "problems/files/problem_file.h"

namespace {

// The promotion is also written as a raw number after the slash, so a difference shows even where
// the move text would hide it. The int cast keeps a byte-sized value from printing as a character.
void DumpMoves(std::ostringstream& out, const char* name, const std::vector<TMove>& moves) {
  out << name << ":";
  for (const TMove& move : moves) {
    char text[MOVE_TEXT_SIZE];
    out << " " << Move2String(move, text, WHITE_QUEEN, false) << "/" << int(move.m_Promotion);
  }
  out << "\n";
}

// Squares are written as indices, and the text and comment stand in quotes and brackets, so that
// empty texts and stray blanks remain visible.
void DumpVariant(std::ostringstream& out, const TVariant& variant) {
  out << "variant {" << variant.m_wsName << "}";
  for (const TVariantMove& move : variant.m_vMoves)
    out << " " << int(move.m_Move.m_From) << "-" << int(move.m_Move.m_To) << "/" << int(move.m_Move.PromotedKind())
        << "'" << move.m_sText << "'[" << move.m_wsComment << "]";
  out << "\n";
}

}  // namespace

std::string DumpProblemFileContent(const TProblem& problem) {
  std::ostringstream out;
  // Both the start board and the current board are dereferenced without a test, so the problem
  // must hold both.
  const TChessboard& root = *problem.m_pStartChessboard;
  out << "id " << problem.m_nId << " type " << int(problem.m_nType) << " plies " << problem.m_nPlies << "/"
      << problem.m_nPliesAsRead << " root " << root.m_nMoves << "/" << root.m_nRootMoves << "\n";
  // std::hex stays in force on a stream until changed, so std::dec must follow or the later
  // numbers would print in hexadecimal.
  out << "options " << std::hex << problem.m_nOptions << std::dec << " threads " << int(problem.m_nThreadsOption)
      << "^" << int(problem.m_nLevelsOption) << " scheduler " << problem.m_shSchedulerLevelsOption << " lichess "
      << problem.m_shLichessLevels << " globreg " << problem.m_nGlobRegMB << " stoprelax "
      << int(problem.m_bStopRelaxHeuristicsOnFirstSolution) << " guicheck " << problem.m_shGuiCheckCount
      << " sortbyvariants " << int(problem.m_nUseMainVariantAsSortIndications) << "\n";
  for (const std::string& name : problem.m_setRequires) out << "requires " << name << "\n";
  for (const std::string& name : problem.m_setAllSolutionsRequires) out << "allsolutionsrequires " << name << "\n";
  for (const auto& [bit, text] : problem.m_mapProblemSpecialHeuristics) out << "sh " << bit << " " << text << "\n";
  DumpVariant(out, problem.m_variantLookForBestDefencesAfter);
  DumpMoves(out, "best defences", problem.m_vLookForBestDefencesAfter);
  for (const std::string& tag : problem.m_setTags) out << "tag '" << tag << "'\n";
  for (const auto& [name, variant] : problem.m_mapVariants) {
    // The map key is written apart from the variant's own name, so a mismatch between them shows.
    out << "key " << name << " ";
    DumpVariant(out, variant);
  }
  out << "sort " << problem.m_sortIndications.ToText() << "\n";
  out << "tmpreg " << problem.m_nTmpRegFileMoves << "," << problem.m_wsTmpRegFile << "\n";
  out << "description '" << problem.m_wsDescription << "'\n";
  out << "position " << root.GetFEN(true) << "\n";
  out << "current " << problem.m_pCurrentChessboard->GetFEN(true) << " " << problem.m_pCurrentChessboard->m_nMoves
      << "\n";
  DumpMoves(out, "answer", problem.m_vAnswer);
  DumpMoves(out, "expected", problem.m_vExpectedSortWhiteMoves);
  return out.str();
}

std::string DumpCollection(const TProblemCollection& collection) {
  std::string dump;
  for (const auto& [id, problem] : collection) dump += DumpProblemFileContent(*problem) + "--\n";
  return dump;
}

// Only a thrown std::string becomes the result; an exception of another type passes on to the
// caller.
std::string ReadError(const std::string& text, TProblemCollection& collection) {
  try {
    ReadProblemFileText(text, collection);
  } catch (const std::string& message) {
    return message;
  }
  return "";
}

// Installs itself at construction and keeps the host it replaced. Nested hosts must be destroyed
// in reverse order, or the wrong one is put back.
TRecordingMessageHost::TRecordingMessageHost(TMessageAnswer answer)
    : m_Answer(answer), m_pPrevious(SetCurrentHost(this)) {}

TRecordingMessageHost::~TRecordingMessageHost() { SetCurrentHost(m_pPrevious); }

// The buttons and the default answer are ignored, so the given answer is returned even if no such
// button was offered.
TMessageAnswer TRecordingMessageHost::MessageBox(const std::string& caption, const std::string& text,
                                                  TMessageButtons, TMessageAnswer) {
  m_sMessages += caption + ": " + text + "\n";
  return m_Answer;
}
