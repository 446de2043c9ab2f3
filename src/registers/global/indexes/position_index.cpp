// The position index of a global register and its inverse.

#include "registers/global/indexes/position_index.h"

#include <algorithm>
#include <string>

#include "registers/global/indexes/combination_index.h"

#include "registers/global/custom/custom_register.h"
#include "registers/global/indexes/position_types.h"

namespace {

// Turns a chess position into its index in a global register and back. Encoding collects the
// square of each letter, mirrors the board so that the white king lands in a reduced area, and
// packs everything into one mixed-radix number: figure digits highest, then the black king, then
// the white king. Decoding peels the digits off in the opposite order and fails when two men
// collide or the kings touch. Runs of equal letters can share one digit through the mappings that
// BuildCombinationMappings stores in the register, so both directions must see the same mappings.
// Custom registers branch off to their own index functions.
constexpr TFigureCode kEmptyBoard[64] = {};

// The longest run CreateCombinationMapping accepts. Six equal letters therefore become a run of
// five and a single letter.
constexpr int MAX_RUN = 5;
// Counts both kings, so a register needs at least four letters.
constexpr int MIN_MAPPED_MEN = 6;
constexpr uint64_t PAWN_SQUARES = 48, FIGURE_SQUARES = 64;
constexpr int FIRST_PAWN_SQUARE = 8;
// Squares of the white king's triangle a1-d1-d4 by digit, and back.
constexpr TSquare kTriangleSquares[10] = {0, 1, 2, 3, 9, 10, 11, 18, 19, 27};
constexpr auto kTriangleDigits = [] {
  std::array<uint8_t, 64> digits{};
  // 0xFF marks squares outside the triangle, which have no digit.
  digits.fill(0xFF);
  for (uint8_t d = 0; d < 10; ++d) digits[kTriangleSquares[d]] = d;
  return digits;
}();

struct TFigureSquares {
  TSquare m_aSquares[MAX_GLOBAL_REGISTER_FIGURES];
  int m_nLetters;
  TSquare m_WhiteKing, m_BlackKing;
};

// The square of every letter: the j-th letter of a run of equal letters
// takes the j-th figure of its code from a1 upward (NO_SQUARE when missing).
TFigureSquares CollectSquares(const TGlobalRegister& reg, const TChessboard& position) {
  TFigureSquares out{};
  out.m_nLetters = std::min(reg.GetLetterCount(), MAX_GLOBAL_REGISTER_FIGURES);
  out.m_WhiteKing = TSquare(position.m_WhiteKing.Square());
  out.m_BlackKing = TSquare(position.m_BlackKing.Square());
  int next = 0;
  for (int i = 0; i < out.m_nLetters; ++i) {
    const char letter = reg.m_Type[i];
    // The scan restarts for a new letter and continues for an equal one, so equal letters get
    // different figures. They must stand side by side: a restarted scan would find the first
    // figure again.
    if (i == 0 || reg.m_Type[i - 1] != letter) next = 0;
    const TFigureCode code = FigureCodeOfTypeLetter(letter);
    while (next < 64 && position.m_Board[next] != code) ++next;
    out.m_aSquares[i] = next < 64 ? TSquare(next++) : NO_SQUARE;
  }
  return out;
}

// True only at the first letter of a mapped run, since the run's other entries stay null. Callers
// therefore step from run start to run start.
bool IsMapped(const TGlobalRegister& reg, int i) {
  return reg.m_bCombinationIndex && size_t(i) < reg.m_vecCombinationMappings.size() && reg.m_vecCombinationMappings[i];
}

template <typename TMap>
void MapSquares(TFigureSquares& squares, const TGlobalRegister& reg, TMap map) {
  squares.m_WhiteKing = map(squares.m_WhiteKing);
  squares.m_BlackKing = map(squares.m_BlackKing);
  for (int i = 0; i < squares.m_nLetters; ++i)
    if (squares.m_aSquares[i] != NO_SQUARE) squares.m_aSquares[i] = map(squares.m_aSquares[i]);
  // Mirroring can break the ascending order GetIndex relies on: pawns on a2 and b2 (8, 9) become
  // 15, 14 under a file mirror and are sorted back to 14, 15.
  for (int i = 0; i < squares.m_nLetters; ++i)
    if (IsMapped(reg, i)) std::sort(squares.m_aSquares + i, squares.m_aSquares + i + reg.m_vecRunLengths[i]);
}

// The figures' digits, most significant first.
uint64_t FigureDigits(const TGlobalRegister& reg, const TFigureSquares& squares) {
  uint64_t v = 0;
  for (int i = 0; i < squares.m_nLetters;) {
    if (IsMapped(reg, i)) {
      const CMappingCombinationIndexIntoSetBase* mapping = reg.m_vecCombinationMappings[i];
      const int k = reg.m_vecRunLengths[i];
      const int lowest = reg.m_aPawnFlags[i] ? FIRST_PAWN_SQUARE : 0, highest = reg.m_aPawnFlags[i] ? 55 : 63;
      // GetIndex is called only when the whole run lies on squares its set covers; otherwise the
      // digit is 0. That is also the digit of the first set, so the result does not reveal an
      // incomplete run.
      const bool complete = std::all_of(squares.m_aSquares + i, squares.m_aSquares + i + k,
                                        [&](TSquare s) { return s >= lowest && s <= highest; });
      // The run counts as one digit whose radix is its number of sets. Two rooks on a1 and c1 give
      // digit 1 of 2016.
      v = v * mapping->GetCount() + (complete ? mapping->GetIndex(squares.m_aSquares + i) : 0);
      i += k;
    } else if (reg.m_aPawnFlags[i]) {
      // Pawn digits count from a2, so a pawn on e4 (28) gives 20.
      v = v * PAWN_SQUARES + uint8_t(squares.m_aSquares[i] - FIRST_PAWN_SQUARE);
      ++i;
    } else {
      v = v * FIGURE_SQUARES + (squares.m_aSquares[i] & 63);
      ++i;
    }
  }
  return v;
}

// The larger of the file and rank distances must be at least 2, which rules out adjacent kings as
// well as kings on one square.
bool AreKingsApart(TSquare white, TSquare black) {
  return std::max(std::abs(FileOf(white) - FileOf(black)), std::abs(RankOf(white) - RankOf(black))) >= 2;
}

// The white officers' lists of a decoded position: the first rook, bishop
// or knight decoded fills slot 0, every later one slot 1; the queen's one
// slot keeps the last queen decoded.
struct TDecodedFigureLists {
  uint8_t m_nRooks = 0, m_nBishops = 0, m_nKnights = 0;
  void Record(TChessboard& position, TFigureCode code, TSquare square) {
    auto slot = [](uint8_t& count) { return count++ == 0 ? 0 : 1; };
    switch (code) {
      case WHITE_ROOK: position.m_aWhiteRooks[slot(m_nRooks)] = square; break;
      case WHITE_BISHOP: position.m_aWhiteBishops[slot(m_nBishops)] = square; break;
      case WHITE_KNIGHT: position.m_aWhiteKnights[slot(m_nKnights)] = square; break;
      case WHITE_QUEEN: position.m_WhiteQueen = square; break;
      default: break;
    }
  }
};

// Places the kings and the letters' figures of the figure digits i; with
// bFigureLists the white officers' lists follow.
template <bool bFigureLists = false>
bool PlaceFigures(const TGlobalRegister& reg, uint64_t i, TSquare whiteKing, TSquare blackKing,
                  TChessboard& position) {
  // The board is reset before any test, so a failed call does not keep the old position: it leaves
  // the board without men or only partly filled.
  position.SetSquares(kEmptyBoard);
  if (!AreKingsApart(whiteKing, blackKing)) return false;
  position.SetSquare(whiteKing, WHITE_KING);
  position.SetSquare(blackKing, BLACK_KING);
  position.m_WhiteKing = {int8_t(FileOf(whiteKing)), int8_t(RankOf(whiteKing))};
  position.m_BlackKing = {int8_t(FileOf(blackKing)), int8_t(RankOf(blackKing))};
  // The digit units from the first letter; read back from the last.
  struct TUnit {
    int first, length;
  };
  TUnit units[MAX_GLOBAL_REGISTER_FIGURES];
  int count = 0;
  const int letters = reg.GetLetterCount();
  // A run's length is stored at its first letter only, so the units have to be found from the
  // front before the digits can be read from the back.
  for (int l = 0; l < letters;) {
    const int length = IsMapped(reg, l) ? reg.m_vecRunLengths[l] : 1;
    units[count++] = {l, length};
    l += length;
  }
  TDecodedFigureLists lists;
  auto place = [&](TSquare square, char letter) {
    // Digits are independent of each other, so an index can put two men on one square. Such an
    // index has no position and decoding stops.
    if (position.m_Board[square] != EMPTY) return false;
    const TFigureCode code = FigureCodeOfTypeLetter(letter);
    position.SetSquare(square, code);
    if constexpr (bFigureLists) lists.Record(position, code, square);
    return true;
  };
  // The last unit was multiplied in last and is the lowest digit, so it comes off first.
  for (int u = count - 1; u >= 0; --u) {
    const TUnit unit = units[u];
    const char letter = reg.m_Type[unit.first];
    const bool pawn = reg.m_aPawnFlags[unit.first];
    if (IsMapped(reg, unit.first)) {
      const CMappingCombinationIndexIntoSetBase* mapping = reg.m_vecCombinationMappings[unit.first];
      // The set's squares are distinct, but they can still collide with men placed earlier. Pawn
      // sets count from a2, hence the shift by 8 below.
      const uint8_t* set = mapping->GetSquares(i % mapping->GetCount());
      i /= mapping->GetCount();
      for (int k = 0; k < unit.length; ++k)
        if (!place(TSquare(set[k] + (pawn ? FIRST_PAWN_SQUARE : 0)), letter)) return false;
    } else if (pawn) {
      if (!place(TSquare(i % PAWN_SQUARES + FIRST_PAWN_SQUARE), letter)) return false;
      i /= PAWN_SQUARES;
    } else {
      if (!place(TSquare(i & 63), letter)) return false;
      i >>= 6;
    }
  }
  return true;
}

}  // namespace

