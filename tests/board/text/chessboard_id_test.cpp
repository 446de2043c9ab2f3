/*
 * Tests the compact id of a position and its text form. The constructor appends one bit for an
 * empty square and five for a figure, a set bit followed by a four-bit short code, starting at a1.
 * ToAlphanum6 then writes six bits per character, and the way back goes through FromAlphanum6 and
 * ToChessboard, or through ChessboardFromIdText in one call. The low-level methods report errors
 * by throwing texts, while ChessboardFromIdText returns false and leaves the board alone.
 */
#include "board/text/chessboard_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using TBoard = std::array<TFigureCode, 64>;

TBoard EmptyBoard() {
  TBoard board;
  board.fill(EMPTY);
  return board;
}

TBoard BoardWith(std::initializer_list<std::pair<int, TFigureCode>> figures) {
  TBoard board = EmptyBoard();
  for (auto [square, code] : figures) board[square] = code;
  return board;
}

TBoard FullBoard() {
  constexpr TFigureCode codes[] = {WHITE_KING,   BLACK_KING,   WHITE_PAWN,   BLACK_PAWN,
                                   WHITE_QUEEN,  BLACK_QUEEN,  WHITE_ROOK,   BLACK_ROOK,
                                   WHITE_BISHOP, BLACK_BISHOP, WHITE_KNIGHT, BLACK_KNIGHT};
  TBoard board;
  for (int square = 0; square < 64; ++square) board[square] = codes[square % 12];
  return board;
}

// Only a thrown std::string is turned into a result; an exception of another type passes through
// and fails the test.
std::string ThrownText(auto&& action) {
  try {
    action();
  } catch (const std::string& text) {
    return text;
  }
  return "nothing thrown";
}

}  // namespace

