#pragma once
// Problem files: the collection of one file's problems, the look-ups over
// it, what the reader and the writer share (the entry layout and the flag
// options), and the entry points of the reader and the writer.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "board/moves/move.h"
#include "platform/sync.h"
#include "problems/problem.h"

// One problem of a collection. A problem read from a file rests as the text
// of its entry, which is all it costs until it is needed: the problem record,
// with its start position, registers and solving state, is read from that
// text when a caller first asks for the problem (to show, solve or change it),
// and goes back to the text when the use that built it is over (TProblemUse).
// A problem made in memory has no text and stays built; so does, for the
// window, the problem it shows and every problem it changed, as the text
// holds none of the changes.
//
// Threads: entries are built and put back to rest under one lock, so a
// thread that asks for a problem another thread is building gets the same one.
class TProblemEntry {
 public:
  // How the text of an entry reads back as it was read from its file.
  struct TTextForm {
    bool m_bUtf8 = true;
    // The n of the default clause of the file ("//!default #n AllSolutions")
    // that named the entry's stipulation; 0 when none did.
    uint16_t m_nDefaultClauseMoves = 0;
    bool operator==(const TTextForm&) const = default;
  };
  // Where an entry read from a file stood: the read, by its number, and the
  // entry's place among the entries of that file.
  struct TPlace {
    uint32_t m_nRead = 0;  // 0: not read from a file
    uint32_t m_nIndex = 0;
  };

  // At rest: the text of one entry as the file holds it, from its id to its
  // closing brace.
  TProblemEntry(std::string text, TTextForm form, TPlace place);
  // A problem made in memory; implicit, as a collection takes one as it is.
  TProblemEntry(std::unique_ptr<TProblem> problem);

  // The entry's text as read; empty for a problem made in memory.
  const std::string& Text() const { return m_sText; }
  TTextForm Form() const { return m_Form; }
  TPlace Place() const { return m_Place; }
  // Whether the writer writes the problem as it writes the problem its text
  // reads: at rest, or built and changed in nothing the writer writes.
  bool WritesAsItsText(bool bWithComments) const;

  // The problem, read from the text when the entry rests. Throws the
  // reader's message, which a text read once already gives only when memory
  // runs out.
  TProblem& operator*() const;
  TProblem* operator->() const { return &**this; }
  // The problem when it is built; null at rest.
  TProblem* BuiltProblem() const;
  bool IsBuilt() const { return BuiltProblem() != nullptr; }

  // The problem to read and let go, for callers that go over every entry
  // (the writer, the look-ups): the built one, or one read from the text into
  // scratch; the entry stays at rest.
  const TProblem& Peek(std::unique_ptr<TProblem>& scratch) const;

  // Back to the text: the problem built from it goes, with whatever its use
  // did to it. False, with nothing changed, for a problem made in memory and
  // while the problem is in use (TProblem::IsInUse).
  bool Rest();

 private:
  std::unique_ptr<TProblem> ReadFromText() const;

  std::string m_sText;
  TTextForm m_Form;
  TPlace m_Place;
  mutable std::unique_ptr<TProblem> m_pProblem;
};

// The problem of an entry for one use (a console run, a regression test, a
// heuristics search): built for it when the entry rests, and at the end of
// the use back to rest, an entry to its text and a problem that was built
// before without its solving board. A use that must leave what was there
// before keeps the solving board of a problem that had one.
class TProblemUse {
 public:
  enum class TBoardAfterUse : uint8_t { Released, KeptWhenBuiltBefore };

  explicit TProblemUse(TProblemEntry& entry, TBoardAfterUse board = TBoardAfterUse::Released);
  TProblemUse(const TProblemUse&) = delete;
  TProblemUse& operator=(const TProblemUse&) = delete;
  ~TProblemUse();
  TProblem& operator*() const { return *m_Entry; }
  TProblem* operator->() const { return &*m_Entry; }

 private:
  TProblemEntry& m_Entry;
  bool m_bBuiltBefore;
  bool m_bKeepBoard;
};

struct TProblemFileLayout;

// TProblemFile: the open collection, the problems of one problem file by id.
// The problem-file reader fills one; the window keeps the open one. A
// collection read from a file keeps that file's layout (problem_file_layout.h),
// by which a save writes what nobody changed as it was read. The members of
// TProblemFile are defined in problem_file_watch.cpp.
class TProblemCollection : public std::map<int32_t, TProblemEntry> {
 public:
  using std::map<int32_t, TProblemEntry>::map;
  // Null for a collection that no read filled.
  std::shared_ptr<const TProblemFileLayout> m_pLayout;
};

// The watch of the open file's folder (problem_file_watch.cpp): the window's
// file watcher behind it. Signalled once something in the folder
// changed, until re-armed.
class TChangeWatch {
 public:
  virtual ~TChangeWatch() = default;
  virtual bool IsSignalled() const = 0;
  virtual void Rearm() = 0;
};
// Makes the watch of a folder and a file; without one installed (the
// console) no file is watched (problem_file_watch.cpp).
using TChangeWatchFactory = std::unique_ptr<TChangeWatch> (*)(const std::string& folder, const std::string& file);
void SetChangeWatchFactory(TChangeWatchFactory factory);

