/*
 * Reads a saved variant from text: an optional name in braces, then move tokens up to the end of
 * the line, each with an optional comment in brackets.
 */
#include "problems/variant.h"

#include <cctype>

#include "board/move_text.h"

namespace {

bool IsTokenStart(char c) { return std::isalnum(static_cast<unsigned char>(c)); }
bool IsTokenEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Moves the cursor past what it read, so repeated calls walk the line; "Rd8x[good]" gives the
// token "Rd8x" and the comment "good".
bool ReadVariantToken(const char*& cursor, std::string& token, std::string& comment) {
  while (*cursor && *cursor != '\n' && !IsTokenStart(*cursor)) ++cursor;
  if (!*cursor || *cursor == '\n') return false;
  const char* start = cursor;
  while (*cursor && !IsTokenEnd(*cursor) && *cursor != '[') ++cursor;
  token.assign(start, cursor);
  comment.clear();
  if (*cursor == '[') {
    const char* commentStart = ++cursor;
    while (*cursor && *cursor != ']') ++cursor;
    // Without a closing bracket the comment runs to the end of the text.
    comment.assign(commentStart, cursor);
    if (*cursor == ']') ++cursor;
  }
  return true;
}

void TVariant::Parse(const std::string& text, bool bTranslateName) {
  std::string name;
  size_t movesStart = 0;
  const size_t open = text.find('{');
  const size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
  if (close != std::string::npos) {
    name = text.substr(open + 1, close - open - 1);
    if (bTranslateName && IsMainVariantName(name)) name = MainVariantName();
    movesStart = close + 1;
  }

  std::vector<TVariantMove> moves;
  const char* cursor = text.c_str() + movesStart;
  std::string token, comment;
  while (ReadVariantToken(cursor, token, comment)) {
    while (!token.empty() && (token.back() == '+' || token.back() == 'x')) token.pop_back();
    TVariantMove move;
    // An even number of moves read so far means that White is to move.
    move.m_Move = String2Move(token, moves.size() % 2 == 0);
    move.m_sText = token;
    move.m_wsComment = comment;
    moves.push_back(std::move(move));
  }
  // Assigned only after the whole text is read, so an exception on the way leaves the variant as
  // it was.
  m_wsName = std::move(name);
  m_vMoves = std::move(moves);
}
