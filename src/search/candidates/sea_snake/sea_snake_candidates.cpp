// SH_SEASNAKE: White's candidate moves at a white-to-move node. The plan is
// a dual zugzwang: one black figure swings between its two pendulum squares,
// the rest of Black is frozen, and the white king walks to the approach
// square to lose a tempo there. While that holds White needs only the king's
// steps and a few pawn moves and captures; the special rules here catch the
// moments when it stops holding (the pendulum escapes, Black promotes, a
// black figure leaves a return square, a pawn is threatened) and answer
// them with the few moves that matter, a proved mate, or by giving the
// heuristic up for the subtree. What none of them decides, the king walk
// decides (sea_snake_king_walk.cpp).
//
// Capacity: the caller's list has room for CANDIDATE_LIST_SIZE moves and
// every append is checked against it.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/candidates/sea_snake/sea_snake_candidates.h"
#include "search/screening/board_pattern_cache.h"

using namespace sea_snake;

namespace {

constexpr int FIFTH_RANK = 4;
constexpr uint8_t ATTACKER_ROOM = 40;

constexpr TSeaSnakeCandidates MATE_PROVED{0, true};
constexpr TSeaSnakeCandidates NO_CANDIDATES{0, false};


TSeaSnakeCandidates AllWhiteMoves(TChessboard& node, TMove* moves) {
  return {node.GenerateWhiteMovesOrEvasions(moves), false};
}

TSeaSnakeCandidates CapturesOn(TChessboard& node, int square, TMove* moves) {
  return {node.GenerateWhiteCapturesOfBlackFigure(square, moves), false};
}

// A sub-search proved the mate and stored its mating move: the move goes to
// the first entry, or after the moves already listed, and the node answers
// mate (the white node does not read the list then).
TSeaSnakeCandidates MateWithRecordedMove(TChessboard& node, TMove* moves) {
  moves[0] = node.m_pSearchData->m_LastMatingMove;
  moves[0].m_Priority = 0;
  return {1, true};
}
TSeaSnakeCandidates MateWithRecordedMove(TChessboard& node, TSeaSnakeMoveList& list) {
  TMove mate = node.m_pSearchData->m_LastMatingMove;
  mate.m_Priority = 0;
  list.Append(mate);
  return {1, true};
}

bool IsEmptyBetween(const TChessboard& node, int from, int to) {
  if (!ShareLine(from, to)) return true;  // a knight's move: nothing between to block it
  return (Between(from, to) & node.m_bbOccupied) == 0;
}

// The depth rule: the last White moves of the line are searched in full.
bool IsWithinFullDepth(const TChessboard& node) {
  const TSeaSnakeRecord& record = node.m_pSearchData->m_SeaSnakeRecord;
  const int extraDepth = int8_t(node.m_pSearchData->m_nSeaSnakeExtraDepth);
  return node.m_nMoves <= 2 * (record.m_nOnlyAfterMoves + extraDepth) + 5;
}

// Black's capture by a pawn freed the white pawn below its from-square.
void RecordFreedPawn(TChessboard& node) {
  if (!(node.m_wFlags & F_CANDIDATE_CAPTURE_RECORDED) || !node.m_pParent) return;
  const TMove& last = node.m_LastMove;
  if (node.m_Board[last.m_To] != BLACK_PAWN || FileOf(last.m_From) == FileOf(last.m_To)) return;
  const int below = last.m_From - 8;
  if (below >= 0 && node.m_Board[below] == WHITE_PAWN)
    node.m_pSearchData->m_aRecordedSquares.AddUnique(TSquare(below));
}

// The pendulum figure left its two squares with Black's last move.
bool HasPendulumEscaped(const TChessboard& node, const TSeaSnakeRecord& record) {
  if (!node.m_pParent || node.m_LastMove.IsPass()) return false;
  const int from = node.m_LastMove.m_From, to = node.m_LastMove.m_To;
  if (node.m_Board[to] != record.m_nPendulumFigure) return false;
  const int square2 = record.m_nPendulumSquare, square1 = record.m_nPendulumOtherSquare;
  if ((square2 < 64 && from == square2) || from == square1) return true;
  if (square1 >= 64 || SquareDistance(from, square1) != 1 || SquareDistance(to, square1) != 1) return false;
  const int middle = (from + to) / 2;
  return middle == square2 || middle == square1;
}

}  // namespace

// Steps of the first stage. Each returns the node's answer, or nothing when
// the stage goes on.

