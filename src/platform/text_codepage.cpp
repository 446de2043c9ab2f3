/*
 * Converts text between UTF-8 and Windows-1250 with iconv, and goes on where iconv gives up. Both
 * public functions run the same loop, Convert, with a descriptor of their own thread and a
 * recovery function for their direction. Convert appends what iconv produced, drops the input it
 * used, and lets the recovery function write a substitute for the sequence that stopped it. If no
 * descriptor could be opened, recovery alone handles the whole text, so a result still comes back.
 */
#include "platform/text_codepage.h"

#include <iconv.h>

#include <cerrno>

#include "platform/utf8.h"

namespace {

// One conversion descriptor per thread and direction: iconv keeps shift
// state in it, so it must not be shared between threads.
class TIconv {
 public:
  TIconv(const char* to, const char* from) : m_Handle(iconv_open(to, from)) {}
  ~TIconv() {
    if (IsOpen()) iconv_close(m_Handle);
  }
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
  // The five undefined bytes are kept here so that they survive a round trip: 0x98 becomes U+0098
  // in RecoverToUtf8 and 0x98 again here.
  const bool keep = c.m_CodePoint < 0x80 || IsUndefinedCp1250Byte(c.m_CodePoint);
  out += keep ? static_cast<char>(c.m_CodePoint) : '?';
  return c.m_nLength;
}

size_t RecoverToUtf8(std::string_view rest, std::string& out) {
  AppendUtf8(out, static_cast<unsigned char>(rest[0]));
  return 1;
}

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
    const int error = errno;
    out.append(buffer, static_cast<size_t>(next - buffer));
    input.remove_prefix(input.size() - inLeft);
    // Recovery needs a non-empty rest, as it reads the first byte unchecked. A full buffer is no
    // refusal and just leads to another round.
    if (result == static_cast<size_t>(-1) && error != E2BIG && !input.empty()) {
      input.remove_prefix(recover(input, out));
      iconv(converter.Handle(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace

std::string Utf8ToCp1250(std::string_view utf8) {
  thread_local const TIconv converter("WINDOWS-1250", "UTF-8");
  return Convert(converter, utf8, RecoverToCp1250);
}

std::string Cp1250ToUtf8(std::string_view cp1250) {
  thread_local const TIconv converter("UTF-8", "WINDOWS-1250");
  return Convert(converter, cp1250, RecoverToUtf8);
}
