// Custom registers over fixed squares: key, type, constructor, index and the
// placing of the fixed figures.

#include "registers/global/custom/custom_register.h"

#include <algorithm>

#include <string>
#include "board/record/material_counts.h"

#include "registers/global/indexes/position_index.h"
#include "registers/global/indexes/position_types.h"

namespace {

constexpr TFigureCode kEmptyBoard[64] = {};

// Positions with more men than this off the fixed squares get no custom type code.
constexpr int MAX_MOBILE_MEN = 7;
constexpr int ORIGIN_RANK_LIMIT = 6;  // an origin is at most on the seventh rank
// Moves the black digits past the white ones: a black queen becomes 9 and a black pawn 13, which
// still fits a factor of 16.
constexpr int BLACK_DIGIT_OFFSET = 6;
// Marks fixed squares in the square remap; free squares are numbered from 0 to at most 63, so the
// two cannot collide.
constexpr uint8_t NOT_FREE = 255;

// Kinds in the order of the key and the type.
constexpr TFigureCode kKeyKinds[] = {WHITE_ROOK,  WHITE_BISHOP, WHITE_KNIGHT, WHITE_PAWN,  BLACK_QUEEN,
                                     BLACK_ROOK,  BLACK_BISHOP, BLACK_KNIGHT, BLACK_PAWN};
// Unlike the key's kinds these include both kings and the white queen. Their order sets the order
// of the type's letters, and so the weight of each figure in the index.
constexpr TFigureCode kTypeKinds[] = {WHITE_KING, WHITE_QUEEN, WHITE_ROOK,  WHITE_BISHOP, WHITE_KNIGHT, WHITE_PAWN,
                                      BLACK_KING, BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT, BLACK_PAWN};

bool Contains(const TSquareList64& list, int square) { return list.Contains(TSquare(square)); }

// K 2, Q 3, R 4, B 5, N 6, P 7 by kind.
int KindDigit(TFigureCode code) {
  switch (code & ~(WHITE | BLACK)) {
    case KING: return 2;
    case QUEEN: return 3;
    case ROOK: return 4;
    case BISHOP: return 5;
    case KNIGHT: return 6;
    case PAWN: return 7;
    default: return 1;
  }
}

char TypeLetter(TFigureCode code) {
  static constexpr char kLetters[] = "KQRBNP";
  const int digit = KindDigit(code) - 2;
  const char letter = digit >= 0 ? kLetters[digit] : '?';
  return code & BLACK ? char(letter - 'A' + 'a') : letter;
}

// The squares of a kind in scan order: pieces from a1 upward, black pawns by
// file a to h and within a file from the top down.
std::vector<int> ScanSquares(const TFigureCode* board, TFigureCode code) {
  std::vector<int> squares;
  // The top-down order lets the higher pawn of a file claim its origin first. With nothing fixed
  // nearby, pawns on a4 and a2 get the origins a7 and a6.
  if (code == BLACK_PAWN) {
    for (int file = 0; file < 8; ++file)
      for (int rank = 7; rank >= 0; --rank)
        if (board[file + 8 * rank] == code) squares.push_back(file + 8 * rank);
  } else {
    for (int square = 0; square < 64; ++square)
      if (board[square] == code) squares.push_back(square);
  }
  return squares;
}

// Walks a black pawn back up its file to the highest square it is taken to have come from, and
// returns that rank counted from 0. The origin is added to claimed, so one list must serve all
// free pawns of a position, visited in scan order; otherwise two pawns of a file could share an
// origin.
template <typename TIsFixed>
int OriginRank(const TFigureCode* board, int square, TIsFixed isFixed, std::vector<int>& claimed) {
  const int file = FileOf(square);
  int rank = RankOf(square);
  // A fixed square beside the pawn that holds no black figure ends the climb, because from one
  // rank higher the pawn would attack that square.
  auto blocks = [&](int f, int r) { return isFixed(f + 8 * r) && !(board[f + 8 * r] & BLACK); };
  while (rank < ORIGIN_RANK_LIMIT) {
    const int above = file + 8 * (rank + 1);
    if (isFixed(above)) break;
    if (file > 0 && blocks(file - 1, rank)) break;
    if (file < 7 && blocks(file + 1, rank)) break;
    if (std::find(claimed.begin(), claimed.end(), above) != claimed.end()) break;
    ++rank;
  }
  const int origin = file + 8 * rank;
  if (std::find(claimed.begin(), claimed.end(), origin) == claimed.end()) claimed.push_back(origin);
  return rank;
}

// The squares of a pawn group's segment: its origin and the free squares
// below it, a1 never.
template <typename TIsFixed>
int SegmentLength(int origin, TIsFixed isFixed) {
  int length = 0;
  // From a7, square 48, this counts 48 down to 8, six squares; from b7 it reaches b1 as well and
  // counts seven.
  for (int square = origin; square > 0 && !isFixed(square); square -= 8) ++length;
  // The length serves as a radix and a divisor, so it must not be zero.
  return std::max(length, 1);
}

// One mobile figure of a type; the origin stays -1 for a letter without a bracketed square.
struct TLetterCursor {
  char m_Letter;
  bool m_bOriginGroup;
  int m_nOrigin;
};

// The letters before "+" with their origin squares.
std::vector<TLetterCursor> ParseMobileLetters(const std::string& type) {
  std::vector<TLetterCursor> letters;
  const std::string mobile = PositionTypeLetters(type);
  for (size_t i = 0; i < mobile.size(); ++i) {
    TLetterCursor cursor{mobile[i], false, -1};
    if (i + 3 < mobile.size() && mobile[i + 1] == '(' && mobile[i + 4] == ')') {
      cursor.m_bOriginGroup = true;
      // For "p(a7)" the origin is 0 + 8 * 6 = 48. Skipping four characters here and one in the
      // loop header passes the whole group.
      cursor.m_nOrigin = (mobile[i + 2] - 'a') + 8 * (mobile[i + 3] - '1');
      i += 4;
    }
    letters.push_back(cursor);
  }
  return letters;
}

// The radix of each letter without an origin. It is not reduced for men already placed, so some
// indexes put two men on one square; decoding rejects those.
int FreeSquares(const TGlobalRegister& reg) { return 64 - int(reg.m_setFixedSquares.size()); }

}  // namespace