namespace {

using TStep = std::optional<TSeaSnakeCandidates>;

TStep AnswerPendulumEscape(TChessboard& node, TMove* moves) {
  TSearchData& data = *node.m_pSearchData;
  const TSeaSnakeRecord& record = data.m_SeaSnakeRecord;
  if (node.HasBlackFigureMoveAvoidingQuickMate() <= 0) return std::nullopt;
  if (node.HasWhiteMateInOneByFigureMoves()) return MateWithRecordedMove(node, moves);
  if (record.m_bEscapeQuickerMate) {
    const TSpecialHeuristics word =
        (node.m_SpecialHeuristics & ~(SH_SEASNAKE | SH_KEEPKINGONTHEEDGE)) | SH_ASSERTBLACKKINGSURROUNDED;
    THeuristicsScope scope(node, word);
    if (node.LookForQuickerMate()) return TSeaSnakeCandidates{1, true};
  }
  if (const uint8_t kept = node.FilterWhiteMovesByPendulumReplies(moves)) return TSeaSnakeCandidates{kept, false};
  DropSeaSnakeForGood(node);
  return CapturesOn(node, node.m_LastMove.m_To, moves);
}

// A pawn may promote on a pendulum square the pendulum figure has left.
TStep OfferPromotionOnPendulumSquare(TChessboard& node, int pendulum, TSeaSnakeMoveList& list) {
  const TSeaSnakeRecord& record = node.m_pSearchData->m_SeaSnakeRecord;
  const TSquare squares[] = {record.m_nPendulumSquare, record.m_nPendulumOtherSquare};
  const auto onEighth = [](int square) { return square < 64 && RankOf(square) == EIGHTH_RANK; };
  if (!onEighth(squares[0]) && !onEighth(squares[1])) return std::nullopt;
  if (node.m_WhiteKingChecker != CHECKER_NONE) return std::nullopt;
  for (const TSquare square : squares)
    if (square < 64 && node.m_Board[square] == record.m_nPendulumFigure) return std::nullopt;
  bool bPromotes = false;
  for (const TSquare square : squares) {
    if (!onEighth(square) || node.m_Board[square] != EMPTY || node.m_Board[square - 8] != WHITE_PAWN) continue;
    if (node.IsSquareAttackedByBlack(FileOf(square), RankOf(square))) continue;
    list.Append(TMove{TSquare(square - 8), square, QUEEN, 0});
    DropSeaSnakeForGood(node);
    bPromotes = true;
  }
  if (!bPromotes) return std::nullopt;
  // After a black promotion the later rules answer it, from a fresh list.
  if (node.m_pParent && IsPromotion(node.m_LastMove)) {
    list.Clear();
    return std::nullopt;
  }
  if (pendulum != NO_SQUARE) list.AppendGenerated([&](TMove* staged) {
    return node.GenerateLegalWhiteMovesToSquare(pendulum, staged);
  });
  DropSeaSnakeForGood(node);
  if (node.FindMateByIterativeDeepeningUpTo13Plies()) return MATE_PROVED;
  return TSeaSnakeCandidates{list.Count(), false};
}

// The black king stepped between two advanced white pawns: the node analysis
// judges every move without the sea-snake rules.
TStep AnswerKingBetweenPawns(TChessboard& node, TMove* moves) {
  if (!node.m_pParent || node.m_Board[node.m_LastMove.m_To] != BLACK_KING) return std::nullopt;
  if (!node.m_pSearchData->m_SeaSnakeRecord.m_bKingBetweenPawns || !node.IsBlackKingBetweenTwoAdvancedWhitePawns())
    return std::nullopt;
  DropSeaSnakeForGood(node);
  const uint8_t count = node.GenerateWhiteMovesOrEvasions(moves);
  return TSeaSnakeCandidates{node.ScoreAndFilterAttackerMoves(count, moves), false};
}

TStep AnswerBlackPromotion(TChessboard& node, TMove* moves) {
  if (!node.m_pParent || !IsPromotion(node.m_LastMove)) return std::nullopt;
  if (node.FindWhiteMateAfterBlackPromotion()) return MateWithRecordedMove(node, moves);
  const int promoted = node.m_LastMove.m_To;
  const int king = node.m_WhiteKing.Square();
  if (SquareDistance(promoted, king) == 1 && !node.IsSquareAttackedByBlack(FileOf(promoted), RankOf(promoted))) {
    moves[0] = TMove{TSquare(king), TSquare(promoted), 0, 0};
    return TSeaSnakeCandidates{1, false};
  }
  if (node.m_pSearchData->m_SeaSnakeRecord.m_nOnlyAfterMoves == 0) return NO_CANDIDATES;
  return CapturesOn(node, promoted, moves);
}

}  // namespace

// Return squares: a black figure left one of them, and White answers by the
// captures on its arrival square. A capture that may let Black's defence
// come alive records the square for the walk further down the line.

namespace {

bool IsBoundBlackSquare(const TChessboard& node, int square) {
  return node.m_pSearchData->m_TiedBlackFigures.Contains(TSquare(square));
}

// Walking up the arrival square's file from the rank above it: a free black
// attacker, or a black figure on the file, stops the walk; true when it
// passes the eighth rank.
bool HasFreeWayAboveArrival(const TChessboard& node, int arrival) {
  for (int square = arrival + 8; square < 64; square += 8) {
    if (IsBlack(node.m_Board[square])) return false;
    const int file = FileOf(square), rank = RankOf(square);
    uint8_t attackers[ATTACKER_ROOM];
    const uint8_t count = node.IsSquareAttackedByWhite(file, rank)
                              ? node.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers)
                              : node.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers);
    for (int i = 0; i < count; ++i)
      if (!IsBoundBlackSquare(node, attackers[i]) && attackers[i] != arrival) return false;
  }
  return true;
}

