// INI settings files: the text of one file read and edited line by line, and
// the settings read and written one key at a time.

#include "platform/ini.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/files.h"

// The text of one file.
namespace {

// Splits INI text into lines that each keep their own line end, answers lookups by scanning those
// lines, and edits them in place, so lines that are not edited are written back byte for byte. The
// free functions keep no settings between calls: a read loads and parses the whole file again. A
// write loads the file, applies its entries to the document in memory and replaces the file with
// the resulting text, all under one mutex. Section and key names are compared trimmed and without
// regard to ASCII case.
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Changes only A to Z, whatever the locale, so the bytes of multi-byte UTF-8 characters stay as
// they are.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool NamesEqual(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  // Text after the bracket is ignored, and without a closing bracket the rest of the line is the
  // name: "[ Main ] x" and "[Main" both give "Main".
  return Trim(line.substr(0, line.find(']')));
}

// The key is a view into the line given to KeyLine, so it lives no longer than that line's text.
struct TKeyLine {
  std::string_view m_Key;
  size_t m_nValueStart;  // offset of the value's first non-blank character
};

// The offset counts from the start of the untrimmed line, so that Set can keep everything before
// the value: " Name = x" gives the key "Name" and offset 8. For "Name=" the offset is the line's
// length, which substr still accepts and answers with an empty value.
std::optional<TKeyLine> KeyLine(std::string_view line) {
  const std::string_view content = Trim(line);
  if (content.empty() || content.front() == ';' || content.front() == '[') return std::nullopt;
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  size_t valueStart = equals + 1;
  while (valueStart < line.size() && IsBlank(line[valueStart])) ++valueStart;
  return TKeyLine{Trim(line.substr(0, equals)), valueStart};
}

std::string_view Unquote(std::string_view value) {
  // The size check keeps a lone quote from counting as both ends. One matching pair is removed at
  // most: "'a'" becomes "a", while a value with two different quotes stays whole.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A line break inside a value would end its line in the file, and the rest would be read back as a
// line of its own. A CR LF pair becomes one space, two LFs become two.
std::string OneLine(std::string_view value) {
  std::string line;
  for (size_t i = 0; i < value.size(); ++i) {
    const bool crlf = value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n';
    line += value[i] == '\r' || value[i] == '\n' ? ' ' : value[i];
    if (crlf) ++i;
  }
  return line;
}

}  // namespace

TIniDocument::TIniDocument(std::string_view text, std::string_view leadingSection)
    : m_sLeadingSection(Trim(leadingSection)) {
  while (!text.empty()) {
    const size_t brk = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, brk);
    size_t endLength = 0;
    // compare stops at the end of the text, so a CR as the very last character counts as a line
    // end of length 1.
    if (brk != std::string_view::npos) endLength = text.compare(brk, 2, "\r\n") == 0 ? 2 : 1;
    // "a\r\nb" gives "a" with the end "\r\n" and "b" with an empty end. Text that ends in a line
    // break adds no empty last line.
    m_Lines.push_back({std::string(line), std::string(text.substr(line.size(), endLength))});
    text.remove_prefix(line.size() + endLength);
  }
}

// The line's text, without the byte-order mark that may start the file.
std::string_view TIniDocument::Content(size_t line) const {
  std::string_view text = m_Lines[line].m_sText;
  // The mark is only hidden from the parsing; it stays in m_sText, so Text writes it back.
  if (line == 0 && text.starts_with(UTF8_BOM)) text.remove_prefix(UTF8_BOM.size());
  return text;
}

bool TIniDocument::IsLeading(std::string_view section) const {
  return !m_sLeadingSection.empty() && NamesEqual(section, m_sLeadingSection);
}

// The lines of the section's first header.
std::optional<TIniDocument::TSectionRange> TIniDocument::FindSection(std::string_view section) const {
  for (size_t i = 0; i < m_Lines.size(); ++i) {
    const auto name = SectionName(Content(i));
    if (!name || !NamesEqual(*name, section)) continue;
    size_t end = i + 1;
    while (end < m_Lines.size() && !SectionName(m_Lines[end].m_sText)) ++end;
    return TSectionRange{i + 1, end};
  }
  return std::nullopt;
}

std::optional<size_t> TIniDocument::FindKeyLine(const TSectionRange& range, std::string_view key) const {
  for (size_t i = range.m_nBegin; i < range.m_nEnd; ++i) {
    const auto keyLine = KeyLine(Content(i));
    if (keyLine && NamesEqual(keyLine->m_Key, key)) return i;
  }
  return std::nullopt;
}