TFigureCode FigureCodeOfTypeLetter(char letter) {
  switch (letter) {
    case 'Q': return WHITE_QUEEN;
    case 'R': return WHITE_ROOK;
    case 'B': return WHITE_BISHOP;
    case 'N': return WHITE_KNIGHT;
    case 'P': return WHITE_PAWN;
    case 'K': return WHITE_KING;
    case 'q': return BLACK_QUEEN;
    case 'r': return BLACK_ROOK;
    case 'b': return BLACK_BISHOP;
    case 'n': return BLACK_KNIGHT;
    case 'p': return BLACK_PAWN;
    case 'k': return BLACK_KING;
    default: return NO_FIGURE;
  }
}

// Returns true when at least one run got a mapping. False means too few men, no repeated
// neighbours or a failed creation; in the last case the entries of earlier runs remain, and
// IsMapped honours them only while m_bCombinationIndex is set.
bool BuildCombinationMappings(TGlobalRegister& reg) {
  const int letters = reg.GetLetterCount();
  // Frees the old mappings, so raw pointers taken from an earlier build become invalid here.
  reg.m_vecOwnedMappings.clear();
  reg.m_vecCombinationMappings.assign(letters, nullptr);
  reg.m_vecRunLengths.assign(letters, 0);
  reg.m_vecRunCounts.assign(letters, 0);
  if (letters + 2 < MIN_MAPPED_MEN) return false;
  bool created = false;
  for (int i = 0; i < letters;) {
    int k = 1;
    while (i + k < letters && k < MAX_RUN && reg.m_Type[i + k] == reg.m_Type[i]) ++k;
    if (k == 1) {
      ++i;
      continue;
    }
    std::unique_ptr<CMappingCombinationIndexIntoSetBase> mapping = CreateCombinationMapping(IsPawnLetter(reg.m_Type[i]), k);
    if (!mapping) return false;
    reg.m_vecRunLengths[i] = uint8_t(k);
    reg.m_vecRunCounts[i] = mapping->GetCount();
    // The raw pointer is for lookup; m_vecOwnedMappings owns the object. Moving the unique_ptr
    // leaves the object where it is, so the pointer stays valid.
    reg.m_vecCombinationMappings[i] = mapping.get();
    reg.m_vecOwnedMappings.push_back(std::move(mapping));
    created = true;
    i += k;
  }
  return created;
}