// Beside the stopped walk, a black figure on a return square or an immobile
// black knight or rook diagonally above the arrival square makes the capture
// worth watching.
bool IsStoppedWalkWatched(const TChessboard& node, int arrival) {
  const int file = FileOf(arrival), rank = RankOf(arrival);
  if (rank == EIGHTH_RANK) return false;
  const TSquareSet& returns = node.m_pSearchData->m_aReturnSquares;
  for (const int step : {-1, +1}) {
    if (!IsOnBoard(file + step, rank + 1)) continue;
    const int above = MakeSquare(file + step, rank + 1);
    const TFigureCode figure = node.m_Board[above];
    if (returns.Contains(TSquare(above)) && IsBlack(figure)) return true;
    if (figure == BLACK_KNIGHT && !node.CanBlackKnightMove(file + step, rank + 1)) return true;
    if (figure == BLACK_ROOK && !node.CanBlackFigureStepOrthogonally(file + step, rank + 1)) return true;
  }
  return false;
}

// The rank from which a white pawn below the black pawn on `pawn` would
// answer its capture on the arrival square, -1 when none stands ready.
int WhitePawnReferenceRank(const TChessboard& node, int pawn) {
  const int rank = RankOf(pawn);
  if (rank >= 1 && node.m_Board[pawn - 8] == WHITE_PAWN) return rank - 1;
  if (rank >= 3 && node.m_Board[pawn - 8] == EMPTY && node.m_Board[pawn - 16] == WHITE_PAWN) return rank - 2;
  return -1;
}

// The defenders of the arrival square: true when none of them makes the
// capture harmless (then the square is recorded).
bool DoDefendersLetCaptureRecord(TChessboard& node, int arrival) {
  uint8_t attackers[ATTACKER_ROOM];
  const uint8_t count =
      node.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(arrival), RankOf(arrival), attackers);
  for (int i = 0; i < count; ++i) {
    const int square = attackers[i];
    if (IsBoundBlackSquare(node, square)) continue;
    if (node.m_Board[square] != BLACK_PAWN) return false;
    const int reference = WhitePawnReferenceRank(node, square);
    if (reference < 0 || node.IsPawnPathBlockedByBlack(FileOf(square), reference, arrival)) return false;
  }
  return true;
}

// Whether the capture asks for the arrival square to be recorded.
bool DoesCaptureRecord(TChessboard& node, const TMove& capture) {
  const TFigureCode figure = node.m_Board[capture.m_From];
  if (figure == WHITE_KING) return false;
  if (figure != WHITE_PAWN || IsPromotion(capture)) return true;
  const int arrival = capture.m_To;
  if (!HasFreeWayAboveArrival(node, arrival) && !IsStoppedWalkWatched(node, arrival)) return false;
  return DoDefendersLetCaptureRecord(node, arrival);
}

TStep AnswerMoveFromReturnSquare(TChessboard& node, TMove* moves) {
  TSearchData& data = *node.m_pSearchData;
  const int arrival = node.m_LastMove.m_To;
  const uint8_t count = node.GenerateWhiteCapturesOfBlackFigure(arrival, moves);
  if (count == 0) {
    DropSeaSnakeForGood(node);
    return AllWhiteMoves(node, moves);
  }
  const bool bRecord = std::any_of(moves, moves + count, [&](const TMove& move) { return DoesCaptureRecord(node, move); });
  if (bRecord) {
    if (!(node.m_wFlags & F_CANDIDATE_CAPTURE_RECORDED)) data.m_aRecordedSquares.Clear();
    node.m_wFlags |= F_CANDIDATE_CAPTURE_RECORDED;
    data.m_aRecordedSquares.AddUnique(TSquare(arrival));
  }
  return TSeaSnakeCandidates{count, false};
}

}  // namespace

// The pawn stage: the tracked white pawns' captures and pushes, the
// pendulum captures, and the pawn moves set aside for the king walk.

