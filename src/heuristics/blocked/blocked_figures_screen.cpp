// The blocked black figures: which black officers are shut in so firmly that
// SH_DONTLETFIGUREUNBLOCK may treat a white move letting one of them out as
// doubtful. A first scan classifies every officer as blocked or mobile; the
// listing scan then keeps the blocked ones that matter, and a second listing
// scan with other rules may complete the list when the first one kept too
// little. At the root the counts of the screen are left for the heuristic
// selection and the king-box screen runs on its result.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsBlackRookHemmedIn(const TChessboard& position, int file, int rank);

constexpr int kMaxListed = 8;
constexpr int kMaxBlockedOfficers = 16;

bool IsOnBoardSquare(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

bool IsBlackOfficer(TFigureCode code) {
  return IsBlack(code) && KindOf(code) != KING && KindOf(code) != PAWN;
}

// The bottom and top two ranks and the a- and h-files as the screen reads
// "the edge" for a bishop or a knight.
bool IsOnScreenEdge(int square) { return square <= 8 || square >= 55 || IsEdgeLine(FileOf(square)); }

bool IsCornerKing(const TChessboard& position) { return IsCornerSquare(position.m_BlackKing.Square()); }

// The figure stands beside the black king on the king's rank or file.
bool StandsBesideKingOnItsLine(const TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  return SquareDistance(square, king) == 1 && (FileOf(square) == FileOf(king) || RankOf(square) == RankOf(king));
}

int MaterialOf(const TChessboard& position, bool bWhite) {
  return CountMaterialPoints(position.m_aFigureCounts, bWhite ? WHITE : BLACK);
}

// The working state of one screen.
struct TBlockedScreen {
  uint8_t aBlocked[64] = {};
  uint8_t aCanEscape[64];
  uint8_t aRecorded[64] = {};
  TSquareSet queens;
  TSquareSet removable;
  int nMobileQueens = 0;
  int nMobileRooks = 0;
  int nMobileBishops = 0;
  int nMobileKnights = 0;
  int nEscapingRooks = 0;
  TSquare sqTrappableBishop = NO_SQUARE;
  TSquare* pList = nullptr;
  int nListed = 0;

  TBlockedScreen() { std::fill(std::begin(aCanEscape), std::end(aCanEscape), uint8_t(1)); }
  bool IsFull() const { return nListed >= kMaxListed; }
  void List(int square) {
    if (!IsFull()) pList[nListed++] = TSquare(square);
  }
  bool IsListed(int square) const { return std::find(pList, pList + nListed, TSquare(square)) != pList + nListed; }
  int MobileMinorFigures() const { return nMobileBishops + nMobileKnights; }
};

// The first classifying scan, by kind.

// The confinement walks with the black king as a wall: an officer is blocked
// when no neighbour it could step to lets it out.
constexpr TChessboard::TBoxedInOptions kShutIn{.kingCounts = true, .confinement = true};

bool IsQueenBlocked(TChessboard& position, TBlockedScreen& screen, int square) {
  TSquareSet guards;
  if (position.IsBlackQueenBoxedIn(FileOf(square), RankOf(square), screen.queens, guards, kShutIn)) return true;
  // A queen whose every move allows a mate in one, with hardly a square
  // around it, is as good as shut in.
  return !position.CanBlackFigureAvoidMateInOne(square) && position.CountFreeSquaresAroundBlackFigure(square) < 2;
}

bool IsRookBlocked(TChessboard& position, int square) {
  uint8_t counter = 1;
  TSquareSet guards;
  return position.IsBlackRookBoxedIn(FileOf(square), RankOf(square), counter, guards, kShutIn);
}

// A white pawn Black cannot win closes a diagonal as firmly as a black figure.
bool IsBishopBlockedByItsDiagonals(TChessboard& position, int square) {
  uint8_t counter = 1;
  TSquareSet guards;
  return position.IsBlackBishopBoxedIn(FileOf(square), RankOf(square), counter, guards, kShutIn);
}

// A mobile bishop on the edge three king steps from the white king: a white
// king step toward a square beside the bishop may catch it.
bool IsEdgeBishopTrappable(TChessboard& position, int square) {
  const int whiteKing = position.m_WhiteKing.Square();
  if (!IsOnScreenEdge(square) || SquareDistance(square, whiteKing) != 3) return false;
  const int file = FileOf(square), rank = RankOf(square);
  for (const auto& step : g_abKingSteps) {
    const int f = file + step[0], r = rank + step[1];
    if (!IsOnBoardSquare(f, r)) continue;
    const int near = MakeSquare(f, r);
    if (IsBlack(position.m_Board[near]) || SquareDistance(near, whiteKing) != 2) continue;
    if (!position.IsSquareAttackedByFigureAt(near, square)) continue;
    TSquareSet steps;
    GetCommonNeighbourSquares(near, whiteKing, steps);
    for (int i = 0; i < steps.m_nCount; ++i) {
      const TSquare kingStep = steps.m_aSquares[i];
      if (position.IsSquareAttackedByBlack(FileOf(kingStep), RankOf(kingStep))) continue;
      // The step catches the bishop when, the king standing there, no
      // diagonal lets the bishop out any more.
      uint8_t counter = 1;
      TSquareSet guards;
      const TMove step{TSquare(whiteKing), kingStep, 0, 0};
      if (position.IsBlackBishopBoxedInAfterMove(step, file, rank, counter, guards)) return true;
    }
  }
  return false;
}

// A bishop beside its king in the corner, on the king's line, whose one
// target square is beside the king: it only shuffles and counts as blocked.
bool IsCornerBishopShuffling(TChessboard& position, int square) {
  if (!IsCornerKing(position) || !StandsBesideKingOnItsLine(position, square)) return false;
  const TSquareList64 targets = position.ListBlackFigureTargetSquares(square);
  return targets.m_nCount == 1 && SquareDistance(targets.m_aSquares[0], position.m_BlackKing.Square()) == 1;
}

bool IsKnightBlocked(TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  bool bCanJump = false;
  for (const auto& jump : g_abKnightJumps) {
    const int f = file + jump[0], r = rank + jump[1];
    if (IsOnBoardSquare(f, r) && !IsBlack(position.m_Board[MakeSquare(f, r)])) bCanJump = true;
  }
  if (!bCanJump) return true;
  // Black's only officer on the edge, with no black pawn near promotion to
  // bring help: trapped now or after a white move.
  if (CountBlackOfficers(position) != 1 || !IsOnScreenEdge(square)) return false;
  for (int s = 0; s < 16; ++s)
    if (position.m_Board[s] == BLACK_PAWN) return false;
  if (position.IsBlackKnightTrapped(file, rank)) return true;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  for (int i = 0; i < count; ++i) {
    if (moves[i].m_To == square) continue;
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(moves[i]) == MM_NOTMADE) continue;
    if (child.IsBlackKnightTrapped(file, rank)) return true;
  }
  return false;
}

