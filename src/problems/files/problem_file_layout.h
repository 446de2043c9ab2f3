#pragma once
// The layout of a problem file as it was read: everything around and between
// its entries that no problem holds (the byte-order mark, the marker and the
// default clauses, comments and blank lines, the line ends), so that a save
// writes what nobody changed as it was.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "problems/files/problem_file.h"

// The texts between the entries are kept by the number of the entry they
// lie before (the last one after the last entry). Each is split after its
// first line end that is not inside a "/*" comment: the part up to there
// closes the line of the piece before it (the prelude or the entry above,
// with any comment after its closing brace), the rest opens the entry it
// precedes (its blank lines and the comments above it). Without such a line
// end all of it opens the entry.
struct TProblemFileLayout {
  uint32_t m_nRead = 0;  // the number of the read, which its entries carry
  bool m_bByteOrderMark = false;
  bool m_bUtf8 = true;                // the free texts are UTF-8; else Windows-1250
  std::string m_sLineEnd = "\r\n";    // the file's first line end
  std::string m_sPrelude;             // the marker and the default clauses, up to the last one's line end
  struct TClauseLine {
    uint32_t m_nOffset;  // in the prelude
    int m_nMoves;        // the n of "#n"
  };
  std::vector<TClauseLine> m_vClauses;
  TDefaultOptionMap m_Defaults;

  std::vector<int32_t> m_vIds;  // of the entries in the file's order

  // The texts between the entries, one after another, where each ends and
  // where each is split.
  std::string m_sBetween;
  std::vector<uint32_t> m_vBetweenEnds;
  std::vector<uint32_t> m_vSplits;

  // An entry whose id a later entry of the file took again: the reader kept
  // the later one, the file keeps both.
  struct TSuperseded {
    int32_t m_nId;
    std::string m_sText;
    TProblemEntry::TTextForm m_Form;
    uint32_t m_nPrevailing;  // the entry that took the id last
  };
  std::map<uint32_t, TSuperseded> m_mapSuperseded;

  size_t EntryCount() const { return m_vBetweenEnds.empty() ? 0 : m_vBetweenEnds.size() - 1; }
  // The two parts of the text before entry i (i == EntryCount(): the text
  // after the last entry): the tail of the piece before it and the lead of
  // the entry.
  std::string_view Tail(size_t i) const;
  std::string_view Lead(size_t i) const;
};

// The text with every line end a line feed (CR LF of Windows files and the
// lone CR of old Macintosh files alike), and where in it the carriage
// returns of CR LF were taken out, so that offsets lead back to the text.
struct TLineFeedText {
  std::string m_sText;
  std::vector<uint32_t> m_vDroppedReturns;  // offsets of the line feeds that had one before them
  // The offset in the original text of a boundary in this one; at a line
  // feed that lost its carriage return, the place before the return.
  size_t OriginalOffset(size_t offset) const;
};
TLineFeedText ToLineFeeds(std::string_view text);
std::string WithLineFeeds(std::string_view text);

// The first line end of a text ("\r\n", "\n" or "\r"); "\r\n" when it has none.
std::string LineEndOf(std::string_view text);

// Where a text of blanks and comments between entries (line ends as line
// feeds) is split: after its first line end outside "/*" comments; 0
// without one.
size_t SplitOfBetweenText(std::string_view text);

// Whether a text between entries holds more than blanks.
bool HoldsComment(std::string_view text);

// A text of blanks and comments of a Windows-1250 file in UTF-8: the
// comments converted, the blank 0xA0 (no blank in UTF-8 text) made a space.
std::string BetweenTextToUtf8(std::string_view text);
