#include "board/text/position_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "board/record/line_rights.h"
#include "board/record/search_data.h"
#include "board/types.h"
#include "support/positions.h"

namespace {

struct TReadResult {
  bool m_bAccepted;
  bool m_bCastlingDiffers;
  bool m_bEnPassantGiven;
};

TReadResult Read(TChessboard& board, std::string_view text) {
  TReadResult result{};
  result.m_bAccepted = board.SetFromFEN(text, result.m_bCastlingDiffers, result.m_bEnPassantGiven);
  return result;
}

// Plays a move on a ply copy of parent the way the move makers leave it:
// squares, last move, plies and parent.
void PlayOnCopy(TChessboard& child, const TChessboard& parent, const char* move) {
  child = parent;
  TMove played = MakeMove(move);
  child.SetSquare(played.m_To, child.m_Board[played.m_From]);
  child.SetSquare(played.m_From, EMPTY);
  child.m_LastMove = played;
  child.m_pParent = const_cast<TChessboard*>(&parent);
  child.m_nMoves = static_cast<uint16_t>(parent.m_nMoves - 1);
  child.RecalculateFromSquaresInChain(false);
}

}  // namespace

TEST(FenWriter, RootWithWhiteToMove) {
  TOwnedChessboard owned;
  TChessboard& board = *owned;
  PlaceFigures(board, "Ke1 Rh1 ke8");
  board.m_nMoves = board.m_nRootMoves = 3;
  board.RecalculateFromSquares(true);
  EXPECT_EQ(board.GetFEN(false), "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  EXPECT_EQ(board.GetFEN(true), "4k3/8/8/8/8/8/8/4K2R");
  char buffer[FEN_BUFFER_SIZE];
  EXPECT_STREQ(board.GetFENToBuffer(buffer, false, 64), "4k3/8/8/8/8/8/8/4K2R w K - 0 64");
}

TEST(FenWriter, EnPassantSquareFollowsTheLastDoubleStep) {
  TOwnedChessboard owned;
  TChessboard& root = *owned;
  PlaceFigures(root, "Ke1 Pe2 ke8 pd7");
  root.m_nMoves = root.m_nRootMoves = 3;
  root.RecalculateFromSquares(true);
  TChessboard afterE4, afterD5;
  PlayOnCopy(afterE4, root, "e2e4");
  EXPECT_EQ(afterE4.GetFEN(false), "4k3/3p4/8/8/4P3/8/8/4K3 b - e3 0 1");
  PlayOnCopy(afterD5, afterE4, "d7d5");
  EXPECT_EQ(afterD5.GetFEN(false), "4k3/8/8/3p4/4P3/8/8/4K3 w - d6 0 2");
  // A white double step seen with White to move cannot be answered.
  afterE4.m_nMoves = 1;
  EXPECT_EQ(afterE4.GetFEN(false), "4k3/3p4/8/8/4P3/8/8/4K3 w - - 0 2");
  // Without a parent there is no en passant, whatever the last move says.
  afterE4.m_nMoves = 2;
  afterE4.m_pParent = nullptr;
  EXPECT_EQ(afterE4.GetFEN(false), "4k3/3p4/8/8/4P3/8/8/4K3 b - - 0 1");
}

TEST(FenWriter, CastlingFollowsTheOwnerAndTheLine) {
  TOwnedChessboard owned;
  TChessboard& root = *owned;
  PlaceFigures(root, "Ke1 Ra1 Rh1 ke8 ra8 rh8");
  root.m_nMoves = root.m_nRootMoves = 7;
  root.RecalculateFromSquares(true);
  EXPECT_EQ(root.GetFEN(false), "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  // The h1 rook goes away and comes back: only the long castling is left.
  TChessboard line[4];
  PlayOnCopy(line[0], root, "h1h2");
  PlayOnCopy(line[1], line[0], "a8b8");
  PlayOnCopy(line[2], line[1], "h2h1");
  EXPECT_EQ(line[2].GetFEN(false), "1r2k2r/8/8/8/8/8/8/R3K2R b Qk - 0 2");
  // A king that stepped away and back has no castling at all.
  PlayOnCopy(line[3], line[2], "e8e7");
  EXPECT_EQ(line[3].GetCastlingRights(), CASTLING_WHITE_LONG);
}

TEST(FenWriter, OwnerPositionDecidesTheCastling) {
  TOwnedChessboard owned;
  TChessboard& owner = *owned;
  PlaceFigures(owner, "Ke1 Rb1 ke8");
  owner.m_nMoves = owner.m_nRootMoves = 1;
  owner.RecalculateFromSquares(true);
  // A position with the rook on a1 that did not come from a line: the owner
  // has no rook there, so there is no castling.
  TChessboard shown;
  shown = owner;  // the plain copy shares the owner's search data
  shown.SetSquare(SquareOf("b1"), EMPTY);
  shown.SetSquare(SquareOf("a1"), WHITE_ROOK);
  shown.RecalculateFromSquares(true);
  EXPECT_EQ(shown.GetCastlingRights(), 0);
  // A position without search data judges by its own squares.
  TChessboard bare = MakePosition("Ke1 Ra1 ke8");
  bare.m_nMoves = 1;
  EXPECT_EQ(bare.GetFEN(false), "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
}

TEST(FenReader, FullTextsRoundTrip) {
  const char* texts[] = {
      "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
      "8/8/8/8/8/8/8/K6k w - - 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R b Qk - 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R w Q - 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R b - - 0 1",
      "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1",
      "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 1",
      "r3k2r/8/8/8/3pP3/8/8/R3K2R b Kq e3 0 1",
      "r3k2r/8/8/pP6/8/8/8/R3K2R w - a6 0 1",
  };
  for (const char* text : texts) {
    TOwnedChessboard owned;
    TReadResult result = Read(*owned, text);
    ASSERT_TRUE(result.m_bAccepted) << text;
    EXPECT_EQ(owned->GetFEN(false), text);
    // A copy for another thread keeps the line in its own search data.
    TOwnedChessboard copy(*owned, *owned->m_pSearchData);
    owned = nullptr;
    EXPECT_EQ(copy->GetFEN(false), text);
    // The line goes with the search data: no parent is left behind.
    copy->DeleteSearchData();
    EXPECT_EQ(copy->m_pParent, nullptr);
  }
}

TEST(FenReader, FlagsTellWhatTheTextSays) {
  TOwnedChessboard owned;
  TChessboard& board = *owned;
  TReadResult kq = Read(board, "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1");
  EXPECT_TRUE(kq.m_bCastlingDiffers);
  EXPECT_FALSE(kq.m_bEnPassantGiven);
  // Letters for castlings the squares do not allow are ignored.
  TReadResult extra = Read(board, "4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1");
  EXPECT_TRUE(extra.m_bAccepted);
  EXPECT_FALSE(extra.m_bCastlingDiffers);
  EXPECT_EQ(board.GetFEN(false), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  TReadResult ep = Read(board, "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1");
  EXPECT_TRUE(ep.m_bEnPassantGiven);
  EXPECT_FALSE(ep.m_bCastlingDiffers);
  // A placement alone withholds nothing: every castling the squares allow.
  board.m_nMoves = board.m_nRootMoves = 3;
  TReadResult alone = Read(board, "r3k2r/8/8/8/8/8/8/R3K2R");
  EXPECT_TRUE(alone.m_bAccepted);
  EXPECT_FALSE(alone.m_bCastlingDiffers);
  EXPECT_FALSE(alone.m_bEnPassantGiven);
  EXPECT_EQ(board.GetFEN(false), "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  EXPECT_EQ(board.m_nMoves, 3);  // no side given: the plies stay
}

TEST(FenReader, SideToMoveSetsTheParityOfThePlies) {
  TOwnedChessboard owned;
  TChessboard& board = *owned;
  board.m_nMoves = board.m_nRootMoves = 5;
  ASSERT_TRUE(Read(board, "8/8/8/8/8/8/8/K6k w - - 0 1").m_bAccepted);
  EXPECT_EQ(board.m_nMoves, 5);
  ASSERT_TRUE(Read(board, "8/8/8/8/8/8/8/K6k b").m_bAccepted);
  EXPECT_EQ(board.m_nMoves, 6);
  EXPECT_EQ(board.m_nRootMoves, 6);
}

TEST(FenReader, WithheldCastlingHoldsDownTheLine) {
  TOwnedChessboard owned;
  TChessboard& root = *owned;
  ASSERT_TRUE(Read(root, "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1").m_bAccepted);
  root.m_nMoves = root.m_nRootMoves = 6;
  TChessboard afterRook;
  PlayOnCopy(afterRook, root, "a8b8");
  EXPECT_EQ(afterRook.GetCastlingRights(), CASTLING_WHITE_SHORT);
  EXPECT_TRUE(root.IsTargetOfMoveChain(static_cast<TSquare>(SquareOf("a1"))));
  EXPECT_TRUE(root.IsTargetOfMoveChain(static_cast<TSquare>(SquareOf("h8"))));
  EXPECT_FALSE(root.IsTargetOfMoveChain(static_cast<TSquare>(SquareOf("e1"))));
}

TEST(FenReader, EnPassantGivesTheParentBeforeTheDoubleStep) {
  TOwnedChessboard owned;
  TChessboard& board = *owned;
  ASSERT_TRUE(Read(board, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1").m_bAccepted);
  ASSERT_NE(board.m_pParent, nullptr);
  EXPECT_EQ(MoveText(board.m_LastMove), "d7d5");
  EXPECT_EQ(board.m_pParent->m_Board[SquareOf("d7")], BLACK_PAWN);
  EXPECT_EQ(board.m_pParent->m_Board[SquareOf("d5")], EMPTY);
  EXPECT_EQ(board.m_pParent->m_nMoves % 2, 0);  // Black had the move
  EXPECT_EQ(board.m_pParent->m_pParent, nullptr);
  EXPECT_EQ(board.GetEnPassantSquare(), SquareOf("d6"));
  // Read again without it: the made-up line is gone.
  ASSERT_TRUE(Read(board, "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1").m_bAccepted);
  EXPECT_EQ(board.m_pParent, nullptr);
}

TEST(FenReader, LeadingAndTrailingBlanksAreIgnored) {
  TOwnedChessboard a, b;
  ASSERT_TRUE(Read(*a, "  4k3/8/8/8/8/8/8/4K2R w K - 0 1 ").m_bAccepted);
  ASSERT_TRUE(Read(*b, "4k3/8/8/8/8/8/8/4K2R   w  K - 0 1").m_bAccepted);
  EXPECT_EQ(a->GetFEN(false), "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  EXPECT_EQ(b->GetFEN(false), "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
}

TEST(FenReader, MalformedTextsAreRefusedAndLeaveThePosition) {
  const char* texts[] = {
      "",
      "   ",
      "K6k",                                  // no '/'
      "8/8/8/8/8/8/K6k",                      // seven ranks
      "8/8/8/8/8/8/8/8/K6k",                  // nine ranks
      "9/8/8/8/8/8/8/K6k",                    // a rank written as 9
      "08/8/8/8/8/8/8/K6k",                   // digit 0
      "8/8/8/8/8/8/8/K5k",                    // seven squares
      "8/8/8/8/8/8/8/K7k",                    // nine squares
      "8/8/8/8/8/8/8/K6k}",                   // neither digit nor letter
      "{8/8/8/8/8/8/8/K6k",                   //
      "8/8/8/8/8/8/8/K6k x",                  // side to move
      "8/8/8/8/8/8/8/K6k w KX",               // castling letter
      "8/8/8/8/8/8/8/K6k w KK",               // castling letter twice
      "4k3/8/8/8/4P3/8/8/4K3 w - e3 0 1",     // e3 with White to move
      "4k3/8/8/8/4P3/8/8/4K3 b - e9 0 1",     // off the board
      "4k3/8/8/8/4P3/8/8/4K3 b - d3 0 1",     // no pawn in front of d3
      "4k3/8/8/8/4P3/8/4P3/4K3 b - e3 0 1",   // e2 occupied
      "4k3/8/8/8/4P3/8/8/4K3 b - e3e 0 1",    //
      "8/7k/8/8/4P3/8/8/1B2K3 b - e3 0 1",    // before e2-e4 Black was in check
  };
  TOwnedChessboard owned;
  TChessboard& board = *owned;
  ASSERT_TRUE(Read(board, "r3k2r/8/8/8/3pP3/8/8/R3K2R b Kq e3 0 1").m_bAccepted);
  const std::string before = board.GetFEN(false);
  for (const char* text : texts) {
    TReadResult result = Read(board, text);
    EXPECT_FALSE(result.m_bAccepted) << text;
    EXPECT_FALSE(result.m_bCastlingDiffers || result.m_bEnPassantGiven) << text;
    EXPECT_EQ(board.GetFEN(false), before) << text;
  }
  // The same position without the impossible en-passant square is fine.
  EXPECT_TRUE(Read(board, "8/7k/8/8/4P3/8/8/1B2K3 b - - 0 1").m_bAccepted);
}

TEST(FenReader, ErrorsOfLettersAndPositionsPropagate) {
  TOwnedChessboard owned;
  TChessboard& board = *owned;
  try {
    Read(board, "8/8/8/8/8/8/8/K6x");
    FAIL() << "no exception";
  } catch (const std::string& text) {
    EXPECT_EQ(text, "Unknown figure letter: x");
  }
  const std::pair<const char*, const char*> impossible[] = {
      {"8/8/8/8/8/8/8/8 w - - 0 1", "Illegal number of kings."},
      {"8/8/8/8/8/8/8/Kk6", "Both kings attacked."},
      {"P7/8/8/8/8/8/8/K6k", "Pawns cannot occupy 1st nor 8th line of the chessboard."},
  };
  for (auto [text, message] : impossible) {
    try {
      Read(board, text);
      ADD_FAILURE() << text;
    } catch (const ChessException& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
  // Polish letters are figure letters too.
  EXPECT_TRUE(Read(board, "8/8/8/8/8/8/8/KHWGSk2").m_bAccepted);
  EXPECT_EQ(board.GetFEN(true), "8/8/8/8/8/8/8/KQRBNk2");
}

TEST(FenReader, ValidityTestUsesAScratchPosition) {
  EXPECT_TRUE(IsValidFEN("8/8/8/8/8/8/8/K6k"));
  EXPECT_TRUE(IsValidFEN("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
  EXPECT_FALSE(IsValidFEN("8/8/8/8/8/8/8/K6k9"));
  EXPECT_THROW(IsValidFEN("8/8/8/8/8/8/8/8"), ChessException);
}

TEST(FenReader, MoveGenerationHonoursTheRightsOfTheText) {
  auto kingMoves = [](const TChessboard& board, bool bWhite) {
    TMove moves[16];
    const TKingSquare& king = bWhite ? board.m_WhiteKing : board.m_BlackKing;
    int count = bWhite ? board.GenerateWhiteKingMovesUnfiltered(king.m_File, king.m_Rank, moves)
                       : board.GenerateBlackKingMoves(king.m_File, king.m_Rank, moves);
    return MoveTexts(moves, count);
  };
  auto has = [](const std::vector<std::string>& moves, const char* move) {
    return std::find(moves.begin(), moves.end(), move) != moves.end();
  };
  TOwnedChessboard owned;
  TChessboard& board = *owned;
  ASSERT_TRUE(Read(board, "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1").m_bAccepted);
  std::vector<std::string> white = kingMoves(board, true);
  EXPECT_TRUE(has(white, "e1g1"));
  EXPECT_FALSE(has(white, "e1c1"));
  ASSERT_TRUE(Read(board, "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1").m_bAccepted);
  std::vector<std::string> black = kingMoves(board, false);
  EXPECT_TRUE(has(black, "e8c8"));
  EXPECT_FALSE(has(black, "e8g8"));

  TMove moves[16];
  ASSERT_TRUE(Read(board, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1").m_bAccepted);
  EXPECT_TRUE(has(MoveTexts(moves, board.GenerateWhitePawnMoves(4, 4, moves)), "e5d6"));
  ASSERT_TRUE(Read(board, "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1").m_bAccepted);
  EXPECT_FALSE(has(MoveTexts(moves, board.GenerateWhitePawnMoves(4, 4, moves)), "e5d6"));
}

TEST(FENPositionHelper, RefusesOnlyASideNotToMoveInCheck) {
  // The rook e1 checks the king e8; the rook e8 checks the king e1.
  struct {
    const char* fen;
    bool refused;
  } const cases[] = {
      {"4k3/8/8/8/8/8/8/K3R3 w - -", true},
      {"4k3/8/8/8/8/8/8/K3R3 b - -", false},
      {"K3r3/8/8/8/8/8/8/4k3 b - -", true},
      {"K3r3/8/8/8/8/8/8/4k3 w - -", false},
      {"8/8/8/3k4/2P5/8/8/K7 w - -", true},  // a pawn's attack
  };
  for (const auto& c : cases)
    for (const uint16_t plies : {uint16_t(8), uint16_t(9)}) {
      if (c.refused)
        EXPECT_THROW(FENPosition(c.fen, plies), std::invalid_argument) << c.fen << " " << plies;
      else
        EXPECT_NO_THROW(FENPosition(c.fen, plies)) << c.fen << " " << plies;
    }
}
