/*
 * Converts between UTF-8 bytes and code points and repairs broken text. ToValidUtf8 decodes one
 * character at a time with DecodeUtf8Char, copies the bytes of a good one unchanged and lets
 * AppendUtf8 encode the replacement for a bad one. Each step removes the length the decoder
 * reports, which is at least 1, so the loop ends on any input.
 */
#include "platform/utf8.h"

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The allowed range of the second byte after a lead byte; it excludes
// overlong forms, surrogates and code points above U+10FFFF.
bool SecondByteAllowed(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return IsContinuation(second);
  }
}

}  // namespace

TUtf8Char DecodeUtf8Char(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  size_t length;
  char32_t codePoint;
  // C0 and C1 could only start overlong two-byte forms, so they fall through to the bad-character
  // return, as do stray continuation bytes and F5 to FF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return {UTF8_BAD_CHAR, 1};
  }
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(i < text.size() ? text[i] : 0);
    const bool allowed = i == 1 ? SecondByteAllowed(lead, byte) : IsContinuation(byte);
    // The offending byte is not taken: E2 82 41 gives one bad character of length 2, and the 41 is
    // then decoded as "A". A text cut off after E2 82 also gives length 2.
    if (i >= text.size() || !allowed) return {UTF8_BAD_CHAR, i};
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  return {codePoint, length};
}

// Encodes without checking the range, so callers must replace UTF8_BAD_CHAR first, as ToValidUtf8
// does. Example: 0x20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string ToValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const TUtf8Char c = DecodeUtf8Char(text);
    if (c.m_CodePoint == UTF8_BAD_CHAR)
      AppendUtf8(out, REPLACEMENT_CHARACTER);
    else
      out.append(text.substr(0, c.m_nLength));
    text.remove_prefix(c.m_nLength);
  }
  return out;
}
