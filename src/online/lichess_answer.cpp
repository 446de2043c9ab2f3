/*
 * Fetches a position's page from the tablebase server and turns its text into a result, DTM, DTZ
 * and a list of moves. The text is not parsed as JSON: fixed key texts are searched for, and the
 * first match from a starting point counts, so a position's own fields must stand before its move
 * list and a move's fields after its "uci" key. Text that cannot be read becomes a default answer
 * instead of an error. The plausibility checks are not run by the reader; a caller that wants them
 * must call them on the answer.
 */
#include "online/lichess_answer.h"

#include <algorithm>
#include <optional>

#include "app/settings.h"
#include "board/moves/move.h"
#include "board/types.h"

namespace {

constexpr std::string_view KEY_WDL = "\"wdl\":";
constexpr std::string_view KEY_CATEGORY = "\"category\":";
constexpr std::string_view KEY_DTM = "\"dtm\":";
constexpr std::string_view KEY_DTZ = "\"dtz\":";
constexpr std::string_view KEY_MOVES = "\"moves\":";
constexpr std::string_view KEY_UCI = "\"uci\":";
// A move text: two squares and a closing quote or a promotion letter.
constexpr size_t MOVE_TEXT_LENGTH = 5;

// The value after a key: the rest of the text from its first character past
// the key and the spaces after it.
struct TKeyValue {
  bool m_bFound = false;
  size_t m_nKeyAt = 0;
  // A view into the searched text, valid only as long as that text lives. It runs on to the end of
  // the text, not to the end of the value, so readers look at its start only.
  std::string_view m_Value;
  // False also when the text breaks off right after the key.
  bool HasValue() const { return m_bFound && !m_Value.empty(); }
  // A comma directly after the key, as in "dtm":, counts as null too.
  bool IsNull() const { return m_Value.starts_with(',') || m_Value.starts_with("null"); }
};

TKeyValue FindValue(std::string_view text, std::string_view key, size_t from) {
  TKeyValue found;
  const size_t at = text.find(key, from);
  if (at == std::string_view::npos) return found;
  size_t value = at + key.size();
  while (value < text.size() && text[value] == ' ') ++value;
  found.m_bFound = true;
  found.m_nKeyAt = at;
  found.m_Value = text.substr(value);
  return found;
}

// The leading integer of a text the way atoi reads it (blanks, a sign,
// digits), held back from overflowing; the callers keep its low 16 bits.
int64_t LeadingInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  const bool bNegative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  int64_t value = 0;
  // Once value reaches 2^40 further digits are passed over, so it stays below about 1.1e13 and
  // cannot overflow. Text without digits gives 0.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < (int64_t{1} << 40)) value = 10 * value + (text[i] - '0');
  return bNegative ? -value : value;
}