void ClassifyBlackOfficer(TChessboard& position, TBlockedScreen& screen, int square) {
  switch (position.m_Board[square]) {
    case BLACK_QUEEN:
      if (IsQueenBlocked(position, screen, square)) screen.aBlocked[square] = 1;
      else ++screen.nMobileQueens;
      return;
    case BLACK_ROOK: {
      if (IsRookBlocked(position, square)) {
        screen.aBlocked[square] = 1;
        return;
      }
      const bool bOnKeyLine = position.IsBlackFigureOnKeyFigureLine(FileOf(square), RankOf(square));
      if (bOnKeyLine) return;
      ++screen.nMobileRooks;
      if (IsBlackRookHemmedIn(position, FileOf(square), RankOf(square))) return;
      screen.aCanEscape[square] = position.CanBlackFigureAvoidMateInOne(square);
      if (screen.aCanEscape[square]) ++screen.nEscapingRooks;
      return;
    }
    case BLACK_BISHOP:
      if (IsBishopBlockedByItsDiagonals(position, square)) {
        screen.aBlocked[square] = 1;
        return;
      }
      if (IsEdgeBishopTrappable(position, square)) {
        screen.aBlocked[square] = 1;
        if (screen.sqTrappableBishop == NO_SQUARE) screen.sqTrappableBishop = TSquare(square);
        return;
      }
      if (IsCornerBishopShuffling(position, square)) {
        screen.aBlocked[square] = 1;
        return;
      }
      if (!position.IsBlackFigureOnKeyFigureLine(FileOf(square), RankOf(square))) ++screen.nMobileBishops;
      return;
    case BLACK_KNIGHT:
      if (IsKnightBlocked(position, square)) screen.aBlocked[square] = 1;
      else if (!position.IsBlackFigureOnKeyFigureLine(FileOf(square), RankOf(square))) ++screen.nMobileKnights;
      return;
    default:
      return;
  }
}

