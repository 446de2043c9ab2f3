// The king-box screen of the root position: after the blocked-figure screen,
// some black officers that are not blocked are watched like the blocked
// ones, where the black king sits in a box of its own pawns and White's
// attack needs those officers to stay where they are.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

constexpr int kMaxWatched = 8;

bool IsOnBoardSquare(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

int WhiteMaterial(const uint8_t* counts) {
  return 9 * counts[FC_WHITE_QUEENS] + 5 * counts[FC_WHITE_ROOKS] + 3 * counts[FC_WHITE_BISHOPS] +
         3 * counts[FC_WHITE_KNIGHTS] + counts[FC_WHITE_PAWNS];
}

// Black's material less the blocked officers, which take no part in the defence.
int FreeBlackMaterial(const uint8_t* counts, const TSearchData& data) {
  return 9 * (counts[FC_BLACK_QUEENS] - data.m_nBlockedBlackQueens) +
         5 * (counts[FC_BLACK_ROOKS] - data.m_nBlockedBlackRooks) +
         3 * (counts[FC_BLACK_BISHOPS] - data.m_nBlockedBlackBishops) +
         3 * (counts[FC_BLACK_KNIGHTS] - data.m_nBlockedBlackKnights) + counts[FC_BLACK_PAWNS];
}

bool IsBlackOfficer(TFigureCode code) {
  return IsBlack(code) && KindOf(code) != KING && KindOf(code) != PAWN;
}

bool IsInBlockedOfficers(const TSearchData& data, int square) {
  const int count = std::min<int>(data.m_nBlockedBlackOfficers, 16);
  return std::find(data.m_aBlockedBlackOfficers, data.m_aBlockedBlackOfficers + count, TSquare(square)) !=
         data.m_aBlockedBlackOfficers + count;
}

TSquare FindWhiteQueen(const TChessboard& position) {
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == WHITE_QUEEN) return TSquare(square);
  return NO_SQUARE;
}

struct TKingBox {
  TChessboard& position;
  TSearchData& data;
  const TSquare* pBlocked;
  uint8_t nBlocked;
  uint8_t nFlights;

  bool IsPassedList(int square) const { return std::find(pBlocked, pBlocked + nBlocked, square) != pBlocked + nBlocked; }
  bool IsInDLFUList(int square) const {
    return std::find(data.m_aDLFUSquares, data.m_aDLFUSquares + data.m_nDLFUSquares, square) !=
           data.m_aDLFUSquares + data.m_nDLFUSquares;
  }
  // The screen's list becomes the SH_DONTLETFIGUREUNBLOCK list at the root;
  // the two lists share its 8 places.
  bool HasRoom() const {
    return data.m_aKingBoxWatchSquares.m_nCount + std::max(nBlocked, data.m_nDLFUSquares) < kMaxWatched;
  }
  void Watch(int square) {
    if (HasRoom()) data.m_aKingBoxWatchSquares.AddUnique(TSquare(square));
  }
};

// A lone white queen against a single mobile black officer: the black rooks
// beside a king with at most one flight are watched while the queen can move.
void WatchRooksBesideKing(TKingBox& box) {
  const TSquare queen = FindWhiteQueen(box.position);
  if (box.nFlights > 1 || !box.position.HasWhiteFigureSafeMove(queen)) return;
  const int king = box.position.m_BlackKing.Square();
  for (int square = 0; square < 64; ++square)
    if (box.position.m_Board[square] == BLACK_ROOK && SquareDistance(square, king) == 1 &&
        !IsInBlockedOfficers(box.data, square))
      box.Watch(square);
}

// A lone white queen against a lone mobile minor figure and a pawn majority:
// a figure far from its king, undefended and without a defended square to go
// to, cannot come back in time.
void WatchStrayMinorFigure(TKingBox& box) {
  TChessboard& position = box.position;
  const int king = position.m_BlackKing.Square();
  int pawnsNearKing = 0;
  for (const auto& step : g_abKingSteps) {
    const int f = FileOf(king) + step[0], r = RankOf(king) + step[1];
    if (IsOnBoardSquare(f, r) && position.m_Board[MakeSquare(f, r)] == BLACK_PAWN) ++pawnsNearKing;
  }
  if (pawnsNearKing <= 1) return;
  for (int square = 0; square < 64; ++square) {
    if (!IsBlackOfficer(position.m_Board[square]) || box.data.m_aKingBoxWatchSquares.Contains(TSquare(square)) ||
        box.IsPassedList(square))
      continue;
    bool bDefended = false;
    {
      TLiftedFigure lifted(position, TSquare(square));
      bDefended = position.IsSquareAttackedByBlack(FileOf(square), RankOf(square));
    }
    if (SquareDistance(square, king) > 2 && !bDefended && !position.HasBlackFigureMoveToDefendedSquare(square))
      box.Watch(square);
    return;
  }
}