// Wraps instead of clamping: 65535 becomes -1 and 40000 becomes -25536.
int16_t Low16Bits(int64_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

int8_t ReadWdl(const TKeyValue& value) {
  if (value.IsNull()) return LICHESS_UNKNOWN;
  const int64_t wdl = LeadingInteger(value.m_Value);
  // Only the sign counts, so 2 and 1 are both wins, -2 and -1 both losses.
  return wdl > 0 ? LICHESS_WIN : wdl == 0 ? LICHESS_DRAW : LICHESS_LOSS;
}

int16_t ReadDtm(const TKeyValue& value) {
  return value.IsNull() ? LICHESS_NO_DTM : Low16Bits(LeadingInteger(value.m_Value));
}

// The result after a "wdl": key, or failing that a "category": key; none when
// neither can be read.
std::optional<int8_t> ReadResult(std::string_view text, size_t from, bool bWdlNeedsValue) {
  const TKeyValue wdl = FindValue(text, KEY_WDL, from);
  if (wdl.HasValue()) return ReadWdl(wdl);
  // With bWdlNeedsValue, a "wdl" key at the very end of the text means a cut-off move entry;
  // otherwise the category is tried. A null "wdl" has a value and never gets this far.
  if (wdl.m_bFound && bWdlNeedsValue) return std::nullopt;
  const size_t category = text.find(KEY_CATEGORY, from);
  if (category == std::string_view::npos) return std::nullopt;
  return ParseLichessCategory(text.substr(category + KEY_CATEGORY.size()));
}

std::optional<uint8_t> PromotionOfLetter(char letter) {
  switch (letter) {
    // The closing quote in fifth place means no promotion: e2e4" gives 0, e7e8q gives QUEEN.
    case '"': return 0;
    case 'q': return QUEEN;
    case 'r': return ROOK;
    case 'b': return BISHOP;
    case 'n': return KNIGHT;
    default: return std::nullopt;
  }
}

// The move whose "uci": key is at keyAt; none when the move list is broken.
std::optional<TLichessMoveEntry> ReadMove(std::string_view text, size_t keyAt) {
  size_t p = keyAt + KEY_UCI.size();
  while (p < text.size() && text[p] == ' ') ++p;
  if (p < text.size() && text[p] == '"') ++p;
  // p never passes the end of the text, so the subtraction cannot wrap; the check keeps the reads
  // up to p + 4 inside the text.
  if (text.size() - p < MOVE_TEXT_LENGTH) return std::nullopt;
  TLichessMoveEntry entry;
  // The squares are not checked here; AreLichessMovesPlausible turns down numbers from 64 up and
  // moves that stay on their square.
  entry.m_From = static_cast<uint8_t>(String2Square(text.substr(p, 2)));
  entry.m_To = static_cast<uint8_t>(String2Square(text.substr(p + 2, 2)));
  const std::optional<uint8_t> promotion = PromotionOfLetter(text[p + 4]);
  const std::optional<int8_t> result = ReadResult(text, p, true);
  const TKeyValue dtm = FindValue(text, KEY_DTM, p);
  // A null DTM is accepted and becomes LICHESS_NO_DTM, but a missing one breaks the entry. DTZ may
  // be missing and then keeps its default.
  if (!promotion || !result || !dtm.HasValue()) return std::nullopt;
  entry.m_Promotion = *promotion;
  entry.m_nResult = *result;
  entry.m_shDtm = ReadDtm(dtm);
  const TKeyValue dtz = FindValue(text, KEY_DTZ, p);
  if (dtz.HasValue()) entry.m_nDtz = ParseLichessDtz(dtz.m_Value);
  return entry;
}

// The entries of the move list that starts at movesAt; none when broken.
std::optional<std::vector<TLichessMoveEntry>> ReadMoves(std::string_view text, size_t movesAt) {
  std::vector<TLichessMoveEntry> moves;
  for (size_t uci = text.find(KEY_UCI, movesAt); uci != std::string_view::npos; uci = text.find(KEY_UCI, uci + 1)) {
    // One move beyond the limit discards the whole list, as does a single broken entry: a partial
    // list is never returned. A list without any "uci" key is valid and empty.
    if (moves.size() == MAX_LICHESS_MOVES) return std::nullopt;
    const std::optional<TLichessMoveEntry> entry = ReadMove(text, uci);
    if (!entry) return std::nullopt;
    moves.push_back(*entry);
  }
  return moves;
}

bool IsKnownResult(int8_t result) { return result >= LICHESS_UNKNOWN && result <= LICHESS_WIN; }

}  // namespace

int8_t ParseLichessCategory(std::string_view text) {
  // The text must begin at the opening quote. Results under the fifty-move rule count as plain
  // wins and losses; any other word is unknown.
  if (text.starts_with("\"win\"") || text.starts_with("\"cursed-win\"")) return LICHESS_WIN;
  if (text.starts_with("\"loss\"") || text.starts_with("\"blessed-loss\"")) return LICHESS_LOSS;
  if (text.starts_with("\"draw\"")) return LICHESS_DRAW;
  return LICHESS_UNKNOWN;
}

uint8_t ParseLichessDtz(std::string_view text) {
  if (text.starts_with(',') || text.starts_with("null")) return LICHESS_NO_DTZ;
  const int dtz = Low16Bits(LeadingInteger(text));
  // The sign is dropped, so 7 and -7 are stored alike. Beyond LICHESS_MAX_DTZ the two sides
  // differ: a positive value is clamped to it, a negative one becomes LICHESS_NO_DTZ.
  if (dtz >= 0) return static_cast<uint8_t>(std::min(dtz, int{LICHESS_MAX_DTZ}));
  return dtz >= -LICHESS_MAX_DTZ ? static_cast<uint8_t>(-dtz) : LICHESS_NO_DTZ;
}