// The listing scans.

enum class TListingScan { First, Second };

bool AreAllTargetsBesideKing(TChessboard& position, int square) {
  const TSquareList64 targets = position.ListBlackFigureTargetSquares(square);
  for (int i = 0; i < targets.m_nCount; ++i)
    if (SquareDistance(targets.m_aSquares[i], position.m_BlackKing.Square()) != 1) return false;
  return true;
}

bool ShouldListMinorFigure(TChessboard& position, TBlockedScreen& screen, int square, TListingScan scan) {
  const int file = FileOf(square), rank = RankOf(square);
  if (scan == TListingScan::Second) {
    return screen.nMobileQueens == 0 &&
           position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank) &&
           MaterialOf(position, false) >= MaterialOf(position, true);
  }
  const bool bStrongMobileFigures = screen.nMobileQueens > 0 || screen.nEscapingRooks > 0;
  const bool bUnguardedAmongMobile =
      !position.IsGuardedByBlockedNeighbour(file, rank, screen.aBlocked) && screen.MobileMinorFigures() >= 3;
  if (!bStrongMobileFigures && !bUnguardedAmongMobile) return true;
  if (IsCornerKing(position) && StandsBesideKingOnItsLine(position, square) && AreAllTargetsBesideKing(position, square))
    return true;
  if (!position.IsGuardedByBlockedFigureOfValue(square, screen.aBlocked)) return false;
  const uint8_t* counts = position.m_aFigureCounts;
  if (counts[FC_BLACK_ROOKS] || counts[FC_BLACK_QUEENS]) screen.removable.AddUnique(TSquare(square));
  return true;
}

bool ShouldListRook(TChessboard& position, TBlockedScreen& screen, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  if (screen.nMobileQueens > 0) return position.IsGuardedByBlockedNeighbour(file, rank, screen.aBlocked);
  if (screen.nEscapingRooks > 0) {
    const int king = position.m_BlackKing.Square();
    const bool bStraightToFinal =
        screen.MobileMinorFigures() == 0 &&
        (position.BlackKingEdgeDistance() != 0 || SquareDistance(square, king) != 1 ||
         position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank));
    if (!bStraightToFinal) {
      if (!position.IsGuardedByBlockedFigureOfValue(square, screen.aBlocked)) return false;
      position.m_pSearchData->m_aGuardedBlackRooks.AddUnique(TSquare(square));
    }
  }
  if (screen.aBlocked[square]) return true;
  // A mobile rook that cannot get away from a mate in one, while Black is far
  // ahead in material, is as good as shut in.
  return !screen.aCanEscape[square] && 2 * MaterialOf(position, false) > 3 * MaterialOf(position, true);
}