// The line that gives the key: above the first header for the leading
// section, else in the section's first header.
std::optional<size_t> TIniDocument::FindKeyLine(std::string_view section, std::string_view key) const {
  if (IsLeading(section)) {
    size_t firstHeader = 0;
    while (firstHeader < m_Lines.size() && !SectionName(Content(firstHeader))) ++firstHeader;
    // A key missing above the first header is still looked for under a header with the leading
    // section's name.
    if (const auto index = FindKeyLine(TSectionRange{0, firstHeader}, key)) return index;
  }
  const auto range = FindSection(section);
  return range ? FindKeyLine(*range, key) : std::nullopt;
}

std::optional<std::string> TIniDocument::Find(std::string_view section, std::string_view key) const {
  const auto index = FindKeyLine(Trim(section), Trim(key));
  if (!index) return std::nullopt;
  const std::string_view line = Content(*index);
  // FindKeyLine matched this same content, so KeyLine surely has a value here. Trimming comes
  // before unquoting, so blanks inside the quotes are kept.
  return std::string(Unquote(Trim(line.substr(KeyLine(line)->m_nValueStart))));
}

std::optional<size_t> TIniDocument::LineNumber(std::string_view section, std::string_view key) const {
  const auto index = FindKeyLine(Trim(section), Trim(key));
  return index ? std::optional<size_t>(*index + 1) : std::nullopt;
}

// Counts a key under every header of the name, also those that Find does not reach. The value
// recorded is the one Find returns, and stays empty when the key stands only under later headers.
std::vector<TIniDocument::TRepeatedKey> TIniDocument::RepeatedKeys(std::string_view section) const {
  section = Trim(section);
  std::vector<TRepeatedKey> keys;
  std::unordered_map<std::string, size_t> indexOfName;  // lower-case name -> entry of keys
  // The lines above the first header are the first of the leading section.
  bool bInSection = IsLeading(section), bInFirst = bInSection, bFirstSeen = false;
  for (size_t i = 0; i < m_Lines.size(); ++i) {
    const std::string_view text = Content(i);
    if (const auto name = SectionName(text)) {
      bInSection = NamesEqual(*name, section);
      // Must be set before bFirstSeen is updated, or the first header would not count as the
      // first.
      bInFirst = bInSection && !bFirstSeen;
      bFirstSeen = bFirstSeen || bInSection;
      continue;
    }
    const auto keyLine = bInSection ? KeyLine(text) : std::nullopt;
    if (!keyLine || keyLine->m_Key.empty()) continue;
    std::string lower(keyLine->m_Key);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
    // The candidate index is the place the next push_back fills; for a known name the map keeps
    // the earlier index.
    const auto [entry, bNew] = indexOfName.try_emplace(std::move(lower), keys.size());
    if (bNew) keys.push_back({std::string(keyLine->m_Key), 0, std::nullopt});
    TRepeatedKey& key = keys[entry->second];
    ++key.m_nCount;
    if (bInFirst && !key.m_Value) key.m_Value = std::string(Unquote(Trim(text.substr(keyLine->m_nValueStart))));
  }
  // Removed only after the loop, because erasing earlier would shift the entries that indexOfName
  // points to.
  std::erase_if(keys, [](const TRepeatedKey& key) { return key.m_nCount < 2; });
  return keys;
}

bool TIniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  // Refuses names that would not read back as written: the key "a=b" would return as "a", and one
  // that starts with ';' or '[' would not be read as a key.
  if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
      section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
      key.front() == ';' || key.front() == '[')
    return false;
  const std::string newValue = OneLine(value);

  if (const auto index = FindKeyLine(section, key)) {
    const std::string_view content = Content(*index);
    // The size difference is the length of a hidden byte-order mark. For a first line of the mark
    // and "A=1" it is 6 - 3 + 2 = 5.
    const size_t valueStart = m_Lines[*index].m_sText.size() - content.size() + KeyLine(content)->m_nValueStart;
    std::string& line = m_Lines[*index].m_sText;
    // Replaces all from the value's start, old quotes and trailing blanks included. The view in
    // content is invalid from here on.
    line = line.substr(0, valueStart) + newValue;
    return true;
  }
  const auto range = FindSection(section);
  // This also holds for a new key of the leading section: it goes under a header of that name,
  // where FindKeyLine looks second.
  if (!range) {
    if (!m_Lines.empty() && !Trim(m_Lines.back().m_sText).empty()) InsertLine(m_Lines.size(), "");
    InsertLine(m_Lines.size(), "[" + std::string(section) + "]");
    InsertLine(m_Lines.size(), std::string(key) + "=" + newValue);
    return true;
  }
  // After the section's last non-blank line, so blank lines stay between it
  // and the next section.
  size_t after = range->m_nEnd;
  while (after > range->m_nBegin && Trim(m_Lines[after - 1].m_sText).empty()) --after;
  // In a section of blank lines only, this is the line right below the header.
  InsertLine(after, std::string(key) + "=" + newValue);
  return true;
}