TEST(ChessboardId, EmptyBoardIsSixtyFourZeroBits) {
  TBoard board = EmptyBoard();
  TChessboardId id(board.data());
  EXPECT_EQ(id.m_nBitCount, 64);
  EXPECT_TRUE(std::all_of(std::begin(id.m_aBits), std::end(id.m_aBits), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(id.ToAlphanum6(), "00000000000");
}

TEST(ChessboardId, WhiteKingOnA1) {
  TBoard board = BoardWith({{0, WHITE_KING}});
  TChessboardId id(board.data());
  EXPECT_EQ(id.m_nBitCount, 68);
  // Bits fill each unit from the lowest upwards, so the set bit for a1 gives 1. The king's short
  // code is 0, which is why the remaining characters are zeros.
  EXPECT_EQ(id.m_aBits[0], 0x01);
  EXPECT_EQ(id.ToAlphanum6(), "1" + std::string(11, '0'));
}

TEST(ChessboardId, AlphabetMapsSixBitValues) {
  // The digits stand for 0 to 9, then come small and capital letters and the two brackets. Upper
  // and lower case are therefore different values.
  const std::pair<const char*, uint8_t> cases[] = {{"9", 9}, {"a", 10}, {"z", 35}, {"A", 36}, {"Z", 61},
                                                   {"(", 62}, {")", 63}};
  for (auto [text, value] : cases) {
    TChessboardId id;
    ASSERT_TRUE(id.FromAlphanum6(text)) << text;
    EXPECT_EQ(id.m_nBitCount, 6);
    EXPECT_EQ(id.m_aBits[0], value) << text;
    EXPECT_EQ(id.ToAlphanum6(), text);
  }
}

TEST(ChessboardId, TextRoundTripsOnATableOfPositions) {
  const TBoard boards[] = {
      EmptyBoard(),
      BoardWith({{4, WHITE_KING}, {60, BLACK_KING}, {7, WHITE_ROOK}}),
      BoardWith({{0, WHITE_KING}, {63, BLACK_KING}, {28, WHITE_PAWN}, {51, BLACK_PAWN}, {35, BLACK_QUEEN}}),
      BoardWith({{6, WHITE_KING}, {62, BLACK_KING}, {1, WHITE_KNIGHT}, {57, BLACK_KNIGHT},
                 {2, WHITE_BISHOP}, {58, BLACK_BISHOP}, {3, WHITE_QUEEN}, {56, BLACK_ROOK}}),
  };
  for (const TBoard& board : boards) {
    std::string text = TChessboardId(board.data()).ToAlphanum6();
    int figures = static_cast<int>(std::count_if(board.begin(), board.end(), [](TFigureCode c) { return c != EMPTY; }));
    // This rounds up to whole characters: three figures need 64 + 12 = 76 bits, and (76 + 5) / 6
    // gives 13.
    EXPECT_EQ(text.size(), static_cast<size_t>((64 + 4 * figures + 5) / 6));
    TChessboardId back;
    ASSERT_TRUE(back.FromAlphanum6(text)) << text;
    TBoard decoded = EmptyBoard();
    back.ToChessboard(decoded.data());
    EXPECT_EQ(decoded, board) << text;
    // One more character is padding and changes nothing.
    TBoard padded = EmptyBoard();
    ASSERT_TRUE(ChessboardFromIdText(padded.data(), text + "z"));
    EXPECT_EQ(padded, board) << text;
  }
}

TEST(ChessboardId, ThirtyTwoFiguresFitTheTextLimit) {
  TBoard board = EmptyBoard();
  for (int square = 0; square < 16; ++square) board[square] = FullBoard()[square];
  for (int square = 48; square < 64; ++square) board[square] = FullBoard()[square];
  std::string text = TChessboardId(board.data()).ToAlphanum6();
  // 32 figures take 64 + 128 = 192 bits, exactly 32 characters with no padding.
  EXPECT_EQ(text.size(), 32u);
  TBoard decoded = EmptyBoard();
  ASSERT_TRUE(ChessboardFromIdText(decoded.data(), text));
  EXPECT_EQ(decoded, board);
  // Only a board full of figures needs 54 characters, beyond what is read back.
  EXPECT_EQ(TChessboardId(FullBoard().data()).ToAlphanum6().size(), 54u);
}

TEST(ChessboardId, ErrorsAreTexts) {
  TBoard bad = BoardWith({{10, 0x43}});
  EXPECT_EQ(ThrownText([&] { TChessboardId id(bad.data()); }), "Unknown figure code");

  TChessboardId full(FullBoard().data());
  // A full board uses 64 * 5 = 320 bits, so one more bit has no room.
  EXPECT_EQ(full.m_nBitCount, TChessboardId::MAX_BITS);
  EXPECT_EQ(ThrownText([&] { full.AppendBit(0); }), "Exception in TChessboardId");

  TChessboardId shortId;
  for (int bit = 0; bit < 60; ++bit) shortId.AppendBit(0);
  TBoard out = EmptyBoard();
  EXPECT_EQ(ThrownText([&] { shortId.ToChessboard(out.data()); }), "Wrong chessboard id");

  // Occupied a1 with short code 12.
  TChessboardId unknown;
  for (int bit : {1, 0, 0, 1, 1}) unknown.AppendBit(bit);
  // The 63 empty squares bring the id to a full board, so that only the short code can be at
  // fault.
  for (int bit = 0; bit < 63; ++bit) unknown.AppendBit(0);
  EXPECT_EQ(ThrownText([&] { unknown.ToChessboard(out.data()); }), "Unknown figure short code");
}

TEST(ChessboardId, BadTextsAreRefusedAndLeaveTheBoard) {
  TChessboardId id;
  EXPECT_FALSE(id.FromAlphanum6("0000-000000"));
  // 54 characters would be 324 bits, more than the 320 that fit; 53 make 318.
  EXPECT_FALSE(id.FromAlphanum6(std::string(54, '0')));
  EXPECT_TRUE(id.FromAlphanum6(std::string(53, '0')));

  TBoard board = BoardWith({{4, WHITE_KING}});
  const TBoard before = board;
  // Ten characters carry only 60 bits, fewer than the squares. The text of brackets has a valid
  // alphabet but begins with a set bit and short code 15, which names no figure.
  for (const char* text : {"", "0000000000", "0000 000000", "))))))))))))))))"}) {
    EXPECT_FALSE(ChessboardFromIdText(board.data(), text)) << text;
    EXPECT_EQ(board, before) << text;
  }
  // The last figure cut off in the middle of its code.
  TChessboardId cut;
  for (int bit = 0; bit < 63; ++bit) cut.AppendBit(0);
  // h8 is marked as occupied, but only two of its four code bits follow.
  for (int bit : {1, 0, 0}) cut.AppendBit(bit);
  TBoard out = EmptyBoard();
  EXPECT_EQ(ThrownText([&] { cut.ToChessboard(out.data()); }), "Wrong chessboard id");
}

TEST(ChessboardId, CacheFileNameRecordsLetterCase) {
  TBoard board = BoardWith({{4, WHITE_KING}, {60, BLACK_KING}, {7, WHITE_ROOK}});
  TChessboardId id(board.data());
  std::string text = id.ToAlphanum6();
  // The king on e1 sets bit 4, giving 16 or g. The rook on h1 sets bit 11, the top bit of the
  // second character, giving 32 or w, and its short code 6 fills the third.
  ASSERT_EQ(text, "gw600000000c0");  // letters g, w, c: all lower case
  EXPECT_EQ(GetLichessCacheFilePath(id),
            std::filesystem::path(".") / "SavedTmpSyzygyData" / "gw600000000c0.0.lichess");
  // The part between the dots concerns letters only, so an id made of digits leaves it empty. Ids
  // that differ just in letter case would otherwise share a name on a file system that ignores
  // case.
  EXPECT_EQ(GetLichessCacheFilePath(TChessboardId(EmptyBoard().data())).filename(), "00000000000..lichess");
}