void RunListingScan(TChessboard& position, TBlockedScreen& screen, TListingScan scan) {
  TSearchData& data = *position.m_pSearchData;
  for (int square = 0; square < 64 && !screen.IsFull(); ++square) {
    const TFigureCode code = position.m_Board[square];
    if (!IsBlackOfficer(code)) continue;
    const bool bRook = code == BLACK_ROOK;
    if (!screen.aBlocked[square] && !bRook) continue;
    if (screen.aBlocked[square] && !screen.aRecorded[square]) {
      // The second listing scan meets the same figures again: each is
      // counted once.
      screen.aRecorded[square] = 1;
      if (data.m_nBlockedBlackOfficers < kMaxBlockedOfficers)
        data.m_aBlockedBlackOfficers[data.m_nBlockedBlackOfficers] = TSquare(square);
      if (data.m_nBlockedBlackOfficers < 255) ++data.m_nBlockedBlackOfficers;
    }
    if (screen.IsListed(square)) continue;
    bool bList = false;
    switch (code) {
      case BLACK_QUEEN:
        bList = true;
        break;
      case BLACK_ROOK:
        bList = ShouldListRook(position, screen, square);
        break;
      default:
        bList = ShouldListMinorFigure(position, screen, square, scan);
        break;
    }
    if (bList) screen.List(square);
  }
}

// Blocked bishops and knights kept only for a blocked guard of their value
// go again when no rook or queen stands in the list to need them.
void DropRemovableSquares(const TChessboard& position, TBlockedScreen& screen) {
  if (screen.removable.m_nCount == 0) return;
  for (int i = 0; i < screen.nListed; ++i) {
    const uint8_t kind = KindOf(position.m_Board[screen.pList[i]]);
    if (kind == ROOK || kind == QUEEN) return;
  }
  const auto end = std::remove_if(screen.pList, screen.pList + screen.nListed,
                                  [&](TSquare square) { return screen.removable.Contains(square); });
  screen.nListed = int(end - screen.pList);
}

void StoreRootCounts(TChessboard& position, const TBlockedScreen& screen, int nBlockedSeen) {
  TSearchData& data = *position.m_pSearchData;
  const uint8_t* counts = position.m_aFigureCounts;
  data.m_nBlockedBlackQueens = uint8_t(counts[FC_BLACK_QUEENS] - screen.nMobileQueens);
  data.m_nBlockedBlackRooks = uint8_t(counts[FC_BLACK_ROOKS] - screen.nMobileRooks);
  data.m_nBlockedBlackBishops = uint8_t(counts[FC_BLACK_BISHOPS] - screen.nMobileBishops);
  data.m_nBlockedBlackKnights = uint8_t(counts[FC_BLACK_KNIGHTS] - screen.nMobileKnights);
  data.m_nMobileBlackOfficers = int8_t(CountBlackOfficers(position) - nBlockedSeen);
  data.m_nStuckWhiteOfficers = TChessboard::CountImmobileWhiteOfficers(position);
}

// The extension of a short list of figures beside the black king: after
// White's move that opens Black's replies, the one officer that gives Black's
// single good answer stays free; every other black officer joins the list.
void ExtendBesideKingList(TChessboard& position, TBlockedScreen& screen) {
  if (screen.nListed == 0 || screen.IsFull() || !(position.m_nMoves & 1)) return;
  const int king = position.m_BlackKing.Square();
  for (int i = 0; i < screen.nListed; ++i)
    if (SquareDistance(screen.pList[i], king) != 1) return;
  TMove opening{};
  if (!position.FindWhiteMoveOpeningBlackReplies(opening)) return;
  TChessboard& child = CopyToChildSlot(position);
  if (child.MakeWhiteMove(opening) != MM_MADE) return;
  TMove reply{};
  const TSingleGoodReply answer = child.m_BlackKingChecker != CHECKER_NONE
                                      ? child.FindSingleBlackGoodReply(reply)
                                      : child.FindSingleBlackGoodReplyStrict(reply);
  const bool bSpared = answer == SINGLE_GOOD_REPLY_FOUND && reply.m_From != child.m_BlackKing.Square();
  for (int square = 0; square < 64 && !screen.IsFull(); ++square)
    if (IsBlackOfficer(position.m_Board[square]) && !(bSpared && square == reply.m_From) && !screen.IsListed(square))
      screen.List(square);
}

// The two white and black moves only undo the two before them.
bool UndoesPreviousPair(const TMove& white, const TMove& black, const TMove* pPrevious) {
  return pPrevious && white.m_From == pPrevious[0].m_To && white.m_To == pPrevious[0].m_From &&
         black.m_From == pPrevious[1].m_To && black.m_To == pPrevious[1].m_From;
}

