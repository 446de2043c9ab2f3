// Conversion between UTF-8 and Windows-1250 through iconv, and UTF-8
// decoding.

#include "platform/text.h"

#include <cerrno>
#include <iconv.h>

// Conversion between UTF-8 and Windows-1250.
namespace {

// One conversion descriptor per thread and direction: iconv keeps shift
// state in it, so it must not be shared between threads.
class TIconv {
 public:
  TIconv(const char* to, const char* from) : m_Handle(iconv_open(to, from)) {}
  ~TIconv() {
    // A failed iconv_open leaves (iconv_t)-1 in the handle, which is no descriptor and must not
    // reach iconv_close.
    if (IsOpen()) iconv_close(m_Handle);
  }
  // A copy would close the same descriptor a second time.
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;

  bool IsOpen() const { return m_Handle != reinterpret_cast<iconv_t>(-1); }
  iconv_t Handle() const { return m_Handle; }

 private:
  iconv_t m_Handle;
};

bool IsUndefinedCp1250Byte(char32_t value) {
  return value == 0x81 || value == 0x83 || value == 0x88 || value == 0x90 || value == 0x98;
}

// Handles the character at the start of rest, which iconv refused; returns
// the bytes it took.
size_t RecoverToCp1250(std::string_view rest, std::string& out) {
  const TUtf8Char c = DecodeUtf8Char(rest);
  // ASCII keeps its value, which matters when no converter could be opened and every character
  // comes through here. U+0081 becomes the byte 0x81. UTF8_BAD_CHAR fails both tests, so a broken
  // piece gives one '?' however many bytes it spans.
  const bool keep = c.m_CodePoint < 0x80 || IsUndefinedCp1250Byte(c.m_CodePoint);
  out += keep ? static_cast<char>(c.m_CodePoint) : '?';
  return c.m_nLength;
}

// Gives the refused byte the code point of its own number: 0x81 becomes U+0081, written as C2 81.
// Without the unsigned cast a signed char would turn into a huge code point.
size_t RecoverToUtf8(std::string_view rest, std::string& out) {
  AppendUtf8(out, static_cast<unsigned char>(rest[0]));
  return 1;
}

// Each round lets iconv convert what fits in the buffer, then passes the sequence it stopped at to
// recover. The loop ends because recover takes at least one byte; without an open descriptor it
// handles the whole input.
std::string Convert(const TIconv& converter, std::string_view input,
                    size_t (*recover)(std::string_view, std::string&)) {
  std::string out;
  out.reserve(input.size() + input.size() / 2);
  char buffer[4096];
  while (!input.empty()) {
    if (!converter.IsOpen()) {
      input.remove_prefix(recover(input, out));
      continue;
    }
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* next = buffer;
    size_t outLeft = sizeof(buffer);
    const size_t result = iconv(converter.Handle(), &in, &inLeft, &next, &outLeft);
    // Saved at once, since the append may allocate and change errno.
    const int error = errno;
    out.append(buffer, static_cast<size_t>(next - buffer));
    input.remove_prefix(input.size() - inLeft);
    // E2BIG only means that the buffer is full, and the next round goes on with it emptied. After
    // other errors the input starts with the sequence iconv could not convert, or with one cut off
    // by the end of the text.
    if (result == static_cast<size_t>(-1) && error != E2BIG && !input.empty()) {
      input.remove_prefix(recover(input, out));
      // Returns the descriptor to its initial state before converting resumes behind the skipped
      // piece.
      iconv(converter.Handle(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace

std::string Utf8ToCp1250(std::string_view utf8) {
  // Opened by the first call on each thread and kept until that thread ends, so later calls skip
  // iconv_open.
  thread_local const TIconv converter("WINDOWS-1250", "UTF-8");
  return Convert(converter, utf8, RecoverToCp1250);
}

std::string Cp1250ToUtf8(std::string_view cp1250) {
  thread_local const TIconv converter("UTF-8", "WINDOWS-1250");
  return Convert(converter, cp1250, RecoverToUtf8);
}

// UTF-8 decoding.
namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The allowed range of the second byte after a lead byte; it excludes
// overlong forms, surrogates and code points above U+10FFFF.
bool SecondByteAllowed(unsigned char lead, unsigned char second) {
  switch (lead) {
    // E0 A0 80 is U+0800, the first code point that needs three bytes; a smaller second byte would
    // be an overlong form.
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
    // A stray continuation byte, C0 or C1 (which could only start overlong forms), or F5 and
    // above: one bad character of one byte.
    return {UTF8_BAD_CHAR, 1};
  }
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(i < text.size() ? text[i] : 0);
    const bool allowed = i == 1 ? SecondByteAllowed(lead, byte) : IsContinuation(byte);
    // The failing byte is not taken, as it may start a character itself: E2 82 41 gives a bad
    // character of length 2, and 41 is then decoded as 'A'.
    if (i >= text.size() || !allowed) return {UTF8_BAD_CHAR, i};
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  return {codePoint, length};
}

// Picks the shortest form by range: U+00E9 becomes C3 A9. The value is not checked, so
// UTF8_BAD_CHAR has to be replaced before the call.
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

// The mark comes on top of the limit, so the result can be three bytes longer than maxBytes. With
// a limit of 4, "ab€" (5 bytes) keeps "ab", because the euro sign would end at byte 5.
std::string CutTextForShowing(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t kept = 0;
  while (kept < text.size()) {
    const size_t length = DecodeUtf8Char(text.substr(kept)).m_nLength;
    if (kept + length > maxBytes) break;
    kept += length;
  }
  return std::string(text.substr(0, kept)) + "\u2026";
}

namespace {

// The prefix and two hexadecimal digits of the byte.
void AppendEscaped(std::string& out, std::string_view prefix, unsigned char byte) {
  constexpr char HEX[] = "0123456789ABCDEF";
  out += prefix;
  out += HEX[byte >> 4];
  out += HEX[byte & 0xF];
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text, TLineBreaks lineBreaks) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const TUtf8Char c = DecodeUtf8Char(text);
    const std::string_view bytes = text.substr(0, c.m_nLength);
    text.remove_prefix(c.m_nLength);
    const char32_t code = c.m_CodePoint;
    const bool bKept = lineBreaks == TLineBreaks::Keep && (code == '\n' || code == '\t');
    // Tested first, because UTF8_BAD_CHAR lies above all the control ranges and would otherwise be
    // copied raw by the last branch.
    if (code == UTF8_BAD_CHAR) {
      for (const char byte : bytes) AppendEscaped(out, "\\x", static_cast<unsigned char>(byte));
    } else if ((code < 0x20 && !bKept) || code == 0x7F) {
      AppendEscaped(out, "\\x", static_cast<unsigned char>(code));
    } else if (code >= 0x80 && code <= 0x9F) {
      AppendEscaped(out, "\\u00", static_cast<unsigned char>(code));
    } else {
      out += bytes;
    }
  }
  return out;
}