uint64_t GetIndexWithPawns(const TGlobalRegister& reg, const TChessboard& position) {
  if (reg.IsCustom()) return reg.GetCustomIndex(position);
  TFigureSquares squares = CollectSquares(reg, position);
  // Pawns move along ranks in one direction, so only the files may be mirrored. This brings the
  // white king to files a to d, 32 squares.
  if (FileOf(squares.m_WhiteKing) >= 4) MapSquares(squares, reg, [](TSquare s) { return TSquare(s ^ 7); });
  const uint64_t w = RankOf(squares.m_WhiteKing) * 4 + FileOf(squares.m_WhiteKing);
  // Kings on e1 and e8 mirror to d1 (3) and d8 (59); with figure digits 0 the index is 59 * 32 + 3
  // = 1891.
  return (FigureDigits(reg, squares) * 64 + squares.m_BlackKing) * 32 + w;
}

uint64_t GetIndexWithoutPawns(const TGlobalRegister& reg, const TChessboard& position) {
  if (reg.IsCustom()) return reg.GetCustomIndex(position);
  TFigureSquares squares = CollectSquares(reg, position);
  const int f = FileOf(squares.m_WhiteKing), r = RankOf(squares.m_WhiteKing);
  const bool mirrorFiles = f >= 4, mirrorRanks = r >= 4;
  // Compares the coordinates as they will be after mirroring, which is why the swap below follows
  // both mirrors. A white king on g6 goes to b3, then to c2, digit 5. On the diagonal nothing is
  // swapped, so a position and its diagonal reflection can have different indexes.
  const bool transpose = (mirrorRanks ? 7 - r : r) > (mirrorFiles ? 7 - f : f);
  if (mirrorFiles || mirrorRanks || transpose) {
    MapSquares(squares, reg, [&](TSquare s) {
      int file = FileOf(s), rank = RankOf(s);
      if (mirrorFiles) file = 7 - file;
      if (mirrorRanks) rank = 7 - rank;
      if (transpose) std::swap(file, rank);
      return TSquare(file + 8 * rank);
    });
  }
  const uint64_t w = kTriangleDigits[squares.m_WhiteKing];
  return (FigureDigits(reg, squares) * 64 + squares.m_BlackKing) * 10 + w;
}