// Black's legal replies in the position, counted up to two; the first one.
int CountBlackRepliesUpToTwo(TChessboard& position, TMove& first) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  int legal = 0;
  for (uint8_t i = 0; i < count && legal < 2; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    TMove reply = replies[i];
    if (child.MakeBlackMove(reply, false) == MM_NOTMADE) continue;
    if (legal++ == 0) first = replies[i];
  }
  return legal;
}

// pPrevious: the white move and black reply that led here, or null.
bool FindOpeningMove(TChessboard& position, TMove& found, const TMove* pPrevious) {
  if (position.m_nMoves <= 1) return false;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    TMove move = moves[i];
    if (child.MakeWhiteMove(move) != MM_MADE) continue;
    TMove single{};
    const int replies = CountBlackRepliesUpToTwo(child, single);
    const bool bInCheck = child.m_BlackKingChecker != CHECKER_NONE;
    if (replies > 1 || (replies == 1 && bInCheck && single.m_From != child.m_BlackKing.Square())) {
      found = moves[i];
      return true;
    }
    if (replies != 1 || bInCheck || UndoesPreviousPair(moves[i], single, pPrevious)) continue;
    // A forced reply: what White can open after it.
    TChessboard& next = CopyToChildSlot(child);
    TMove forced = single;
    if (next.MakeBlackMove(forced, false) == MM_NOTMADE) continue;
    const TMove pair[2] = {moves[i], single};
    TMove deeper{};
    if (FindOpeningMove(next, deeper, pair)) {
      found = moves[i];
      return true;
    }
  }
  return false;
}

bool AreAllListedOfficers(const TChessboard& position, const TSquare* list, int count) {
  for (int i = 0; i < count; ++i)
    if (!IsBlackOfficer(position.m_Board[list[i]])) return false;
  return true;
}

// What the screen writes into the search data below the root, saved across
// a screen of the position after a black move.
struct TBlockedFigureLists {
  TSquare aBlockedOfficers[kMaxBlockedOfficers];
  uint8_t nBlockedOfficers;
  TSquareSet guardedRooks;
  uint8_t bFromSecondScan;
  TSquare sqTrappableBishop;

  static TBlockedFigureLists Of(const TSearchData& data) {
    TBlockedFigureLists lists{};
    std::copy_n(data.m_aBlockedBlackOfficers, kMaxBlockedOfficers, lists.aBlockedOfficers);
    lists.nBlockedOfficers = data.m_nBlockedBlackOfficers;
    lists.guardedRooks = data.m_aGuardedBlackRooks;
    lists.bFromSecondScan = data.m_bDLFUFromSecondScan;
    lists.sqTrappableBishop = data.m_sqTrappableBishop;
    return lists;
  }
  void RestoreTo(TSearchData& data) const {
    std::copy_n(aBlockedOfficers, kMaxBlockedOfficers, data.m_aBlockedBlackOfficers);
    data.m_nBlockedBlackOfficers = nBlockedOfficers;
    data.m_aGuardedBlackRooks = guardedRooks;
    data.m_bDLFUFromSecondScan = bFromSecondScan;
    data.m_sqTrappableBishop = sqTrappableBishop;
  }
};

}  // namespace

