// Saving a collection: the text of the whole file, in the layout of the file
// the collection was read from and checked by reading it back before it is
// written; the files on the disk (the backup, the two files of the comment
// compatibility mode); new files.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/file_utils.h"
#include "app/host.h"
#include "app/settings.h"
#include "platform/files.h"
#include "platform/text.h"
#include "problems/files/problem_file.h"
#include "problems/files/problem_file_layout.h"
#include "problems/files/problem_lexer.h"

namespace {

using namespace ProblemOption;

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view NEW_FILE_LINE_END = "\r\n";

std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
  if (lineEnd == "\n") return std::string(text);
  std::string file;
  file.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n')
      file += lineEnd;
    else
      file += c;
  }
  return file;
}

// The writer's entry as it stands in a file: from its id to its closing
// brace, without the empty line before and the line end after.
std::string EntryBody(const TProblem& problem, bool bWithComments, std::string_view lineEnd) {
  const std::string entry = WriteProblemEntry(problem, bWithComments);
  return WithLineEnds(std::string_view(entry).substr(1, entry.size() - 2), lineEnd);
}

// The n of the stipulation the writer writes ("#n", "s#n"); 0 for a
// moves-only problem.
int WrittenMoves(const TProblem& problem) {
  switch (problem.m_nType) {
    case PROBLEM_DIRECTMATE: return (problem.m_nPlies + 1) / 2;
    case PROBLEM_SELFMATE: return problem.m_nPlies / 2;
    default: return 0;
  }
}

// A problem written by the writer reads back the same under the file's
// default clauses unless a clause names its stipulation and gives it what it
// has not: AllSolutions, or a word the reader refuses.
bool ClauseChangesIt(const TDefaultOptionMap& defaults, const TProblem& problem) {
  const auto clause = defaults.find(WrittenMoves(problem));
  if (clause == defaults.end() || WrittenMoves(problem) == 0) return false;
  if (!(problem.m_nOptions & AllSolutions)) return true;
  for (const std::string& word : clause->second)
    if (!EqualsIgnoreCase(word, "AllSolutions")) return true;
  return false;
}

struct TPlacedEntry {
  int32_t m_nId;
  const TProblemEntry* m_pEntry;
  bool m_bWritten = false;  // by the writer; else as read
  std::string m_sText;      // the writer's text, in the file's line ends and code page
};

// A save's text and the ids of the entries in it as they were read.
struct TSaveText {
  std::string m_sText;
  std::set<int32_t> m_setAsRead;
};

// The text of the collection in the layout of the file it was read from.
// Entries stand in the file's order; an entry that nobody changed keeps its
// bytes; the texts between entries stay, those of a removed entry only when
// they hold a comment; an entry new to the file takes the place of a removed
// entry of its id, or else follows the entry with the next lower id (or comes
// first). A default clause that would change a
// written entry becomes a comment, and the entries it gave AllSolutions are
// written with it. Nothing when a written text does not fit the code page of
// a Windows-1250 file; bToUtf8 then makes the file UTF-8, every entry written.
class TLayoutText {
 public:
  // What the text holds: the entries' comments, every entry written anew,
  // the whole file turned into UTF-8.
  struct TOptions {
    bool bWithComments = false;
    bool bWriteAll = false;
    bool bToUtf8 = false;
  };

  TLayoutText(const TProblemCollection& collection, const TProblemFileLayout& layout, const TOptions& options)
      : m_Layout(layout),
        m_bWithComments(options.bWithComments),
        m_bWriteAll(options.bWriteAll || options.bToUtf8),
        m_bToUtf8(options.bToUtf8),
        m_Placed(layout.EntryCount()) {
    std::vector<std::pair<int32_t, const TProblemEntry*>> others;
    for (const auto& [id, entry] : collection) {
      const TProblemEntry::TPlace place = entry.Place();
      if (place.m_nRead == layout.m_nRead && place.m_nIndex < m_Placed.size() && !m_Placed[place.m_nIndex])
        m_Placed[place.m_nIndex] = TPlacedEntry{id, &entry, false, {}};
      else
        others.emplace_back(id, &entry);
    }
    // An entry new to the file takes the place of a removed one of its id.
    std::map<int32_t, size_t> lastPlaceOfId;
    for (size_t i = 0; i < layout.m_vIds.size(); ++i) lastPlaceOfId[layout.m_vIds[i]] = i;
    for (const auto& [id, entry] : others) {
      const auto place = lastPlaceOfId.find(id);
      if (place != lastPlaceOfId.end() && !m_Placed[place->second])
        m_Placed[place->second] = TPlacedEntry{id, entry, true, {}};
      else
        m_vNew.push_back({id, entry, true, {}});
    }
  }

