#pragma once
// INI settings files: the text of one file, read and edited line by line,
// and the settings read and written one key at a time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// The text of an INI settings file, read and edited with the rules of the
// profile functions the settings were designed for:
// - section and key names match without regard to case (ASCII letters);
// - the first section of a name and the first key of a name in it count;
// - names and values are read with blanks and tabs trimmed, and a value
//   enclosed in a pair of equal quotes (" or ') loses them;
// - lines starting with ';' are comments, lines without '=' name no key;
// - lines before the first section belong to no section, unless the
//   document is read with a leading section: they are then read as the
//   start of that section, before the lines of its first header (a file of
//   one program's settings, where a key written above every header is
//   meant for the program's section);
// - a line ends with LF, CR LF or a lone CR (old Macintosh files).
// Edits change only the line they concern: every other byte of the text,
// comments and line ends included, is kept.
class TIniDocument {
 public:
  TIniDocument() = default;
  explicit TIniDocument(std::string_view text, std::string_view leadingSection = {});

  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The number of the line (from 1) that Find reads the key from.
  std::optional<size_t> LineNumber(std::string_view section, std::string_view key) const;

  // A key given more than once in the section (counting the lines of every
  // section of its name, of which only the first is read), in the order of
  // first appearance: its name as first written, how often it is given, and
  // the value Find gives (none when only later sections of the name hold it).
  struct TRepeatedKey {
    std::string m_sKey;
    size_t m_nCount;
    std::optional<std::string> m_Value;
  };
  std::vector<TRepeatedKey> RepeatedKeys(std::string_view section) const;

  // Replaces the key's value where it is read (above the first header too,
  // for the leading section), adds the key at the end of its section's
  // first header, or adds the section at the end of the text. Line breaks in the value become
  // blanks, since they would start new lines of the file. False, and nothing
  // changed, for a name that cannot be written (empty, or holding a line
  // break, '=' in a key, ']' in a section).
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;

 private:
  struct TLine {
    std::string m_sText;  // without its line end
    std::string m_sEnd;   // "\n", "\r\n", "\r" or "" for a last line without one
  };

  // The lines [m_nBegin, m_nEnd) of a section, its header not among them.
  struct TSectionRange {
    size_t m_nBegin;
    size_t m_nEnd;
  };

  std::string_view Content(size_t line) const;
  bool IsLeading(std::string_view section) const;
  std::optional<TSectionRange> FindSection(std::string_view section) const;
  std::optional<size_t> FindKeyLine(const TSectionRange& range, std::string_view key) const;
  std::optional<size_t> FindKeyLine(std::string_view section, std::string_view key) const;
  void InsertLine(size_t index, std::string text);
  std::string LineEnd() const;

  std::vector<TLine> m_Lines;
  std::string m_sLeadingSection;  // the section of the lines above the first header; empty for none
};

// Settings files are a few kilobytes; a link is read through (the user may
// keep them elsewhere), a pipe or a device is not.
inline constexpr TFileReadLimits INI_FILE_LIMITS{.m_nMaxBytes = 1 << 20};

// The file's document, read with the leading section given (none by
// default), with the checks of INI_FILE_LIMITS: empty unless the answer is
// Done (Missing for a file not made yet).
TFileRead ReadIniDocument(const std::filesystem::path& file, TIniDocument& document,
                          std::string_view leadingSection = {});

// Settings files read and written one key at a time, with the behaviour of
// the profile functions the settings were designed for (see TIniDocument
// for how the text is read). A file that is missing or cannot be read gives
// the defaults.
//
// A write reads the whole file, changes one line (or adds the key or the
// section) and puts the new text in place by renaming a completed copy, so
// a failed write leaves the old file whole. Writes within the program are
// serialised.

// The key's value; the default (less trailing blanks) when the file, the
// section or the key is missing. A key present with an empty value gives "".
// The file is read with the leading section given (none by default).
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::string_view leadingSection = {});

// The key's value read as a decimal integer (ParseProfileInt); the default
// when the file, the section or the key is missing or the value is empty.
int32_t ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                       int32_t defaultValue, std::string_view leadingSection = {});

// Leading blanks, an optional sign, then the leading decimal digits; the
// rest is ignored. No digits give 0 ("abc", "-", "0x1F" read as 0). Larger
// numbers wrap around modulo 2^32, as the original parser's 32-bit sum did.
int32_t ParseProfileInt(std::string_view text);

// The same leading number without the wrap: a number beyond 64 bits gives
// the nearest of INT64_MIN and INT64_MAX, so that a range check sees how far
// out it is (2^40 is no 0).
int64_t ParseProfileNumber(std::string_view text);

// Whether the text is a number whole: blanks around an optional sign and
// decimal digits. Any other text still reads as ParseProfileInt reads it,
// but is no number the user meant.
bool IsProfileNumber(std::string_view text);

// Creates the file, the section or the key as needed; false when the name is
// unusable (TIniDocument::Set) or the file cannot be read or written, and
// then the file is unchanged.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value);

// Several keys of one section written with one replacement of the file: all
// of them, or none when any fails. The file is read with the leading
// section given, so that a key above the first header is changed in place.
struct TProfileEntry {
  std::string_view m_Key;
  std::string_view m_Value;
};
bool WriteProfileStrings(const std::filesystem::path& file, std::string_view section,
                         std::span<const TProfileEntry> entries, std::string_view leadingSection = {});