std::set<int8_t> FixedSquareSet(const TSquareList64& fixed) {
  std::set<int8_t> squares;
  for (int i = 0; i < fixed.m_nCount; ++i) squares.insert(int8_t(fixed.m_aSquares[i]));
  return squares;
}

// Packs the register's key into one number, each field multiplied in by its range: the count of
// fixed squares, the white king, a white queen flag, then the other figures. Returns 0 when too
// many men are mobile.
TPositionTypeCode BuildCustomPositionTypeCode(const TChessboard& position, const TSquareList64& fixed,
                                              const TSquareList64& keyedPawns) {
  const int men = CountFiguresBesidesKings(position.m_aFigureCounts) + 2;
  // The subtraction counts each fixed square as occupied by one man.
  if (men - fixed.m_nCount > MAX_MOBILE_MEN) return 0;
  const TFigureCode* board = position.m_Board;
  auto isFixed = [&](int square) { return Contains(fixed, square); };
  TPositionTypeCode v = fixed.m_nCount;
  const int whiteKing = position.m_WhiteKing.Square();
  // A fixed king enters with its square, a mobile one with the king's digit 2. Five fixed squares
  // with the king on g1 give 5 * 64 + 6 = 326.
  v = isFixed(whiteKing) ? v * 64 + whiteKing : v * 16 + 2;
  v = v * 2 + (position.m_aFigureCounts[FC_WHITE_QUEENS] ? 1 : 0);
  std::vector<int> claimed;
  for (TFigureCode kind : kKeyKinds) {
    const int d = KindDigit(kind);
    for (int square : ScanSquares(board, kind)) {
      if (isFixed(square)) {
        // Other fixed figures of these kinds add nothing beyond the count v starts with. The first
        // field stays below 64, since the largest digit and file give 8 * 7 + 7 = 63.
        if (Contains(keyedPawns, square)) v = (v * 64 + 8 * d + FileOf(square)) * 9 + RankOf(square);
        continue;
      }
      v = v * 16 + d + (kind & BLACK ? BLACK_DIGIT_OFFSET : 0);
      // The pawn's origin is keyed, not its present square, so a lone pawn on e5 or e4 gives the
      // same code, with file 4 and origin rank 6.
      if (kind == BLACK_PAWN) v = (v * 8 + FileOf(square)) * 9 + OriginRank(board, square, isFixed, claimed);
    }
  }
  return v | CUSTOM_POSITION_TYPE_BIT;
}

