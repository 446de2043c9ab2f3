// The layout of a problem file as it was read, and the texts between its
// entries.

#include "problems/files/problem_file_layout.h"

#include <algorithm>

#include "platform/text.h"

namespace {

// Converts line ends to line feeds with a way back to the original offsets, and splits and
// converts the blanks and comments between entries. The reader lexes the text from ToLineFeeds,
// maps positions back through OriginalOffset and appends original bytes to m_sBetween, split where
// SplitOfBetweenText says. Tail and Lead cut these pieces out again, so both need m_vSplits and
// m_vBetweenEnds filled for entry i.
bool IsBlankByte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || static_cast<unsigned char>(c) == 0xA0;
}

}  // namespace

std::string_view TProblemFileLayout::Tail(size_t i) const {
  // Splits and ends are offsets into the whole of m_sBetween: with ends {5, 9} and splits {2, 6},
  // Tail(1) is bytes 5 to 6 and Lead(1) bytes 6 to 9, end excluded.
  const size_t begin = i == 0 ? 0 : m_vBetweenEnds[i - 1];
  return std::string_view(m_sBetween).substr(begin, m_vSplits[i] - begin);
}

std::string_view TProblemFileLayout::Lead(size_t i) const {
  return std::string_view(m_sBetween).substr(m_vSplits[i], m_vBetweenEnds[i] - m_vSplits[i]);
}

size_t TLineFeedText::OriginalOffset(size_t offset) const {
  // For "a\r\nb" the dropped list is {1}: offset 1 stays 1, the return itself, and offset 2
  // becomes 3, the "b".
  const auto before = std::lower_bound(m_vDroppedReturns.begin(), m_vDroppedReturns.end(), offset);
  return offset + static_cast<size_t>(before - m_vDroppedReturns.begin());
}

TLineFeedText ToLineFeeds(std::string_view text) {
  TLineFeedText result;
  result.m_sText.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      result.m_sText += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '\n') {
      // The line feed is appended in the next round, so the size now is its offset; the offsets
      // ascend, as lower_bound needs.
      result.m_vDroppedReturns.push_back(static_cast<uint32_t>(result.m_sText.size()));
    } else {
      result.m_sText += '\n';
    }
  }
  return result;
}

std::string WithLineFeeds(std::string_view text) {
  if (text.find('\r') == std::string_view::npos) return std::string(text);
  return ToLineFeeds(text).m_sText;
}

std::string LineEndOf(std::string_view text) {
  const size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return "\r\n";
  if (text[end] == '\n') return "\n";
  return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

size_t SplitOfBetweenText(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\n') return i + 1;
    if (text.substr(i, 2) == "/*") {
      // The search starts at the asterisk, as the lexer's does.
      const size_t close = text.find("*/", i + 1);
      if (close == std::string_view::npos) return 0;
      i = close + 2;
    } else if (text.substr(i, 2) == "//") {
      // Stops on the line feed itself, so the next round returns the place after it.
      i = text.find('\n', i);
      if (i == std::string_view::npos) return 0;
    } else {
      ++i;
    }
  }
  return 0;
}

// An empty text holds no comment.
bool HoldsComment(std::string_view text) { return !std::all_of(text.begin(), text.end(), IsBlankByte); }

std::string BetweenTextToUtf8(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size();) {
    size_t end = i + 1;
    if (text.substr(i, 2) == "/*") {
      const size_t close = text.find("*/", i + 1);
      end = close == std::string_view::npos ? text.size() : close + 2;
    } else if (text.substr(i, 2) == "//") {
      // Without a line end, npos is larger than the size, so the comment runs to the end of the
      // text.
      end = std::min(text.find_first_of("\r\n", i), text.size());
    } else {
      result += static_cast<unsigned char>(text[i]) == 0xA0 ? ' ' : text[i];
      i = end;
      continue;
    }
    result += Cp1250ToUtf8(text.substr(i, end - i));
    i = end;
  }
  return result;
}