  std::optional<TSaveText> Compose() {
    for (std::optional<TPlacedEntry>& placed : m_Placed)
      if (placed && !placed->m_bWritten && (m_bWriteAll || !placed->m_pEntry->WritesAsItsText(m_bWithComments)))
        placed->m_bWritten = true;
    for (std::optional<TPlacedEntry>& placed : m_Placed)
      if (placed && placed->m_bWritten && !Write(*placed)) return std::nullopt;
    for (TPlacedEntry& entry : m_vNew)
      if (!Write(entry)) return std::nullopt;
    // The entries a cleared clause gave AllSolutions lose it unless written.
    for (std::optional<TPlacedEntry>& placed : m_Placed) {
      if (!placed || placed->m_bWritten) continue;
      if (!m_setClearedClauses.contains(placed->m_pEntry->Form().m_nDefaultClauseMoves)) continue;
      placed->m_bWritten = true;
      if (!Write(*placed)) return std::nullopt;
    }
    return TSaveText{Text(), AsRead()};
  }

 private:
  // The writer's text of the entry; false when it does not fit the file.
  bool Write(TPlacedEntry& entry) {
    const TProblem& problem = entry.m_pEntry->Peek(m_Scratch);
    entry.m_sText = EntryBody(problem, m_bWithComments, m_Layout.m_sLineEnd);
    if (ClauseChangesIt(m_Layout.m_Defaults, problem)) m_setClearedClauses.insert(WrittenMoves(problem));
    if (m_Layout.m_bUtf8 || m_bToUtf8) return true;
    std::string inCodePage = Utf8ToCp1250(entry.m_sText);
    if (Cp1250ToUtf8(inCodePage) != entry.m_sText) return false;
    entry.m_sText = std::move(inCodePage);
    return true;
  }

  std::string Between(std::string_view text) const { return m_bToUtf8 ? BetweenTextToUtf8(text) : std::string(text); }

  void AppendNewEntries(size_t anchor) {
    const auto found = m_mapNewByAnchor.find(anchor);
    if (found == m_mapNewByAnchor.end()) return;
    const std::string& lineEnd = m_Layout.m_sLineEnd;
    for (const TPlacedEntry* entry : found->second) {
      const bool bAtStart = m_sText.size() == m_nStart;
      if (!bAtStart && m_sText.back() != '\n' && m_sText.back() != '\r') m_sText += lineEnd;
      if (!bAtStart) m_sText += lineEnd;
      m_sText += entry->m_sText + lineEnd;
    }
  }

  // Each new entry after the placed entry with the next lower id: anchor
  // i + 1 is after entry i, 0 before all.
  void AnchorNewEntries() {
    std::vector<std::pair<int32_t, size_t>> placedIds;
    for (size_t i = 0; i < m_Placed.size(); ++i)
      if (m_Placed[i]) placedIds.emplace_back(m_Placed[i]->m_nId, i);
    std::sort(placedIds.begin(), placedIds.end());
    for (const TPlacedEntry& entry : m_vNew) {
      const auto above = std::lower_bound(placedIds.begin(), placedIds.end(), std::make_pair(entry.m_nId, size_t{0}));
      const size_t anchor = above == placedIds.begin() ? 0 : std::prev(above)->second + 1;
      m_mapNewByAnchor[anchor].push_back(&entry);
    }
  }

  void AppendPrelude() {
    const std::string& prelude = m_Layout.m_sPrelude;
    size_t from = 0;
    for (const TProblemFileLayout::TClauseLine& clause : m_Layout.m_vClauses) {
      if (!m_setClearedClauses.contains(clause.m_nMoves)) continue;
      m_sText += Between(std::string_view(prelude).substr(from, clause.m_nOffset - from)) + "// ";
      from = clause.m_nOffset;
    }
    m_sText += Between(std::string_view(prelude).substr(from));
  }