void TIniDocument::InsertLine(size_t index, std::string text) {
  const std::string end = LineEnd();
  // A last line without a line end gets one, or the new line would be joined to it in Text.
  if (index > 0 && m_Lines[index - 1].m_sEnd.empty()) m_Lines[index - 1].m_sEnd = end;
  m_Lines.insert(m_Lines.begin() + static_cast<std::ptrdiff_t>(index), TLine{std::move(text), end});
}

// New lines end like the file's first line; a file without any line end
// gets the Linux one.
std::string TIniDocument::LineEnd() const {
  for (const TLine& line : m_Lines)
    if (!line.m_sEnd.empty()) return line.m_sEnd;
  return "\n";
}

std::string TIniDocument::Text() const {
  std::string text;
  for (const TLine& line : m_Lines) text += line.m_sText + line.m_sEnd;
  return text;
}

// Settings one key at a time.
namespace {

namespace fs = std::filesystem;

std::mutex& ProfileWriteMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::string> FindValue(const fs::path& file, std::string_view section, std::string_view key,
                                     std::string_view leadingSection) {
  TIniDocument document;
  ReadIniDocument(file, document, leadingSection);
  return document.Find(section, key);
}

}  // namespace

TFileRead ReadIniDocument(const fs::path& file, TIniDocument& document, std::string_view leadingSection) {
  std::string text;
  const TFileRead read = ReadRegularFile(file, INI_FILE_LIMITS, text);
  // The document is replaced on failure too, by an empty one, so no earlier content remains in it.
  document = TIniDocument(read == TFileRead::Done ? std::string_view(text) : std::string_view(), leadingSection);
  return read;
}

std::string ReadProfileString(const fs::path& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue, std::string_view leadingSection) {
  // A key that is present with an empty value gives the empty string, not the default.
  if (auto value = FindValue(file, section, key, leadingSection)) return *value;
  while (!defaultValue.empty() && defaultValue.back() == ' ') defaultValue.remove_suffix(1);
  return std::string(defaultValue);
}

int32_t ReadProfileInt(const fs::path& file, std::string_view section, std::string_view key, int32_t defaultValue,
                       std::string_view leadingSection) {
  const auto value = FindValue(file, section, key, leadingSection);
  // The default stands in for a missing or empty value only; a value such as "abc" gives 0.
  return value && !value->empty() ? ParseProfileInt(*value) : defaultValue;
}

// Reads up to the first non-digit, so "12abc" gives 12. The unsigned arithmetic wraps modulo 2^32
// instead of overflowing: "4294967295" gives -1.
int32_t ParseProfileInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  uint32_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    magnitude = magnitude * 10 + static_cast<uint32_t>(text[i] - '0');
  return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

int64_t ParseProfileNumber(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  const bool negative = begin < text.size() && text[begin] == '-';
  // from_chars accepts a minus but no plus, so the plus is skipped here and the minus is left in
  // the range.
  if (begin < text.size() && text[begin] == '+') ++begin;
  size_t end = begin + (negative ? 1 : 0);
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  int64_t value = 0;
  const std::from_chars_result read = std::from_chars(text.data() + begin, text.data() + end, value);
  // Out of range, from_chars leaves value untouched, so the limit is chosen by the sign: this
  // function saturates where ParseProfileInt wraps.
  if (read.ec == std::errc::result_out_of_range) return negative ? INT64_MIN : INT64_MAX;
  return value;  // 0 without digits
}

// The whole text must be a number: " +7 " passes, "12abc" and "-" do not. The range is not
// checked.
bool IsProfileNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool WriteProfileString(const fs::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
  const TProfileEntry entry{key, value};
  return WriteProfileStrings(file, section, {&entry, 1});
}

bool WriteProfileStrings(const fs::path& file, std::string_view section, std::span<const TProfileEntry> entries,
                         std::string_view leadingSection) {
  // Held from the read to the replacement; otherwise two threads could both start from the old
  // text, and the later one would drop the earlier one's keys.
  std::lock_guard lock(ProfileWriteMutex());
  // Through a link the file it points to is changed, not the link.
  std::error_code error;
  const bool isLink = fs::symlink_status(file, error).type() == fs::file_type::symlink;
  // ReplaceFileText renames over the name it is given, which would turn a link into a plain file,
  // so the link is resolved first. A link to nothing fails here and nothing is written.
  const fs::path target = isLink ? fs::canonical(file, error) : file;
  if (isLink && error) return false;
  // A file that exists but cannot be read must not be replaced.
  TIniDocument document;
  const TFileRead read = ReadIniDocument(target, document, leadingSection);
  // A missing file passes with an empty document and is created by the write.
  if (read != TFileRead::Done && read != TFileRead::Missing) return false;
  // One refused entry ends the call before the file is touched, so the entries are written
  // together or not at all.
  for (const TProfileEntry& entry : entries)
    if (!document.Set(section, entry.m_Key, entry.m_Value)) return false;
  return ReplaceFileText(target, document.Text());
}