namespace {

TSquareSet CollectTrackedPawns(TChessboard& node) {
  TSquareSet pawns;
  const TSquareSet& roots = node.m_pSearchData->m_aTrackedPawnRoots;
  for (int i = 0; i < roots.m_nCount; ++i) {
    const TSquare root = roots.m_aSquares[i];
    const TSquare square = node.m_Board[root] == WHITE_PAWN ? root : node.TraceFigureFromRoot(root);
    if (square < 64 && node.m_Board[square] == WHITE_PAWN) pawns.AddUnique(square);
  }
  // A black pawn that just arrived threatens the white pawns diagonally below it.
  const int to = node.m_LastMove.m_To;
  if (node.m_pParent && node.m_Board[to] == BLACK_PAWN) {
    if (FileOf(to) > 0 && node.m_Board[to - 9] == WHITE_PAWN && !pawns.Contains(TSquare(to - 9)))
      node.AddThreatenedWhitePawnToSet(pawns, FileOf(to - 9), RankOf(to - 9));
    if (FileOf(to) < 7 && node.m_Board[to - 7] == WHITE_PAWN && !pawns.Contains(TSquare(to - 7)))
      node.AddThreatenedWhitePawnToSet(pawns, FileOf(to - 7), RankOf(to - 7));
  }
  return pawns;
}

// The walk's state while the tracked pawns' captures are gathered: whether
// the king's moves still join them, and how many captures are reserves.
struct TPawnCaptureScan {
  bool m_bKingMoves = true;
  uint8_t m_nReserves = 0;
};

bool IsEnPassantTarget(const TChessboard& node, int rank, int captureFile) {
  if (rank != FIFTH_RANK || !node.m_pParent) return false;
  const int beside = MakeSquare(captureFile, rank);
  const TMove& last = node.m_LastMove;
  return node.m_Board[beside] == BLACK_PAWN && last.m_To == beside && last.m_From == beside + 16;
}

// The capture of the pawn on `from` onto `target`; (0, 1) with the capture
// written when it mates.
TStep GatherPawnCapture(TChessboard& node, int from, int target, int pendulum, const int8_t* placement,
                        TPawnCaptureScan& scan, TSeaSnakeMoveList& list) {
  const TSeaSnakeRecord& record = node.m_pSearchData->m_SeaSnakeRecord;
  const int file = FileOf(from), rank = RankOf(from), targetFile = FileOf(target), targetRank = RankOf(target);
  const TMove capture{TSquare(from), TSquare(target), uint8_t(targetRank == EIGHTH_RANK ? QUEEN : 0), 0};
  const bool bPinned = node.IsFigurePinnedForMove<WHITE>(from, target);
  const TFigureCode victim = node.m_Board[target];
  if (victim == BLACK_PAWN || IsEnPassantTarget(node, rank, targetFile)) {
    if (bPinned) return std::nullopt;
    const int8_t code = node.ClassifyWhitePawnCapture(file, rank, targetFile, targetRank);
    if (code == WALK_CAPTURE_REJECTED) return std::nullopt;
    uint8_t bCheck = 0;
    if (node.DoesPawnCaptureLetPendulumCheck(file, rank, targetFile, targetRank, pendulum, bCheck, placement,
                                             record.m_nPendulumOtherSquare))
      return std::nullopt;
    list.Append(capture);
    if (!bCheck) scan.m_bKingMoves = false;
    if (code == WALK_CAPTURE_RESERVE) ++scan.m_nReserves;
    return std::nullopt;
  }
  const bool bJustArrived = IsBlack(victim) && victim != BLACK_KING && node.m_pParent && node.m_LastMove.m_To == target;
  if (bJustArrived && !bPinned) {
    const int king = node.m_BlackKing.Square();
    const bool bKingAbove = RankOf(king) == rank + 2 && FileDistance(king, target) == 1;
    bool bGuarded = true, bSupported = false;
    if (bKingAbove) {
      TEmptiedSquare lifted(node, TSquare(from));
      bGuarded = node.IsSquareAttackedByBlackExceptKing(targetFile, targetRank);
      bSupported = node.IsSquareAttackedByWhiteByRays(targetFile, targetRank);
    }
    if (bKingAbove && !bGuarded && bSupported) {
      if (WithoutSeaSnake(node, [&] { return node.FindMateByIterativeDeepeningUpTo9Plies(); })) {
        list.Append(capture);
        return TSeaSnakeCandidates{1, true};
      }
      list.Append(capture);
    }
  }
  // The capture of the officer checking the king, once the pendulum is lost.
  if (IsBlackOfficer(victim) && pendulum == NO_SQUARE && node.m_WhiteKingChecker == target && node.m_pParent &&
      node.m_LastMove.m_To == target && !bPinned && !IsMoveAmong(list.Moves(), list.Count(), capture))
    list.Append(capture);
  return std::nullopt;
}

// The pawn moves set aside for the king walk, unless one of them stands in
// the way of a black pawn that would run through once it moves.
TStep SetPawnMovesAside(TChessboard& node, const TSquareSet& pawns, int pendulum, const int8_t* placement,
                        TSeaSnakeMoveList& list, TSeaSnakeCollections& kept) {
  const TSeaSnakeRecord& record = node.m_pSearchData->m_SeaSnakeRecord;
  list.Clear();
  list.AppendGenerated([&](TMove* staged) {
    return node.GenerateSeaSnakePawnMoves(pawns, pendulum, staged, placement, record.m_nPendulumOtherSquare);
  });
  const uint8_t count = list.Count();
  if (count == 0) return std::nullopt;
  if (node.HasWhiteMateInOneByFigureMoves()) return MateWithRecordedMove(node, list.Moves());
  const bool bBlackPawns = node.m_aFigureCounts[FC_BLACK_PAWNS] != 0;
  for (int i = 0; i < count && bBlackPawns; ++i) {
    const int from = list.Moves()[i].m_From;
    if (RankOf(from) >= SEVENTH_RANK) continue;
    for (const int step : {-1, +1}) {
      const int file = FileOf(from) + step;
      if (file < 0 || file > 7) continue;
      const int pawn = from + 8 + step;
      if (node.m_Board[pawn] != BLACK_PAWN || node.IsFigurePinnedForMove<BLACK>(pawn, from)) continue;
      if (node.IsSquareAttackedByUnpinnedWhitePawn(FileOf(from), RankOf(from))) continue;
      if (node.IsBlackPawnPathUnstoppable(FileOf(from), RankOf(from))) return TSeaSnakeCandidates{count, false};
    }
  }
  kept.m_SavedPawnMoves.Assign(list.Moves(), count);
  return std::nullopt;
}

// The king steps a king-walk map forbids go from the pendulum captures.
uint8_t DropForbiddenKingCaptures(const TChessboard& node, TMove* moves, uint8_t count) {
  TBoardPatternCache* cache = BoardPatternCacheOf(node);
  if (!cache) return count;
  const TSeaSnakeRecord& record = node.m_pSearchData->m_SeaSnakeRecord;
  const bool bOfficerTaken = LastMoveCaptured(node) && IsWhiteOfficer(node.m_pParent->m_Board[node.m_LastMove.m_To]);
  const TBoardPatternEntryRef map =
      bOfficerTaken ? FindOrBuildBoardPatternEntry(*cache, const_cast<TChessboard&>(node), record.m_nPendulumSquare,
                                                   record.m_nPendulumOtherSquare)
                    : FindInBoardPatternCache(*cache, node, record.m_nPendulumSquare, record.m_nPendulumOtherSquare);
  if (!map) return count;
  const int king = node.m_WhiteKing.Square();
  const TMove* end = std::remove_if(moves, moves + count, [&](const TMove& move) {
    return move.m_From == king && map->m_aPlacement[move.m_To] == 0;
  });
  return uint8_t(end - moves);
}

TStep RunPawnStage(TChessboard& node, int pendulum, TSeaSnakeMoveList& list, TSeaSnakeCollections& kept) {
  const TSeaSnakeRecord& record = node.m_pSearchData->m_SeaSnakeRecord;
  const TSquareSet pawns = CollectTrackedPawns(node);
  TBoardPatternCache* cache = BoardPatternCacheOf(node);
  const TBoardPatternEntryRef map =
      cache ? FindInBoardPatternCache(*cache, node, record.m_nPendulumSquare, record.m_nPendulumOtherSquare) : nullptr;
  const int8_t* placement = map ? map->m_aPlacement : nullptr;

  TPawnCaptureScan scan;
  list.Clear();
  for (int i = 0; i < pawns.m_nCount; ++i) {
    const int pawn = pawns.m_aSquares[i];
    if (RankOf(pawn) == EIGHTH_RANK) continue;
    for (const int step : {-1, +1}) {
      const int file = FileOf(pawn) + step;
      if (file < 0 || file > 7) continue;
      if (auto mate = GatherPawnCapture(node, pawn, pawn + 8 + step, pendulum, placement, scan, list)) return mate;
    }
  }

  const int king = node.m_WhiteKing.Square();
  if (list.Count() > 0) {
    if (node.HasWhiteMateInOneByFigureMoves()) return MateWithRecordedMove(node, list);
    if (list.Count() >= 2) node.ScoreAndSortWhitePawnCaptures(list.Moves(), list.Count());
    if (scan.m_bKingMoves || scan.m_nReserves > 0) {
      list.AppendGenerated([&](TMove* staged) {
        return node.GenerateSeaSnakePawnMoves(pawns, pendulum, staged, placement, record.m_nPendulumOtherSquare);
      });
      list.AppendGenerated([&](TMove* staged) {
        return node.GenerateWhiteKingMovesUnfiltered(FileOf(king), RankOf(king), staged);
      });
    }
    if (list.Count() <= scan.m_nReserves) {
      kept.m_SavedCaptures.Assign(list.Moves(), list.Count());
      return SetPawnMovesAside(node, pawns, pendulum, placement, list, kept);
    }
    if (!scan.m_bKingMoves && scan.m_nReserves == 0)
      list.AppendGenerated([&](TMove* staged) {
        return node.GenerateWhiteKingCaptures(FileOf(king), RankOf(king), staged);
      });
    return TSeaSnakeCandidates{list.Count(), false};
  }

  const uint8_t captures = node.GeneratePendulumCaptures(list.Moves());
  if (captures > 0) {
    const uint8_t left = DropForbiddenKingCaptures(node, list.Moves(), captures);
    if (left == 0) return SetPawnMovesAside(node, pawns, pendulum, placement, list, kept);
    if (node.HasWhiteMateInOneByFigureMoves()) return MateWithRecordedMove(node, list.Moves());
    return TSeaSnakeCandidates{left, false};
  }
  return SetPawnMovesAside(node, pawns, pendulum, placement, list, kept);
}

}  // namespace