  // An entry whose id a later one took again stays before it while that one
  // stands in the file under the same id.
  bool AppendSuperseded(size_t index) {
    const auto found = m_Layout.m_mapSuperseded.find(static_cast<uint32_t>(index));
    if (found == m_Layout.m_mapSuperseded.end()) return false;
    const TProblemFileLayout::TSuperseded& superseded = found->second;
    const std::optional<TPlacedEntry>& prevailing = m_Placed[superseded.m_nPrevailing];
    if (!prevailing || prevailing->m_nId != superseded.m_nId) return false;
    m_sText += Between(m_Layout.Lead(index));
    if (m_bToUtf8)
      m_sText += EntryBody(*ReadProblemEntry(superseded.m_sText, superseded.m_Form), m_bWithComments,
                           m_Layout.m_sLineEnd);
    else
      m_sText += superseded.m_sText;
    m_sText += Between(m_Layout.Tail(index + 1));
    return true;
  }

  std::string Text() {
    AnchorNewEntries();
    if (m_Layout.m_bByteOrderMark) m_sText += UTF8_BYTE_ORDER_MARK;
    m_nStart = m_sText.size();
    if (m_bToUtf8) m_sText += "UTF-8" + m_Layout.m_sLineEnd;
    AppendPrelude();
    m_sText += Between(m_Layout.Tail(0));
    AppendNewEntries(0);
    for (size_t i = 0; i < m_Placed.size(); ++i) {
      if (const std::optional<TPlacedEntry>& placed = m_Placed[i]) {
        m_sText += Between(m_Layout.Lead(i));
        m_sText += placed->m_bWritten ? placed->m_sText : placed->m_pEntry->Text();
        m_sText += Between(m_Layout.Tail(i + 1));
      } else if (!AppendSuperseded(i)) {
        // A removed entry leaves its comments.
        if (HoldsComment(m_Layout.Lead(i))) m_sText += Between(m_Layout.Lead(i));
        if (HoldsComment(m_Layout.Tail(i + 1))) m_sText += Between(m_Layout.Tail(i + 1));
      }
      AppendNewEntries(i + 1);
    }
    m_sText += Between(m_Layout.Lead(m_Placed.size()));
    return std::move(m_sText);
  }

  std::set<int32_t> AsRead() const {
    std::set<int32_t> ids;
    for (const std::optional<TPlacedEntry>& placed : m_Placed)
      if (placed && !placed->m_bWritten) ids.insert(placed->m_nId);
    return ids;
  }

  const TProblemFileLayout& m_Layout;
  const bool m_bWithComments;
  const bool m_bWriteAll;
  const bool m_bToUtf8;
  std::vector<std::optional<TPlacedEntry>> m_Placed;  // by the place in the file
  std::vector<TPlacedEntry> m_vNew;                   // in ascending id order
  std::map<size_t, std::vector<const TPlacedEntry*>> m_mapNewByAnchor;
  std::set<int> m_setClearedClauses;
  std::unique_ptr<TProblem> m_Scratch;
  std::string m_sText;
  size_t m_nStart = 0;
};

// The text in the layout; when it fits no code page, the same turned into
// UTF-8 with every entry written.
std::optional<TSaveText> ComposeInLayout(const TProblemCollection& collection, const TProblemFileLayout& layout,
                                         TLayoutText::TOptions options) {
  if (auto text = TLayoutText(collection, layout, options).Compose()) return text;
  options.bWriteAll = options.bToUtf8 = true;
  return TLayoutText(collection, layout, options).Compose();
}

// "UTF-8", an empty line and the entries in ascending id order.
TSaveText ComposeWithoutLayout(const TProblemCollection& collection, bool bWithComments) {
  std::string text = "UTF-8\n\n";
  std::unique_ptr<TProblem> scratch;  // an entry at rest is read for its text and let go
  for (const auto& [id, entry] : collection) text += WriteProblemEntry(entry.Peek(scratch), bWithComments);
  return {WithLineEnds(text, NEW_FILE_LINE_END), {}};
}

// What differs when the text is read back: "" when it reads as the
// collection holds, every entry written as read with the same bytes read
// the same way, every other written by the writer as the collection's.
std::string DifferenceOnReading(const TSaveText& save, const TProblemCollection& collection, bool bWithComments) {
  TProblemCollection reread;
  try {
    ReadProblemFileTextQuietly(save.m_sText, reread);
  } catch (const std::string& message) {
    return message;
  }
  std::unique_ptr<TProblem> ours, theirs;
  for (const auto& [id, entry] : collection) {
    const auto found = reread.find(id);
    if (found == reread.end()) return "problem " + std::to_string(id) + " is missing";
    const TProblemEntry& read = found->second;
    if (save.m_setAsRead.contains(id) && read.Text() == entry.Text() && read.Form() == entry.Form()) continue;
    if (WriteProblemEntry(entry.Peek(ours), bWithComments) != WriteProblemEntry(read.Peek(theirs), bWithComments))
      return "problem " + std::to_string(id) + " reads back otherwise";
  }
  for (const auto& [id, entry] : reread)
    if (!collection.contains(id)) return "problem " + std::to_string(id) + " is one too many";
  return "";
}