uint8_t TChessboard::FindBlockedBlackFigures(TSquare* pList, bool bExtend) {
  TSearchData& data = *m_pSearchData;
  const bool bRoot = m_nRootMoves == m_nMoves;
  if (bRoot) data.m_bDLFUAtRoot = 1;
  std::fill(pList, pList + kMaxListed, TSquare(0));
  data.m_nBlockedBlackOfficers = 0;
  data.m_aGuardedBlackRooks.Clear();
  data.m_bDLFUFromSecondScan = 0;
  TBlockedScreen screen;
  screen.pList = pList;

  for (int square = 0; square < 64; ++square)
    if (IsBlackOfficer(m_Board[square])) ClassifyBlackOfficer(*this, screen, square);

  RunListingScan(*this, screen, TListingScan::First);
  const int nListedFirst = screen.nListed;
  if (data.m_nBlockedBlackOfficers > 0 && screen.removable.m_nCount >= nListedFirst && !screen.IsFull()) {
    RunListingScan(*this, screen, TListingScan::Second);
    if (screen.nListed > 0) data.m_bDLFUFromSecondScan = 1;
  }
  const int nBlockedSeen = data.m_nBlockedBlackOfficers;
  if (data.m_nBlockedBlackOfficers > kMaxBlockedOfficers) data.m_nBlockedBlackOfficers = kMaxBlockedOfficers;

  if (bExtend) ExtendBesideKingList(*this, screen);
  DropRemovableSquares(*this, screen);
  uint8_t count = uint8_t(screen.nListed);
  if (bRoot) {
    StoreRootCounts(*this, screen, nBlockedSeen);
    ScreenBlackKingBox(pList, count);
  }
  if (count > 5 && count == CountBlackOfficers(*this) && CountWhiteOfficers(*this) > 3 &&
      AreAllListedOfficers(*this, pList, count) &&
      !CanBlackOfficerMove())
    ReduceBlockedKnightList(pList, count);
  if (screen.sqTrappableBishop != NO_SQUARE && std::find(pList, pList + count, screen.sqTrappableBishop) != pList + count)
    data.m_sqTrappableBishop = screen.sqTrappableBishop;
  return count;
}

uint8_t TChessboard::FindBlockedBlackFiguresAfterBlackMove(const TMove& move) {
  TChessboard& child = CopyToChildSlot(*this);
  TMove played = move;
  const uint8_t made = child.MakeBlackMove(played, false);
  if (made == MM_NOTMADE || made == MM_DEFENDS) return 0;
  // The screen writes the blocked-officer lists of the search data; the
  // caller's list stays as it was.
  TSearchData& data = *m_pSearchData;
  const TBlockedFigureLists saved = TBlockedFigureLists::Of(data);
  TSquare list[kMaxListed];
  const uint8_t count = child.FindBlockedBlackFigures(list);
  saved.RestoreTo(data);
  return count;
}

bool TChessboard::FindWhiteMoveOpeningBlackReplies(TMove& found) { return FindOpeningMove(*this, found, nullptr); }

// Every black officer is frozen and White has many officers: keeping all of
// them listed would doubt nearly every white move. A knight that, once let
// out, cannot reach the black king's neighbourhood with its first jump does
// not matter to the mate, so it leaves the list.
void TChessboard::ReduceBlockedKnightList(TSquare* pList, uint8_t& count) {
  const int king = m_BlackKing.Square();
  const auto isFarKnight = [&](TSquare square) {
    if (m_Board[square] != BLACK_KNIGHT) return false;
    for (const auto& jump : g_abKnightJumps) {
      const int f = FileOf(square) + jump[0], r = RankOf(square) + jump[1];
      if (IsOnBoardSquare(f, r) && SquareDistance(MakeSquare(f, r), king) <= 1) return false;
    }
    return true;
  };
  count = uint8_t(std::remove_if(pList, pList + count, isFarKnight) - pList);
}

// The supporting tests of the screen.

bool TChessboard::IsGuardedByBlockedNeighbour(int file, int rank, const uint8_t* pBlocked) const {
  for (const auto& step : g_abKingSteps) {
    const int f = file + step[0], r = rank + step[1];
    if (!IsOnBoardSquare(f, r) || !pBlocked[MakeSquare(f, r)]) continue;
    const uint8_t kind = KindOf(m_Board[MakeSquare(f, r)]);
    const bool bDiagonal = step[0] != 0 && step[1] != 0;
    if (kind == QUEEN || kind == (bDiagonal ? BISHOP : ROOK)) return true;
  }
  for (const auto& jump : g_abKnightJumps) {
    const int f = file + jump[0], r = rank + jump[1];
    if (IsOnBoardSquare(f, r) && pBlocked[MakeSquare(f, r)] && m_Board[MakeSquare(f, r)] == BLACK_KNIGHT) return true;
  }
  return false;
}

