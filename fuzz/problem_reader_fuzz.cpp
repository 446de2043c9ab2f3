// Problem files and clipboard texts come from users and other programs:
// whatever they hold, the readers answer with problems or one of their
// error texts, a collection they accept is written in a form that reads
// back into the same text, and a problem the search takes fits its move
// lists. Run with -dict=fuzz/problem_reader.dict.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/host.h"
#include "board/record/search_data.h"
#include "board/types.h"
#include "problems/files/problem_file.h"
#include "problems/files/problem_source.h"
#include "problems/files/problem_text.h"
#include "problems/problem.h"

namespace {

class TSilentHost : public TEngineHost {
 public:
  TMessageAnswer MessageBox(const std::string&, const std::string&, TMessageButtons,
                            TMessageAnswer defaultAnswer) override {
    return defaultAnswer;
  }
};

TSilentHost g_SilentHost;
[[maybe_unused]] TEngineHost* const g_pPreviousHost = SetCurrentHost(&g_SilentHost);

// A position the search starts from holds no more moves of either side than
// the move lists of the search (the address sanitizer sees any write past).
void StartSearches(TProblemCollection& collection) {
  for (auto& [id, problem] : collection) {
    TChessboard& root = *problem->GetStartChessboard();
    try {
      root.InitSearchAtStartPosition(problem->m_nPlies, true, nullptr);
    } catch (const ChessException&) {
      continue;
    }
    TMove moves[SIDE_MOVE_LIST_SIZE];
    GenerateWhiteMoveList(root, moves);
    GenerateBlackReplyList(root, moves);
  }
}

// A collection saved unchanged writes the text it was read from. Written
// by the writer whole, it is read back into a collection that writes the
// same text: nothing the reader took is lost or changed by the writer.
void ReadWriteRead(std::string_view text) {
  TProblemCollection first;
  try {
    ReadProblemFileText(text, first);
  } catch (const std::string&) {
    return;
  }
  if (WriteProblemFileText(first, true) != text) abort();
  first.m_pLayout.reset();
  const std::string written = WriteProblemFileText(first, true);
  TProblemCollection second;
  try {
    ReadProblemFileText(written, second);
  } catch (const std::string& message) {
    std::fprintf(stderr, "written text refused: %s\n%s\n", message.c_str(), written.c_str());
    abort();
  }
  second.m_pLayout.reset();
  if (WriteProblemFileText(second, true) != written) abort();
  StartSearches(first);
}

void ReadProblemText(const std::string& text) {
  TProblem problem;
  try {
    ParseProblemText(*problem.m_pStartChessboard, text.c_str());
    WriteProblemText(*problem.m_pStartChessboard,
                     {.bWithVariants = true, .bEnglishMainVariant = true, .bWithTags = true});
  } catch (const std::string&) {
  } catch (const ChessException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReadWriteRead(text);
  ReadProblemText(text);
  ParseProblemSourceText(text);
  return 0;
}