struct TOutputFile {
  std::string m_sPath;
  bool m_bWithComments;
};

// The full file and, in the comment compatibility mode, the one without
// move comments; in that order.
std::vector<TOutputFile> OutputFiles(const std::filesystem::path& path) {
  std::string full = path.string();
  if (!g_bCommentCompatibilityMode.load(std::memory_order_relaxed)) return {{full, true}};
  std::string compatible = full;
  SetCompatibilitySuffix(full, true);
  SetCompatibilitySuffix(compatible, false);
  return {{full, true}, {compatible, false}};
}

const char* NewFileDescription() {
  return SelectLangText("\tDesc: Kliknij, aby zmienić opis problemu\n", "\tDesc: Click here to change problem description\n",
                        "\tDesc: Натисніть тут, щоб змінити опис проблеми\n");
}

bool MayReplaceExistingFile(const std::filesystem::path& path, int mode) {
  // Asked of the name, not by opening it: a pipe there would block the open.
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return true;
  if (mode == NEW_FILE_NEVER_OVERWRITE) return false;
  if (mode != NEW_FILE_ASK_BEFORE_OVERWRITING) return true;
  const std::string name = path.string();
  const std::string question =
      SelectLangText("Plik " + name + " już istnieje.\nCzy chcesz go zastąpić nowym plikiem?",
                     "File " + name + " already exists.\nDo you want to replace it with a new file?",
                     "Файл " + name + " вже існує.\nЗамінити його на новий файл?");
  const std::string caption = SelectLangText("Pytanie", "Question", "Питання");
  return CurrentHost().MessageBox(caption, question, TMessageButtons::YesNo, TMessageAnswer::No) ==
         TMessageAnswer::Yes;
}

}  // namespace

std::string WriteProblemFileText(const TProblemCollection& collection, bool bWithComments) {
  const TProblemFileLayout* layout = collection.m_pLayout.get();
  if (!layout) {
    TSaveText save = ComposeWithoutLayout(collection, bWithComments);
    if (const std::string difference = DifferenceOnReading(save, collection, bWithComments); !difference.empty())
      throw "The saved text would not read back (" + difference + "): nothing was written.";
    return std::move(save.m_sText);
  }
  // The text of an entry as read holds its move comments: the file without
  // them is written by the writer whole. Should the entries kept as read not
  // read back so, they are written too.
  std::string difference;
  for (const bool bWriteAll : {!bWithComments, true}) {
    std::optional<TSaveText> save = ComposeInLayout(collection, *layout, {.bWithComments = bWithComments, .bWriteAll = bWriteAll});
    difference = save ? DifferenceOnReading(*save, collection, bWithComments) : "a text that fits no code page";
    if (difference.empty()) return std::move(save->m_sText);
    if (bWriteAll) break;
  }
  throw "The saved text would not read back (" + difference + "): nothing was written.";
}

void WriteProblemFile(const std::filesystem::path& path, const TProblemCollection& collection) {
  for (const TOutputFile& output : OutputFiles(path)) {
    const std::string text = WriteProblemFileText(collection, output.m_bWithComments);
    BackupProblemFileAsBak(output.m_sPath);
    if (!ReplaceFileText(output.m_sPath, text)) throw "Error opening file: " + output.m_sPath;
  }
}

bool CreateNewProblemFile(const std::filesystem::path& path, int mode) {
  if (!MayReplaceExistingFile(path, mode)) return false;
  const std::string text = WithLineEnds(
      std::string("UTF-8\n1 #2\n{\n") + NewFileDescription() + "\tWhite: Ke1\n\tBlack: Ke8\n}\n", NEW_FILE_LINE_END);
  bool bAllWritten = true;
  for (const TOutputFile& output : OutputFiles(path))
    if (!ReplaceFileText(output.m_sPath, text)) bAllWritten = false;
  return bAllWritten;
}

void SetCompatibilitySuffix(std::string& path, bool bAdd) {
  const bool bHasSuffix = !path.empty() && path.back() == 'x';
  if (bAdd && !bHasSuffix) path += 'x';
  if (!bAdd && bHasSuffix) path.pop_back();
}