// Writes the mobile letters first, then a "+" group for each kind with fixed squares. With the
// white king on g1 and a black pawn on h4 fixed, and a white queen, the black king and a pawn on
// a5 free, the type is "Qkp(a7)+Kg1+ph4".
std::string GetCustomPositionType(const TChessboard& position, const std::set<int8_t>& fixed, bool bWithOrigins) {
  const TFigureCode* board = position.m_Board;
  auto isFixed = [&](int square) { return fixed.count(int8_t(square)) != 0; };
  std::string type, fixedPart;
  std::vector<int> claimed;
  for (TFigureCode kind : kTypeKinds) {
    std::string squares;
    for (int square : ScanSquares(board, kind)) {
      if (isFixed(square)) {
        squares += char('a' + FileOf(square));
        squares += char('1' + RankOf(square));
      } else if (kind != BLACK_PAWN) {
        type += TypeLetter(kind);
      }
    }
    if (!squares.empty()) {
      // Fixed squares ascending.
      std::vector<std::string> named;
      for (size_t i = 0; i < squares.size(); i += 2) named.push_back(squares.substr(i, 2));
      // The sort matters for black pawns, which are scanned by file and downward; the other kinds
      // already come in ascending order.
      std::sort(named.begin(), named.end(), [](const std::string& a, const std::string& b) {
        return (a[0] - 'a') + 8 * (a[1] - '1') < (b[0] - 'a') + 8 * (b[1] - '1');
      });
      fixedPart += '+';
      fixedPart += TypeLetter(kind);
      for (const std::string& name : named) fixedPart += name;
    }
  }
  for (int square : ScanSquares(board, BLACK_PAWN)) {
    if (isFixed(square)) continue;
    type += 'p';
    if (!bWithOrigins) continue;
    const int rank = OriginRank(board, square, isFixed, claimed);
    type += '(';
    type += char('a' + FileOf(square));
    type += char('1' + rank);
    type += ')';
  }
  return type + fixedPart;
}

TGlobalRegister::TGlobalRegister(TPositionTypeCode code, const TChessboard& position,
                                 const std::set<int8_t>& fixedSquares) {
  SetCustomType(code, GetCustomPositionType(position, fixedSquares, true), fixedSquares);
}

void TGlobalRegister::SetCustomType(TPositionTypeCode code, const std::string& type,
                                    const std::set<int8_t>& fixedSquares) {
  m_nTypeCode = code;
  m_Type = type;
  m_setFixedSquares = fixedSquares;
  m_bPawnsOn48Squares = 1;
  m_bPawnGroupsWithoutOrigins = type.find('(') == std::string::npos && PositionTypeHasPawns(type);
  InitFromType();
  // Set after InitFromType, so the store settings below hold whatever that call chose.
  m_bTwoBitStore = 0;
  m_nValueWidth = 1;
  m_nStorageKind = GLOBAL_REGISTER_ARRAY;
  uint8_t free = 0;
  // Numbers the free squares densely from a1 upward, the same order in which
  // GetPositionOfCustomIndex lists them. With a1 and c1 fixed, b1 becomes 0 and d1 becomes 1.
  for (int square = 0; square < 64; ++square)
    m_aSquareRemap[square] = fixedSquares.count(int8_t(square)) ? NOT_FREE : free++;
}

// Reads the mobile figures as digits of a mixed-radix number, the first letter weighing most. With
// two fixed squares the radix is 62, so the digits 5 and 7 give 5 * 62 + 7 = 317. The position
// must match the type: a missing figure counts as digit 0 and would share another position's
// index.
uint64_t TGlobalRegister::GetCustomIndex(const TChessboard& position) const {
  const std::vector<TLetterCursor> letters = ParseMobileLetters(m_Type);
  auto isFixed = [&](int square) { return m_setFixedSquares.count(int8_t(square)) != 0; };
  uint64_t index = 0;
  int occurrence = 0;
  for (size_t i = 0; i < letters.size(); ++i) {
    const TLetterCursor& letter = letters[i];
    // Equal letters stand together in the type, so the count restarts when the letter changes, and
    // the second R takes the second free rook in scan order.
    occurrence = i > 0 && letters[i - 1].m_Letter == letter.m_Letter ? occurrence + 1 : 0;
    int square = -1;
    if (letter.m_Letter == 'K') square = position.m_WhiteKing.Square();
    else if (letter.m_Letter == 'k') square = position.m_BlackKing.Square();
    else {
      int seen = 0;
      // This is also the order in which the type lists its origins, so each pawn is measured from
      // its own origin.
      for (int s : ScanSquares(position.m_Board, FigureCodeOfTypeLetter(letter.m_Letter))) {
        if (isFixed(s)) continue;
        if (seen++ == occurrence) {
          square = s;
          break;
        }
      }
    }
    uint64_t radix, digit;
    if (letter.m_bOriginGroup) {
      radix = SegmentLength(letter.m_nOrigin, isFixed);
      // The digit is the number of steps below the origin: a pawn on a4 with origin a7 gives (48 -
      // 24) / 8 = 3.
      digit = square >= 0 && square <= letter.m_nOrigin ? uint64_t(letter.m_nOrigin - square) / 8 : 0;
    } else {
      radix = uint64_t(FreeSquares(*this));
      digit = square >= 0 && m_aSquareRemap[square] != NOT_FREE ? m_aSquareRemap[square] : 0;
    }
    index = i == 0 ? digit : index * radix + digit;
  }
  return index;
}