// Whether White's forces suit the watch: a decisive lone pawn, a lone queen
// without pawns, or a heavy attack on a king far from the white king.
bool DoesWhiteMaterialAllowWatch(TChessboard& position, int freeBlack) {
  const uint8_t* counts = position.m_aFigureCounts;
  const int officers = CountWhiteOfficers(position);
  if (officers == 0) {
    if (counts[FC_WHITE_PAWNS] != 1) return false;
    for (int square = 40; square < 64; ++square)
      if (position.m_Board[square] == WHITE_PAWN) return position.IsWhitePawnPromotionUnstoppable();
    return false;
  }
  if (officers == 1) return counts[FC_WHITE_QUEENS] == 1 && counts[FC_WHITE_PAWNS] == 0;
  TSquareSet controllers;
  const int extra = position.CollectBlackFiguresControllingBlackKingZone(controllers) > 4 ? 1 : 0;
  if (officers > 2 + extra || counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] < 2 || counts[FC_WHITE_QUEENS] != 1)
    return false;
  if (SquareDistance(position.m_WhiteKing.Square(), position.m_BlackKing.Square()) < 4) return false;
  int nearPawns = 0;
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == WHITE_PAWN && std::abs(FileOf(square) - position.m_BlackKing.m_File) <= 3)
      ++nearPawns;
  if (nearPawns > 1) return false;
  return freeBlack >= 5 * WhiteMaterial(counts) / 3;
}

// The empty squares beside the black king from which one step further out
// stays on the board: the king's ways toward the edge.
TSquareSet CollectOpenKingSteps(const TChessboard& position) {
  TSquareSet steps;
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  for (const auto& step : g_abKingSteps) {
    const int f = file + step[0], r = rank + step[1];
    if (IsOnBoardSquare(f, r) && position.m_Board[MakeSquare(f, r)] == EMPTY &&
        IsOnBoardSquare(f + step[0], r + step[1]))
      steps.AddUnique(TSquare(MakeSquare(f, r)));
  }
  return steps;
}

// Beyond the king's way, up to the edge of the board, no pawn stands
// between the king and the edge.
bool IsKingLineToEdgeFreeOfPawns(const TChessboard& position, TSquare way) {
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  const int df = FileOf(way) - file, dr = RankOf(way) - rank;
  int f = file, r = rank;
  while (IsOnBoardSquare(f + df, r + dr)) {
    f += df;
    r += dr;
  }
  return !position.IsPawnBetween(file, rank, f, r);
}

// A bishop that sees such a way of the king, with no pawn between, keeps it
// open: it is left free.
bool DoesBishopGuardKingWay(const TChessboard& position, int bishop, const TSquareSet& kingWays) {
  for (int i = 0; i < kingWays.m_nCount; ++i) {
    const TSquare edge = kingWays.m_aSquares[i];
    if (std::abs(FileOf(edge) - FileOf(bishop)) != std::abs(RankOf(edge) - RankOf(bishop))) continue;
    if (position.IsPawnBetween(FileOf(bishop), RankOf(bishop), FileOf(edge), RankOf(edge))) continue;
    if (IsKingLineToEdgeFreeOfPawns(position, edge)) return true;
  }
  return false;
}

void FillWatchByKinds(TKingBox& box) {
  const TSquareSet kingWays = CollectOpenKingSteps(box.position);
  for (const TFigureCode kind : {BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT})
    for (int square = 0; square < 64 && box.HasRoom(); ++square) {
      if (box.position.m_Board[square] != kind || box.IsInDLFUList(square) || box.IsPassedList(square)) continue;
      if (kind == BLACK_BISHOP && DoesBishopGuardKingWay(box.position, square, kingWays)) continue;
      box.Watch(square);
    }
}

}  // namespace