class TProblemFile {
 public:
  TProblemCollection m_mapProblems;  // ordered by id
  std::string m_wsPath;
  int64_t m_nWriteTime = 0;  // of the file when its watch started; 0 when it could not be read
  std::string m_wsFolder;    // up to the last separator; "." without one
  std::string m_wsFileName;  // after the last separator
  std::unique_ptr<TChangeWatch> m_pChangeWatch;

  TProblemFile() = default;
  TProblemFile(TProblemFile&& other) noexcept;
  TProblemFile& operator=(TProblemFile&&) = delete;

  size_t GetProblemCount() const { return m_mapProblems.size(); }
  // Deletes every problem and the file's layout; the path and the watch stay.
  void Close() {
    m_mapProblems.clear();
    m_mapProblems.m_pLayout.reset();
  }
  // Takes the file's write time and watches its folder.
  void StartChangeWatch();
  void RestartChangeWatch(const std::string& path);
  // The open file takes over the other's problems, path and watch.
  static TProblemFile& MoveIntoOpenFile(TProblemFile& other);
  // The watch saw a change of the folder: re-arms it, stores the file's
  // write time and answers whether that time changed. False without a
  // signal, so a change of another file of the folder changes nothing.
  bool TakeOutsideChange();
};

// The last-write time of a file in nanoseconds; 0 when it cannot be read
// (problem_file_watch.cpp).
int64_t FileLastWriteTime(const std::string& path);

// The collection open in the window.
extern TProblemFile g_ProblemFile;
// Guards a collection while a problem is put into it against the window's
// moves between problems.
extern TCriticalSection g_csProblemCollection;

// Look-ups over the problems of a collection: problems with the same
// position, a problem by its position, all problems by their placement.

// "id. #n description" of the first other problem (in id order) whose start
// position has the same squares as the problem with the given id; "" when
// there is none or the id is not in the collection.
std::string DescribeOtherProblemWithSamePosition(int32_t id, const TProblemFile& file = g_ProblemFile);

// The id of the first problem (in id order) whose start position has
// exactly these squares; -1 when none has.
int32_t FindProblemIdByPosition(const TFigureCode* squares, const TProblemFile& file = g_ProblemFile);

// The id of every problem by the FEN placement of its start position; of
// problems with one placement the last in id order.
std::unordered_map<std::string, int32_t> BuildProblemsByPlacementIndex(const TProblemFile& file = g_ProblemFile);

std::string IntToString(int n);

// What the problem-file reader and writer share: the header options that are
// plain flags, in the order the writer writes them, and the rule that keeps
// every written text on its line.
//
// An entry of a problem file:
//   id [["s"] "#" n] {option}       header (no stipulation: moves only)
//   [//#TAGS and //#tag lines]
//   [//!VARIANTS, //!variant lines, //!ENDVARIANTS]
//   [//@SortIndications: text]
//   [//@tmpreg=moves,file name]
//   { [Description: text] FEN: placement | White: items Black: items
//     [Moves: played moves] [Answer: key moves] }

// A header keyword that sets one flag of TProblem::m_nOptions.
struct TFlagOption {
  const char* m_sKeyword;  // in capitals; the reader compares without regard to case
  uint32_t m_nFlag;
  const char* m_sWritten;  // the writer's word
};

// Written right after the stipulation, in this order.
std::span<const TFlagOption> LeadingFlagOptions();
// Written after THREADS, in this order.
std::span<const TFlagOption> TrailingFlagOptions();
// Written after the Requires words.
std::span<const TFlagOption> FurtherFlagOptions();

// The flag option of a keyword in capitals, or null.
const TFlagOption* FindFlagOption(std::string_view keyword);

// A text as one line of a file: valid UTF-8, each line end (CR LF, LF or a
// lone CR) and every zero byte turned into a blank.
std::string ToFileLine(std::string_view text);

// Whether the text reads back as the one lexeme it is: an identifier, or a
// single character other than '/' and the blanks.
bool IsSingleLexeme(std::string_view text);

// The two halves of one entry of a problem file, read by the problem-file
// reader (problem_file_reader.cpp): the header options and the body in braces.

// Reads header options from the current lexeme on, up to the lexeme that ends
// the header ("{", "//#TAGS", "//!VARIANTS" or a special line "//@..."),
// which it returns.
std::string ReadHeaderOptions(TProblem& problem, const char*& cursor, std::string lexeme);

// Reads the body after its "{" up to and including its "}": description,
// position, played moves and the answer section.
void ReadProblemBody(TProblem& problem, const char*& cursor, bool bUtf8);
// Reads an answer or expected-moves section when the lexeme opens one; it
// replaces the problem's moves of its kind. Returns the lexeme after it (the
// lexeme itself when it opens none).
std::string ReadKeyMovesSection(TProblem& problem, const char*& cursor, std::string lexeme);