// The rules after the pawn stage: the pendulum figure taken, a checking
// capture taken back, a black officer that just moved, the bishop's route.

namespace {

TStep CapturePendulumFigure(TChessboard& node, int pendulum, TMove* moves) {
  if (pendulum == NO_SQUARE) return std::nullopt;
  // Staged: the list may hold the pawn moves set aside, which later rules return.
  TMove captures[MAX_WHITE_MOVES_ONTO_SQUARE + 1];
  const uint8_t count = node.GeneratePendulumCaptures(captures);
  const int king = node.m_WhiteKing.Square();
  const TMove* end = std::remove_if(captures, captures + count, [&](const TMove& move) {
    return move.m_From == king && !node.IsKingCaptureOfKeyFigureSafe(FileOf(pendulum), RankOf(pendulum));
  });
  if (end == captures) return std::nullopt;
  std::copy(static_cast<const TMove*>(captures), end, moves);
  return TSeaSnakeCandidates{uint8_t(end - captures), false};
}

// White's last move took a figure with check and the black king stepped
// aside: the figure goes back where it came from.
TStep RetreatAfterCheckingCapture(TChessboard& node, TMove* moves) {
  const TChessboard& parent = *node.m_pParent;
  const TChessboard* before = parent.m_pParent;
  const TMove& white = parent.m_LastMove;
  const int square = white.m_To;
  if (!before || white.IsPass() || !IsWhiteOfficer(node.m_Board[square])) return std::nullopt;
  if (parent.m_BlackKingChecker == CHECKER_NONE || before->m_Board[square] == EMPTY) return std::nullopt;
  if (!(before->m_SpecialHeuristics & SH_SEASNAKE)) return std::nullopt;
  if (node.m_LastMove.m_To == square || node.m_Board[node.m_LastMove.m_To] != BLACK_KING) return std::nullopt;
  moves[0] = TMove{TSquare(square), white.m_From, 0, 1};
  node.m_wFlags |= F_CANDIDATE_SEASNAKE_MARK;
  if ((node.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && node.m_pSearchData->m_bKeepKingStrict) {
    node.m_wFlags2 |= F2_CANDIDATE_MARK;
    node.m_HeurParams = node.ComputeHeurParams();
  }
  return TSeaSnakeCandidates{1, false};
}

// After every Black reply to the capture White mates, or Black has none.
bool DoesOfficerCaptureHold(TChessboard& after) {
  TMove replies[MAX_SIDE_MOVES + 1];
  const uint8_t count = GenerateBlackReplyList(after, replies);
  const TReplySweep sweep = SweepListedBlackReplies(
      after, count, replies, [](TChessboard& child, const TMove&) { return child.HasWhiteMateAfterReply(); });
  if (sweep == TReplySweep::Failed) return false;
  return sweep == TReplySweep::AllMet || after.m_BlackKingChecker != CHECKER_NONE;
}

// The captures of a black officer that just moved, kept for the king walk.
void KeepCapturesOfMovedOfficer(TChessboard& node, TSeaSnakeCollections& kept) {
  const int square = node.m_LastMove.m_To;
  if (node.m_LastMove.IsPass() || !IsBlackOfficer(node.m_Board[square])) return;
  TMove moves[MAX_WHITE_MOVES_ONTO_SQUARE + 1];
  const uint8_t count = node.GenerateLegalWhiteMovesToSquare(square, moves);
  const bool bKingBetweenPawns = node.m_pSearchData->m_SeaSnakeRecord.m_bKingBetweenPawns;
  for (int i = 0; i < count; ++i) {
    TChessboard& after = node.CopyToNextPly();
    if (after.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    if (after.DoAllBlackMovesExceptKeyFigureAllowQuickMate(nullptr) ||
        (bKingBetweenPawns && DoesOfficerCaptureHold(after)))
      kept.m_OfficerCaptures.Append(moves[i]);
  }
}

// The bishop that keeps a black rook pinned walks with the king.
TStep FollowBishopRoute(TChessboard& node, TSeaSnakeMoveList& list, TSeaSnakeCollections& kept) {
  const TSearchData& data = *node.m_pSearchData;
  const int rook = data.m_SeaSnakeRecord.m_nPinnedRookSquare;
  if (rook < 0 || rook >= 64 || node.m_Board[rook] != BLACK_ROOK || node.m_WhiteKingChecker != CHECKER_NONE)
    return std::nullopt;
  const std::vector<TSeaSnakeRouteStep>& route = data.m_SeaSnakeRoute;
  const int king = node.m_WhiteKing.Square();
  const auto at = std::find_if(route.begin(), route.end(), [&](const TSeaSnakeRouteStep& step) { return step.m_Square == king; });
  if (at == route.end()) return std::nullopt;
  const size_t index = size_t(at - route.begin());
  // The next step restricts the bishop: it goes to the first square allowed.
  if (index + 1 < route.size() && route[index + 1].m_BishopSquares.m_nCount > 0) {
    const int target = route[index + 1].m_BishopSquares.m_aSquares[0];
    if (!IsWhite(node.m_Board[target])) {
      TMove moves[MAX_WHITE_MOVES_ONTO_SQUARE + 1];
      const uint8_t count = node.GenerateLegalWhiteMovesToSquare(target, moves);
      for (int i = 0; i < count && !kept.m_BishopRouteMove; ++i)
        if (node.m_Board[moves[i].m_From] == WHITE_BISHOP && !node.IsFigurePinnedForMove<WHITE>(moves[i].m_From, target))
          kept.m_BishopRouteMove = moves[i];
    }
  }
  if (index > 0 && index + 3 >= route.size()) {
    const bool bMate = WithoutSeaSnake(node, [&] {
      return node.m_nMoves >= 13 ? node.FindMateByIterativeDeepeningUpTo13Plies() : node.LookForQuickerMate();
    });
    if (bMate) return MATE_PROVED;
  }
  if (!kept.m_BishopRouteMove) return std::nullopt;
  list.Append(*kept.m_BishopRouteMove);
  return TSeaSnakeCandidates{list.Count(), false};
}

}  // namespace

// The only-after rules: once White has taken a fresh black promotion the
// figure that took it returns, or White mates at once.

namespace {

// Where the figure that took a fresh promotion with the move leading to X
// goes back to: where it came from, unless it got there by taking another
// fresh promotion two plies earlier along an open line from its first square.
TSquare RetreatSquareOf(const TChessboard& node, const TChessboard& x) {
  const TMove& capture = x.m_LastMove;
  const TChessboard* earlier = Ancestor(x, 2);
  if (CapturedFreshPromotion(earlier)) {
    const TMove& first = earlier->m_LastMove;
    if (first.m_To == capture.m_From && first.m_From != capture.m_To && IsEmptyBetween(node, first.m_From, capture.m_To))
      return first.m_From;
  }
  return capture.m_From;
}

// White's king on the first rank steps off it while Black's second-rank pawns wait.
bool LeavesFirstRankWithMate(TChessboard& node) {
  return node.m_WhiteKing.m_Rank == 0 && node.CountMovableBlackPawnsOnSecondRank() != 0 &&
         node.HasWhiteKingMoveOffFirstRank();
}

bool MatesAfterFreshPromotionCapture(TChessboard& node) {
  if (WithoutSeaSnake(node, [&] { return node.FindMateByIterativeDeepeningUpTo11Plies(); })) return true;
  return LeavesFirstRankWithMate(node);
}

// The black officers' moves from Y down to the node carry their first
// squares along; the one officer standing off its first square, if any.
std::pair<TSquare, TSquare> FindMovedBlackOfficer(const TChessboard& node, const TChessboard& y) {
  TSquare origin[64];
  std::fill(origin, origin + 64, NO_SQUARE);
  const TChessboard* line[PLY_STACK_SIZE];
  int count = 0;
  for (const TChessboard* position = &node; position && position != &y; position = position->m_pParent)
    line[count++] = position;
  for (int i = count - 1; i >= 0; --i) {
    const TChessboard& position = *line[i];
    const TMove& move = position.m_LastMove;
    if (move.IsPass()) continue;
    if (IsBlackOfficer(position.m_Board[move.m_To]) && IsBlack(position.m_pParent->m_Board[move.m_From])) {
      origin[move.m_To] = origin[move.m_From] != NO_SQUARE ? origin[move.m_From] : move.m_From;
      origin[move.m_From] = NO_SQUARE;
    } else if (IsWhite(position.m_Board[move.m_To])) {
      origin[move.m_To] = NO_SQUARE;
    }
  }
  std::pair<TSquare, TSquare> moved{NO_SQUARE, NO_SQUARE};
  int found = 0;
  for (int square = 0; square < 64; ++square)
    if (origin[square] != NO_SQUARE && origin[square] != square) {
      moved = {TSquare(square), origin[square]};
      ++found;
    }
  return found == 1 ? moved : std::pair<TSquare, TSquare>{NO_SQUARE, NO_SQUARE};
}

// An earlier White capture of a fresh promotion, at the black-to-move X.
TStep AnswerEarlierPromotionCapture(TChessboard& node, const TChessboard& x, const TChessboard& y,
                                    TSeaSnakeMoveList& list) {
  const TSeaSnakeRecord& record = node.m_pSearchData->m_SeaSnakeRecord;
  if (y.m_WhiteKingChecker == CHECKER_NONE) {
    if (LeavesFirstRankWithMate(node)) return MATE_PROVED;
    const int returnSquare = record.m_nReturnSquare;
    if (node.m_WhiteKing.m_Rank == 1 && returnSquare >= 0 &&
        LineDistance(node.m_WhiteKing.m_File, FileOf(returnSquare)) == 1 &&
        node.CountMovableBlackPawnsOnSecondRank() != 0 && node.m_Board[returnSquare] == record.m_nReturnFigure) {
      const auto [square, origin] = FindMovedBlackOfficer(node, y);
      if (WithoutSeaSnake(node, [&, square = square, origin = origin] { return node.HasMateAfterOfficerReturn(7, square, origin); })) return MATE_PROVED;
    }
    return std::nullopt;
  }
  const TMove& capture = x.m_LastMove;
  if (!IsWhiteOfficer(node.m_Board[capture.m_To]) || !IsEmptyBetween(node, capture.m_To, capture.m_From))
    return std::nullopt;
  list.Append(TMove{capture.m_To, RetreatSquareOf(node, x), 0, 0});
  return TSeaSnakeCandidates{list.Count(), false};
}

TStep ApplyOnlyAfterRules(TChessboard& node, int pendulum, TSeaSnakeMoveList& list) {
  const TSearchData& data = *node.m_pSearchData;
  const TSeaSnakeRecord& record = data.m_SeaSnakeRecord;
  if (record.m_nOnlyAfterMoves == 0 || node.m_WhiteKingChecker != CHECKER_NONE) return std::nullopt;
  if (data.m_nProbeNesting == 0 && node.IsPawnBreakthroughBesidePendulumWinning(pendulum)) return MATE_PROVED;
  if (!node.m_pParent) return std::nullopt;

  const TChessboard& parent = *node.m_pParent;
  const TMove& white = parent.m_LastMove;
  const TChessboard* previous = Ancestor(node, 3);  // after White's previous move
  const int returnSquare = record.m_nReturnSquare;
  if (returnSquare >= 0 && returnSquare != white.m_To &&
      (CapturedFreshPromotion(&parent) || CapturedFreshPromotion(previous)) &&
      node.m_Board[white.m_To] == record.m_nReturnFigure && node.IsWhiteFigureMoveLegal(white.m_To, returnSquare)) {
    if (MatesAfterFreshPromotionCapture(node)) return MATE_PROVED;
    list.Append(TMove{white.m_To, TSquare(returnSquare), 0, 0});
    return TSeaSnakeCandidates{list.Count(), false};
  }
  if (CapturedFreshPromotion(&parent)) {
    if (!IsWhiteOfficer(node.m_Board[white.m_To])) return std::nullopt;
    if (MatesAfterFreshPromotionCapture(node)) return MATE_PROVED;
    if (!IsEmptyBetween(node, white.m_From, white.m_To)) return std::nullopt;
    list.Append(TMove{white.m_To, RetreatSquareOf(node, parent), 0, 0});
    return TSeaSnakeCandidates{list.Count(), false};
  }
  for (const int generations : {3, 5}) {
    const TChessboard* x = Ancestor(node, generations);
    if (CapturedFreshPromotion(x)) return AnswerEarlierPromotionCapture(node, *x, *Ancestor(node, generations - 1), list);
  }
  return std::nullopt;
}

}  // namespace

TSeaSnakeCandidates TChessboard::GenerateWhiteCandidateMoves(TMove* moves) {
  TSearchData& data = *m_pSearchData;
  const TSeaSnakeRecord& record = data.m_SeaSnakeRecord;
  if (IsWithinFullDepth(*this)) {
    THeuristicsScope scope(*this, m_SpecialHeuristics & ~SH_SEASNAKE);
    return AllWhiteMoves(*this, moves);
  }
  RecordFreedPawn(*this);
  m_wFlags &= ~F_CANDIDATE_SEASNAKE_MARK;

  const TSquare pendulum = FindSeaSnakeKeySquare(record);
  if (pendulum == NO_SQUARE && HasPendulumEscaped(*this, record))
    if (auto answer = AnswerPendulumEscape(*this, moves)) return *answer;

  TSeaSnakeMoveList list(moves);
  if (auto answer = OfferPromotionOnPendulumSquare(*this, pendulum, list)) return *answer;
  TSeaSnakeCollections kept;
  if (m_pParent) {
    if (auto answer = AnswerKingBetweenPawns(*this, moves)) return *answer;
    if (auto answer = AnswerBlackPromotion(*this, moves)) return *answer;
    if (data.m_aReturnSquares.Contains(m_LastMove.m_From) && !m_LastMove.IsPass())
      return *AnswerMoveFromReturnSquare(*this, moves);
    if (data.m_aTrackedPawnRoots.m_nCount > 0)
      if (auto answer = RunPawnStage(*this, pendulum, list, kept)) return *answer;
    if (m_WhiteKingChecker == CHECKER_NONE || m_WhiteKingChecker == pendulum)
      if (auto answer = CapturePendulumFigure(*this, pendulum, moves)) return *answer;
    if (auto answer = RetreatAfterCheckingCapture(*this, moves)) return *answer;
    KeepCapturesOfMovedOfficer(*this, kept);
  }
  if (auto answer = FollowBishopRoute(*this, list, kept)) return *answer;
  if (auto answer = ApplyOnlyAfterRules(*this, pendulum, list)) return *answer;
  return WalkSeaSnakeKing(pendulum, kept, moves);
}