void TChessboard::ScreenBlackKingBox(const TSquare* pBlocked, uint8_t count) {
  TSearchData& data = *m_pSearchData;
  data.m_aKingBoxWatchSquares.Clear();
  data.m_bKingBoxWatchActive = 0;
  uint8_t flights = 0;
  {
    TLiftedFigure king(*this, m_BlackKing.Square());
    flights = CountBlackKingFlightSquares();
  }
  TKingBox box{*this, data, pBlocked, count, flights};
  const uint8_t* counts = m_aFigureCounts;
  const int freeBlack = FreeBlackMaterial(counts, data);
  const bool bLoneWhiteQueen = CountWhiteOfficers(*this) == 1 && counts[FC_WHITE_QUEENS] == 1;

  if (bLoneWhiteQueen && data.m_nMobileBlackOfficers == 1) WatchRooksBesideKing(box);
  const bool bLoneMobileMinor = CountBlackOfficers(*this) == 1 &&
                                counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS] == 1 &&
                                data.m_nMobileBlackOfficers == 1;
  if (bLoneWhiteQueen && bLoneMobileMinor && counts[FC_BLACK_PAWNS] >= counts[FC_WHITE_PAWNS] + 2 &&
      !HasWhitePawnPromotingWithinMoves())
    WatchStrayMinorFigure(box);
  if (data.m_aKingBoxWatchSquares.m_nCount > 0 && CanAnyBlackPawnMove()) data.m_bKingBoxWatchActive = 1;

  if (!DoesWhiteMaterialAllowWatch(*this, freeBlack)) return;
  if (!HasBlackPawnShelterNearKing()) return;
  if (2 * WhiteMaterial(counts) >= freeBlack && CountWhiteOfficers(*this) < 2) return;
  FillWatchByKinds(box);
}

bool TChessboard::HasBlackFigureMoveToDefendedSquare(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  const TFigureCode figure = m_Board[square];
  // With the figure lifted, another black figure defends the target and no
  // unpinned white pawn attacks it.
  auto isDefendedTarget = [&](int f, int r) {
    if (IsSquareAttackedByUnpinnedWhitePawn(f, r)) return false;
    TLiftedFigure lifted(*this, TSquare(square));
    return IsSquareAttackedByBlack(f, r);
  };
  auto alongLines = [&](const auto& steps) {
    for (const auto& step : steps)
      for (int f = file + step[0], r = rank + step[1]; IsOnBoardSquare(f, r); f += step[0], r += step[1]) {
        const TFigureCode code = m_Board[MakeSquare(f, r)];
        if (IsBlack(code)) break;
        if (isDefendedTarget(f, r)) return true;
        if (code != EMPTY) break;
      }
    return false;
  };
  switch (figure) {
    case BLACK_KNIGHT:
      for (const auto& jump : g_abKnightJumps) {
        const int f = file + jump[0], r = rank + jump[1];
        if (IsOnBoardSquare(f, r) && !IsBlack(m_Board[MakeSquare(f, r)]) && isDefendedTarget(f, r)) return true;
      }
      return false;
    case BLACK_BISHOP:
      return alongLines(g_abDiagonalSteps);
    case BLACK_ROOK:
      return alongLines(g_abOrthogonalSteps);
    case BLACK_QUEEN:
      return alongLines(g_abKingSteps);
    case BLACK_KING:
      for (const auto& step : g_abKingSteps) {
        const int f = file + step[0], r = rank + step[1];
        if (!IsOnBoardSquare(f, r) || IsBlack(m_Board[MakeSquare(f, r)])) continue;
        if (IsSquareAttackedByBlackExceptKing(f, r) && !IsSquareAttackedByWhiteByRays(f, r)) return true;
      }
      return false;
    default:
      return false;
  }
}

bool TChessboard::IsPawnBetween(int file1, int rank1, int file2, int rank2) const {
  const int df = (file2 > file1) - (file2 < file1), dr = (rank2 > rank1) - (rank2 < rank1);
  if (df == 0 && dr == 0) return false;
  for (int f = file1 + df, r = rank1 + dr; (f != file2 || r != rank2) && IsOnBoardSquare(f, r); f += df, r += dr)
    if (KindOf(m_Board[MakeSquare(f, r)]) == PAWN) return true;
  return false;
}

bool TChessboard::HasBlackPawnShelterNearKing() {
  const int king = m_BlackKing.Square();
  if (RankOf(king) >= 4) return false;
  for (int square = 0; square < 24; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    const int distance = SquareDistance(square, king);
    if (distance == 1) return true;
    if (distance == 2 && square < 16 &&
        (IsSquareAttackedByBlack(FileOf(square), RankOf(square)) || !IsSquareAttackedByWhite(FileOf(square), RankOf(square))))
      return true;
  }
  return false;
}