bool TChessboard::IsBlackFigureOnKeyFigureLine(int file, int rank) const {
  if (!(m_SpecialHeuristics & SH_KEYWHITEFIGURE)) return false;
  const TSearchData& data = *m_pSearchData;
  const int square = MakeSquare(file, rank);
  if (!IsSquareBetween(square, data.m_sqKeyWhiteFigure, m_BlackKing.Square())) return false;
  switch (KindOf(m_Board[square])) {
    case KNIGHT:
      return true;
    case BISHOP:  // cannot move along a rank or file
      return data.m_bKeyWhiteFigureIsRook != 0;
    case ROOK:  // cannot move along a diagonal
      return data.m_bKeyWhiteFigureIsRook == 0;
    default:
      return false;
  }
}

namespace {

// No white figure beside the black rook along its lines, and at most one
// empty neighbour there, closed right behind it by a black figure or the edge.
bool IsBlackRookHemmedIn(const TChessboard& position, int file, int rank) {
  int open = 0;
  for (const auto& step : g_abOrthogonalSteps) {
    const int f = file + step[0], r = rank + step[1];
    if (!IsOnBoardSquare(f, r)) continue;
    const TFigureCode code = position.m_Board[MakeSquare(f, r)];
    if (IsWhite(code)) return false;
    if (code != EMPTY) continue;
    // The one empty neighbour must be closed right behind it.
    const int fb = f + step[0], rb = r + step[1];
    if (++open > 1 || (IsOnBoardSquare(fb, rb) && !IsBlack(position.m_Board[MakeSquare(fb, rb)]))) return false;
  }
  return true;
}

}  // namespace

TSquareList64 TChessboard::ListBlackFigureTargetSquares(int square) {
  if (m_nMoves & 1) {
    if (m_WhiteKingChecker == CHECKER_NONE) return PlayWhitePassOnNextPly().ListBlackFigureTargetSquares(square);
    TMove evasions[SIDE_MOVE_LIST_SIZE];
    const uint8_t count = GenerateWhiteCheckEvasions(evasions);
    for (int i = 0; i < count; ++i) {
      TChessboard& child = CopyToChildSlot(*this);
      if (child.MakeWhiteMove(evasions[i]) != MM_NOTMADE) return child.ListBlackFigureTargetSquares(square);
    }
    return {};
  }
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = GenerateBlackFigureMoves(square, moves);
  count = FilterLegalBlackMoves(moves, count);
  TSquareList64 targets;
  for (int i = 0; i < count; ++i) targets.AddUnique(moves[i].m_To);
  return targets;
}

uint8_t TChessboard::CountFreeSquaresAroundBlackFigure(int square) const {
  const int file = FileOf(square), rank = RankOf(square);
  uint8_t free = 0;
  for (const auto& step : g_abKingSteps) {
    const int f = file + step[0], r = rank + step[1];
    if (!IsOnBoardSquare(f, r) || IsBlack(m_Board[MakeSquare(f, r)])) continue;
    uint8_t singleGuard = 0;
    TSquareSet guards;
    if (IsSquareSafeForBlackFigure(f, r, file, rank, singleGuard, guards)) ++free;
  }
  return free;
}

bool TChessboard::IsBlackKnightTrapped(int file, int rank) const {
  for (const auto& jump : g_abKnightJumps) {
    const int f = file + jump[0], r = rank + jump[1];
    if (!IsOnBoardSquare(f, r) || IsBlack(m_Board[MakeSquare(f, r)])) continue;
    uint8_t singleGuard = 0;
    TSquareSet guards;
    if (IsSquareSafeForBlackFigure(f, r, file, rank, singleGuard, guards)) return false;
  }
  return true;
}

bool TChessboard::IsGuardedByBlockedFigureOfValue(int square, const uint8_t* pBlocked) const {
  const uint8_t value = FigureValue(m_Board[square]);
  for (int guard = 0; guard < 64; ++guard) {
    if (guard == square || !pBlocked[guard] || FigureValue(m_Board[guard]) < value) continue;
    if (IsSquareAttackedByFigureAt(square, guard)) return true;
  }
  return false;
}