// Multiplies the same radices that the index uses, so it is the size of the index range and not
// the number of legal positions. "Qkp(a7)+Kg1+ph4" gives 62 * 62 * 6 = 23064.
uint64_t GetCustomPositionCount(const TGlobalRegister& reg) {
  auto isFixed = [&](int square) { return reg.m_setFixedSquares.count(int8_t(square)) != 0; };
  uint64_t count = 1;
  for (const TLetterCursor& letter : ParseMobileLetters(reg.m_Type))
    count *= letter.m_bOriginGroup ? uint64_t(SegmentLength(letter.m_nOrigin, isFixed)) : uint64_t(FreeSquares(reg));
  return count;
}

// Reverses GetCustomIndex. On false the board may be left partly filled. The index must be below
// the position count, as whatever remains after the last division is ignored.
bool GetPositionOfCustomIndex(const TGlobalRegister& reg, uint64_t index, TChessboard& position) {
  position.SetSquares(kEmptyBoard);
  auto isFixed = [&](int square) { return reg.m_setFixedSquares.count(int8_t(square)) != 0; };
  std::vector<int> freeSquares;
  for (int square = 0; square < 64; ++square)
    if (!isFixed(square)) freeSquares.push_back(square);
  const std::vector<TLetterCursor> letters = ParseMobileLetters(reg.m_Type);
  std::vector<TSquare> occupied;
  // The last letter holds the lowest digit, so the letters are read backwards: 317 with radix 62
  // yields 7, then 5.
  for (auto it = letters.rbegin(); it != letters.rend(); ++it) {
    int square;
    if (it->m_bOriginGroup) {
      const uint64_t radix = SegmentLength(it->m_nOrigin, isFixed);
      square = it->m_nOrigin - 8 * int(index % radix);
      index /= radix;
    } else {
      square = freeSquares[index % freeSquares.size()];
      index /= freeSquares.size();
    }
    if (position.m_Board[square] != EMPTY) return false;
    position.SetSquare(square, FigureCodeOfTypeLetter(it->m_Letter));
    occupied.push_back(TSquare(square));
  }
  return reg.PlaceFixedFigures(position, occupied);
}

// Sets the figures named after the "+". A letter holds for all squares up to the next "+", so
// "+Re1e8+ph4" sets rooks on 4 and 60 and a black pawn on 31. A type without this part fails.
bool TGlobalRegister::PlaceFixedFigures(TChessboard& position, std::vector<TSquare>& squares) const {
  const size_t plus = m_Type.find('+');
  if (plus == std::string::npos) return false;
  char letter = 0;
  for (size_t i = plus; i < m_Type.size();) {
    if (m_Type[i] == '+') {
      if (i + 1 >= m_Type.size()) return false;
      letter = m_Type[i + 1];
      i += 2;
      continue;
    }
    if (i + 1 >= m_Type.size() || m_Type[i] < 'a' || m_Type[i] > 'h' || m_Type[i + 1] < '1' || m_Type[i + 1] > '8')
      return false;
    const TSquare square = TSquare((m_Type[i] - 'a') + 8 * (m_Type[i + 1] - '1'));
    // The test looks at the list and not at the board, so the caller must have listed the men
    // already placed. It also catches a square named twice.
    if (std::find(squares.begin(), squares.end(), square) != squares.end()) return false;
    position.SetSquare(square, FigureCodeOfTypeLetter(letter));
    squares.push_back(square);
    i += 2;
  }
  return true;
}