// The problem-file reader (problem_file_reader.cpp): the text of a ".cp" file
// into problems of a collection. One bad entry refuses the whole file with
// a message that names the problem and the file; problems read before it
// stay in the collection, so callers that must not lose the open collection
// read into a scratch one.

// The option words of the default clauses ("//!default #n word") by n.
using TDefaultOptionMap = std::map<int, std::set<std::string>>;

// The file the reader opens for the path: in the comment compatibility mode
// the one with "x" appended.
std::filesystem::path ProblemFileReadPath(const std::filesystem::path& path);

// Thrown when the reader sees the user's stop: the read ends between two
// entries, as after a bad entry.
struct TProblemFileReadStopped {};

// Reads the file ProblemFileReadPath names. A missing file is first created
// with one default problem when bCreateIfMissing. Only a regular file of at
// most 256 MB is read. Throws the message as std::string, control characters
// of the file's text and of the path escaped, or TProblemFileReadStopped when
// pbStop becomes true during the read.
void ReadProblemFile(const std::filesystem::path& path, TProblemCollection& collection, bool bCreateIfMissing,
                     const std::atomic<bool>* pbStop = nullptr);

// Reads the text of a problem file: UTF-8 after the "UTF-8" marker or a
// byte-order mark, else Windows-1250; lines end with LF, CR LF or CR. UTF-16
// text is refused by name. An empty collection takes the file's layout.
void ReadProblemFileText(std::string_view text, TProblemCollection& collection,
                         const std::atomic<bool>* pbStop = nullptr);
// The same without a word to anyone (no line per problem, no warning about
// an id given twice) and without adding to the tags of every problem read:
// the writer's check of the text it is about to write.
void ReadProblemFileTextQuietly(std::string_view text, TProblemCollection& collection);

// One default clause, or nothing consumed and false.
bool ParseDefaultClause(const char*& cursor, TDefaultOptionMap& defaults);

// One entry into a fresh problem; the cursor after its closing brace.
const char* ParseProblem(TProblem& problem, const char* cursor, bool bUtf8, const TDefaultOptionMap& defaults);

// The problem of an entry's text that the reader took before, read as the
// reader read it (at rest, unless played moves need the solving board), its
// main variant and theme tags named in the current language.
std::unique_ptr<TProblem> ReadProblemEntry(const std::string& text, TProblemEntry::TTextForm form);

// One played move of a Moves section ("e2-e4", "Ng1:f3", "e7-e8Q", "0-0" and
// "0-0-0" for the side to move), or nothing consumed and false when the next
// lexeme is no move.
bool ParsePlayedMove(const char*& cursor, TMove& move, bool bWhiteToMove);

// The problem-file writer: one problem as an entry (problem_file_writer.cpp),
// the open collection into a ".cp" file that the reader reads back unchanged
// and new files with one default problem (problem_file_save.cpp). A save
// keeps the previous file as ".BAK" and replaces the file only once the new
// text is complete on the disk.
//
// A collection read from a file is written in that file's layout: the
// entries in the file's order, each entry that nobody changed in anything
// the writer writes as its bytes were read, the comments and blank lines
// between entries, the byte-order mark and the line ends as they were.
// Changed entries take the writer's layout in their place, new ones the
// place of a removed entry of their id or the place after the entry of the
// next lower id. A text that would not read back as the collection holds is
// never written.

// Modes of CreateNewProblemFile.
constexpr int NEW_FILE_NEVER_OVERWRITE = 0;
constexpr int NEW_FILE_ASK_BEFORE_OVERWRITING = 1;
constexpr int NEW_FILE_OVERWRITE = 2;

// Writes the collection; in the comment compatibility mode two files, the
// full one under the name with "x" appended and one without move comments
// under the name without it. Throws "Error opening file: " + path.
void WriteProblemFile(const std::filesystem::path& path, const TProblemCollection& collection = g_ProblemFile.m_mapProblems);

// The text of a whole file as a save writes it: in the collection's
// layout, or for a collection that no read filled "UTF-8" and the entries in
// ascending id order with CR LF line ends. Throws, naming the problem, when
// the text would not read back as the collection holds.
std::string WriteProblemFileText(const TProblemCollection& collection, bool bWithComments);
// One entry in the writer's layout, with "\n" line ends.
std::string WriteProblemEntry(const TProblem& problem, bool bWithComments);
// The keyword and the key moves of the problem's answer as the entry writes
// them, with "\n"; "" when the problem has no answer (its flag Answer clear).
std::string AnswerLine(const TProblem& problem, const char* keyword);

// A file holding one mate in 2 with the two kings, whose description invites
// the user to edit it. False when a file exists and may not be replaced, or a
// file could not be written.
bool CreateNewProblemFile(const std::filesystem::path& path, int mode);

// With bAdd appends "x" unless the path ends in one; else removes a final "x".
void SetCompatibilitySuffix(std::string& path, bool bAdd);