bool GetPositionOfIndexWithPawns(const TGlobalRegister& reg, uint64_t index, TChessboard& position) {
  if (reg.IsCustom()) return GetPositionOfCustomIndex(reg, index, position);
  return reg.DecodeIndexWithPawnsNoPieceLists(index, position);
}

bool GetPositionOfIndexWithoutPawns(const TGlobalRegister& reg, uint64_t index, TChessboard& position) {
  if (reg.IsCustom()) return GetPositionOfCustomIndex(reg, index, position);
  return reg.DecodeIndexWithoutPawnsNoPieceLists(index, position);
}

bool GetPositionOfIndex(const TGlobalRegister& reg, uint64_t index, TChessboard& position) {
  // The two forms split the index differently (32 or 10 white king digits), so the choice must
  // match the one used for encoding.
  return reg.m_bHasPawns ? GetPositionOfIndexWithPawns(reg, index, position)
                         : GetPositionOfIndexWithoutPawns(reg, index, position);
}

bool HasRepeatedLetter(const TGlobalRegister& reg) {
  // Finds repeats anywhere among the letters, not just between neighbours as the run search does.
  const std::string letters = PositionTypeLetters(reg.m_Type);
  for (size_t i = 0; i < letters.size(); ++i)
    if (letters.find(letters[i], i + 1) != std::string::npos) return true;
  return false;
}

// Throws a std::string, which a handler for std::exception does not catch.
void ThrowNotImplemented() { throw std::string("Not implemented yet!!!"); }

// The generator's forms: standard registers only, the white king's digit
// decoded first (so a placement with the kings together costs nothing more).

namespace {

// Undoes rank * 4 + file: the low two bits are the file, the next three the rank. Index 1891 gives
// 3, d1.
TSquare WhiteKingOfIndexWithPawns(uint64_t index) { return TSquare(((index >> 2) & 7) * 8 + (index & 3)); }
TSquare BlackKingOfIndexWithPawns(uint64_t index) { return TSquare((index >> 5) & 63); }

}  // namespace

bool TGlobalRegister::DecodeIndexWithPawns(uint64_t index, TChessboard& position) const {
  // The kings take 5 + 6 = 11 bits; what remains above them are the figure digits.
  return PlaceFigures<true>(*this, index >> 11, WhiteKingOfIndexWithPawns(index), BlackKingOfIndexWithPawns(index),
                            position);
}

bool TGlobalRegister::DecodeIndexWithPawnsNoPieceLists(uint64_t index, TChessboard& position) const {
  return PlaceFigures<false>(*this, index >> 11, WhiteKingOfIndexWithPawns(index), BlackKingOfIndexWithPawns(index),
                             position);
}

bool TGlobalRegister::DecodeIndexWithoutPawns(uint64_t index, TChessboard& position) const {
  // 640 is 10 * 64. Index 1285 splits into figure digits 2, black king 0 (a1) and white king digit
  // 5 (c2). The mask removes the figure digits that index / 10 still contains.
  return PlaceFigures<true>(*this, index / 640, kTriangleSquares[index % 10], TSquare((index / 10) & 63), position);
}

bool TGlobalRegister::DecodeIndexWithoutPawnsNoPieceLists(uint64_t index, TChessboard& position) const {
  return PlaceFigures<false>(*this, index / 640, kTriangleSquares[index % 10], TSquare((index / 10) & 63), position);
}

uint64_t TGlobalRegister::GetStandardIndexWithPawns(const TChessboard& position) const {
  // Goes through the free function, so a custom register still gets its custom index here.
  return GetIndexWithPawns(*this, position);
}

uint64_t TGlobalRegister::GetStandardIndexWithoutPawns(const TChessboard& position) const {
  return GetIndexWithoutPawns(*this, position);
}
