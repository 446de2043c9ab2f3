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

#include "board/move.h"
#include "platform/sync.h"
#include "problems/problem.h"

// TProblemFile: the open collection, the problems of one problem file by id.
// The problem-file reader fills one; the window keeps the open one.
using TProblemCollection = std::map<int32_t, std::unique_ptr<TProblem>>;

class TProblemFile {
 public:
  TProblemCollection m_mapProblems;  // ordered by id
  std::string m_wsPath;
};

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

// Every problem by the FEN placement of its start position; of problems
// with one placement the last in id order.
std::unordered_map<std::string, TProblem*> BuildProblemsByPlacementIndex(const TProblemFile& file = g_ProblemFile);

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
// reader: the header options and the body in braces.

// Reads header options from the current lexeme on, up to the lexeme that ends
// the header ("{", "//#TAGS", "//!VARIANTS" or a special line "//@..."),
// which it returns.
std::string ReadHeaderOptions(TProblem& problem, const char*& cursor, std::string lexeme);

// Reads the body after its "{" up to and including its "}": description,
// position, played moves and the answer section.
void ReadProblemBody(TProblem& problem, const char*& cursor, bool bUtf8);

// The problem-file reader: the text of a ".cp" file into problems of a
// collection. One bad entry refuses the whole file with a message that names
// the problem and the file; problems read before it stay in the collection,
// so callers that must not lose the open collection read into a scratch one.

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
// text is refused by name.
void ReadProblemFileText(std::string_view text, TProblemCollection& collection,
                         const std::atomic<bool>* pbStop = nullptr);

// One default clause, or nothing consumed and false.
bool ParseDefaultClause(const char*& cursor, TDefaultOptionMap& defaults);

// One entry into a fresh problem; the cursor after its closing brace.
const char* ParseProblem(TProblem& problem, const char* cursor, bool bUtf8, const TDefaultOptionMap& defaults);

// One played move of a Moves section ("e2-e4", "Ng1:f3", "e7-e8Q", "0-0" and
// "0-0-0" for the side to move), or nothing consumed and false when the next
// lexeme is no move.
bool ParsePlayedMove(const char*& cursor, TMove& move, bool bWhiteToMove);

// The problem-file writer: the open collection into a ".cp" file in the
// layout the reader reads back unchanged, and new files with one default
// problem. A save keeps the previous file as ".BAK" and replaces the file
// only once the new text is complete on the disk.

// Modes of CreateNewProblemFile.
constexpr int NEW_FILE_NEVER_OVERWRITE = 0;
constexpr int NEW_FILE_ASK_BEFORE_OVERWRITING = 1;
constexpr int NEW_FILE_OVERWRITE = 2;

// Writes the collection; in the comment compatibility mode two files, the
// full one under the name with "x" appended and one without move comments
// under the name without it. Throws "Error opening file: " + path.
void WriteProblemFile(const std::filesystem::path& path, const TProblemCollection& collection = g_ProblemFile.m_mapProblems);

// The text of a whole file ("UTF-8", then the entries in ascending id order,
// the scratch problem left out) and of one entry, with "\n" line ends.
std::string WriteProblemFileText(const TProblemCollection& collection, bool bWithComments);
std::string WriteProblemEntry(const TProblem& problem, bool bWithComments);

// A file holding one mate in 2 with the two kings, whose description invites
// the user to edit it. False when a file exists and may not be replaced, or a
// file could not be written.
bool CreateNewProblemFile(const std::filesystem::path& path, int mode);

// With bAdd appends "x" unless the path ends in one; else removes a final "x".
void SetCompatibilitySuffix(std::string& path, bool bAdd);