TLichessAnswer ReadLichessAnswer(std::string_view text) {
  TLichessAnswer answer;
  const std::optional<int8_t> result = ReadResult(text, 0, false);
  const TKeyValue dtm = FindValue(text, KEY_DTM, 0);
  if (!result || !dtm.HasValue()) return TLichessAnswer{};
  answer.m_nResult = *result;
  answer.m_shDtm = ReadDtm(dtm);
  const TKeyValue dtz = FindValue(text, KEY_DTZ, 0);
  if (dtz.HasValue()) answer.m_nDtz = ParseLichessDtz(dtz.m_Value);
  const size_t movesAt = text.find(KEY_MOVES);
  if (movesAt == std::string_view::npos) return answer;
  // A broken list does not spoil the answer: the result, DTM and DTZ stay, while the count and the
  // moves keep their defaults.
  if (std::optional<std::vector<TLichessMoveEntry>> moves = ReadMoves(text, movesAt)) {
    // The count must be taken before the vector is moved from.
    answer.m_shMoveCount = static_cast<int16_t>(moves->size());
    answer.m_Moves = std::move(*moves);
  }
  return answer;
}

bool AreLichessMovesPlausible(const TLichessAnswer& answer) {
  if (answer.m_shMoveCount < 0 || answer.m_shMoveCount > MAX_LICHESS_MOVES ||
      answer.m_Moves.size() != static_cast<size_t>(answer.m_shMoveCount))
    return false;
  for (const TLichessMoveEntry& move : answer.m_Moves)
    if (!IsKnownResult(move.m_nResult) || move.m_From == move.m_To || move.m_From >= 64 || move.m_To >= 64)
      return false;
  return true;
}

bool IsPlausibleLichessAnswer(const TLichessAnswer& answer) {
  if (!IsKnownResult(answer.m_nResult)) return false;
  // An unknown result is accepted only if a DTM came with it.
  if (answer.m_nResult == LICHESS_UNKNOWN && answer.m_shDtm == LICHESS_NO_DTM) return false;
  return AreLichessMovesPlausible(answer);
}

// Moves are compared place by place, so the same moves in another order make the answers differ.
// The size check comes first because the loop indexes both lists by the first one's length.
bool AreSameLichessAnswers(const TLichessAnswer& first, const TLichessAnswer& second) {
  if (first.m_nResult != second.m_nResult || first.m_shDtm != second.m_shDtm || first.m_nDtz != second.m_nDtz ||
      first.m_shMoveCount != second.m_shMoveCount || first.m_Moves.size() != second.m_Moves.size())
    return false;
  for (size_t i = 0; i < first.m_Moves.size(); ++i) {
    const TLichessMoveEntry& a = first.m_Moves[i];
    const TLichessMoveEntry& b = second.m_Moves[i];
    // Only the low five bits of the promotion are compared.
    if (a.m_From != b.m_From || a.m_To != b.m_To || (a.m_Promotion & 0x1F) != (b.m_Promotion & 0x1F) ||
        a.m_nResult != b.m_nResult || a.m_shDtm != b.m_shDtm || a.m_nDtz != b.m_nDtz)
      return false;
  }
  return true;
}

CLiChessHTTP::CLiChessHTTP() : HTTPConnect(GetTablebaseUrl()) {}

TLichessAnswer CLiChessHTTP::QueryPosition(std::string_view key, uint32_t limitMs, THttpOutcome& outcome) {
  // The setting may have changed since the last query (a reload, a test).
  const std::string url = GetTablebaseUrl();
  if (Server() != url) Connect(url);
  if (url.empty()) {
    outcome = THttpOutcome::Failed;
    // This text holds none of the keys, so it reads as the default answer, just like the empty
    // body of a failed transfer; outcome tells the caller why.
    return ReadLichessAnswer("No internet connection");
  }
  // The key is appended unchanged, so it must already be fit for a URL.
  THttpPage page = FetchHTMLPage("/standard?fen=" + std::string(key), limitMs);
  outcome = page.m_Outcome;
  return ReadLichessAnswer(page.m_sBody);
}

CLiChessHTTP& LichessConnection() {
  // Created on first use and never deleted, so threads still querying while the program exits do
  // not lose the object.
  static CLiChessHTTP* connection = new CLiChessHTTP();
  return *connection;
}
