#pragma once
// The online endgame tablebase's answer for one position, and the query that
// fetches it: the result for the side to move, its distances to mate and to
// zeroing, and the same three values for every legal move.
//
// The answer text is not parsed as JSON: each value is found by searching the
// text for its key, and a key the top level lacks is taken from the first
// place it occurs. Whoever stores an answer tests it first
// (IsPlausibleLichessAnswer): the text comes from outside.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/http_connection.h"

// Results, as the service reports them for the side to move (signed byte).
constexpr int8_t LICHESS_WIN = 1;
constexpr int8_t LICHESS_DRAW = 0;
constexpr int8_t LICHESS_LOSS = -1;
constexpr int8_t LICHESS_UNKNOWN = -2;  // 254 as an unsigned byte
constexpr int16_t LICHESS_NO_DTM = INT16_MIN;  // 0x8000
constexpr uint8_t LICHESS_NO_DTZ = 255;
constexpr uint8_t LICHESS_MAX_DTZ = 254;
constexpr int16_t LICHESS_MOVES_UNUSABLE = -1;  // the move count of an unusable answer
// No legal position has more moves; an answer that lists more is broken.
constexpr int16_t MAX_LICHESS_MOVES = 248;

// One move of an answer: the first four bytes are a TMove (from, to,
// promotion kind 0, 4 B, 8 R, 12 Q or 16 N; a reserved byte), so an entry
// compares with the moves of the search.
struct TLichessMoveEntry {
  uint8_t m_From = 0;
  uint8_t m_To = 0;
  uint8_t m_Promotion = 0;
  uint8_t m_Reserved = 0;
  int8_t m_nResult = LICHESS_UNKNOWN;  // of the position after the move, for the side then to move
  int16_t m_shDtm = LICHESS_NO_DTM;
  uint8_t m_nDtz = LICHESS_NO_DTZ;
};

// A default answer is the failed one, which the cache also keeps as the
// placeholder of a position being asked. m_Moves holds m_shMoveCount entries
// (none when it is -1).
struct TLichessAnswer {
  int8_t m_nResult = LICHESS_UNKNOWN;
  int16_t m_shDtm = LICHESS_NO_DTM;
  uint8_t m_nDtz = LICHESS_NO_DTZ;
  int16_t m_shMoveCount = LICHESS_MOVES_UNUSABLE;
  std::vector<TLichessMoveEntry> m_Moves;
};

// The result of the text right after the key "category": (no blanks
// skipped): "win" and "cursed-win" 1, "loss" and "blessed-loss" -1, "draw" 0
// (quotes included), anything else unknown.
int8_t ParseLichessCategory(std::string_view text);
// The dtz byte of the text after the key "dtz": and its blanks: 255 for a
// null value; otherwise the absolute distance, at most 254 (255 below -254).
uint8_t ParseLichessDtz(std::string_view text);

// Reads an answer text. A text without a usable result or top-level dtm gives
// the failed answer; a broken move list (a move text too short, an unknown
// promotion letter, a move without result or dtm, more moves than any
// position has) gives count -1 with the position's values kept. A square
// name that is none throws the std::string of String2Square.
TLichessAnswer ReadLichessAnswer(std::string_view text);

// The tests an answer must pass before it is stored: a known result, or an
// unknown one with a dtm; a usable move list whose moves have a result and
// two different squares on the board.
bool IsPlausibleLichessAnswer(const TLichessAnswer& answer);
// The move tests alone (a record of a cache file may carry an unknown result).
bool AreLichessMovesPlausible(const TLichessAnswer& answer);
// Equal in every value the search reads (of a promotion only the kind).
bool AreSameLichessAnswers(const TLichessAnswer& first, const TLichessAnswer& second);

// The tablebase client: asks the server of the setting TablebaseUrl.
class CLiChessHTTP : public HTTPConnect {
 public:
  CLiChessHTTP();
  // The answer for a key (the FEN with '_' for its blanks), asked within
  // limitMs; outcome tells how the transfer ended. Throws like
  // ReadLichessAnswer.
  TLichessAnswer QueryPosition(std::string_view key, uint32_t limitMs, THttpOutcome& outcome);
};

// The one tablebase client of the process. It is never destroyed: a query
// thread may still use it while the program ends.
CLiChessHTTP& LichessConnection();
