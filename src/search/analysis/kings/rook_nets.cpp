// Rooks against black pawns and rook nets around the black king: whether
// White's first rook wins a black pawn (at once or after one move along its
// rank), rooks cutting the black king off along an edge, how a white minor
// supports such a net, a first-rank rook against split or paired black
// pawns, and how a white rook or bishop reaches a square. Trial moves are
// played on the ply slots below the position; squares changed for a test
// are put back.

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/reply_loops.h"

namespace {

// Squares run a1 = 0, b1 = 1 up to h8 = 63, so a pawn square below 16 lies on the second rank, one
// step from promotion.
constexpr int SECOND_RANK_END = 16;

// An even m_nMoves means Black is to move.
bool IsBlackToMove(const TChessboard& position) { return !(position.m_nMoves & 1); }

// The first white rook: the list's when the lists are valid, else the first from a1.
TSquare FirstWhiteRook(const TChessboard& position) {
  // Slot 0 is returned without a look at the rook count, so callers check that White has a rook
  // before they rely on the result.
  if (position.m_bFigureListsValid) return position.m_aWhiteRooks[0];
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == WHITE_ROOK) return TSquare(square);
  return NO_SQUARE;
}

// The lowest black pawn of each file, a2 to h7 in rising order of squares.
TSquareSet LowestBlackPawnsByFile(const TChessboard& position) {
  TSquareSet pawns{};
  uint8_t files = 0;
  // Squares rise rank by rank, so the first pawn met on a file is its lowest and the file's bit
  // shuts out the rest. Pawns on c3 (18), a4 (24) and c5 (34) give 18, 24. Callers depend on this
  // order: entry 0 is the lowest pawn of all.
  for (int square = 8; square < 56; ++square)
    if (position.m_Board[square] == BLACK_PAWN && !(files & (1 << FileOf(square)))) {
      files |= uint8_t(1 << FileOf(square));
      pawns.AddUnique(TSquare(square));
    }
  return pawns;
}

bool IsBlackDefending(const TChessboard& position, int square) {
  return position.IsSquareAttackedByBlack(FileOf(square), RankOf(square));
}

// A black pawn on the third rank beside t's file that is a real threat:
// the square below it free of White, and Black defends it or the pawns
// after the lowest one are low too.
bool IsThirdRankPawnBesideDangerous(const TChessboard& position, int file, bool bNextPawnLow) {
  // The caller passes the files on both sides of a pawn without an edge check, so -1 and 8 arrive
  // here and mean no pawn.
  if (file < 0 || file > 7) return false;
  const int pawn = MakeSquare(file, 2);
  if (position.m_Board[pawn] != BLACK_PAWN || IsWhite(position.m_Board[pawn - 8])) return false;
  return IsBlackDefending(position, pawn) || bNextPawnLow;
}

}  // namespace

// The sweeping rook.

namespace {

// Steps of the sweeping rook: the rook net and the path test of a pawn square.
bool PassesRookNetTest(TChessboard& position, int target) {
  // A black king already in check with Black to move passes at once, while a white king in check
  // fails. Otherwise the rook is set down on the target as if it had arrived there, and the
  // position must yield either a check without an answer or a follow-up move with a lasting mate
  // threat.
  if (IsBlackToMove(position) && position.m_BlackKingChecker != CHECKER_NONE) return true;
  if (position.m_WhiteKingChecker != CHECKER_NONE) return false;
  TChessboardRestorer restorer(&position);
  const TSquare rook = FirstWhiteRook(position);
  position.SetSquare(rook, EMPTY);
  position.SetSquare(target, WHITE_ROOK);
  // The rook is placed by hand, not by a played move, so its list slot is set as well;
  // FirstWhiteRook reads that slot while the lists are valid.
  position.m_aWhiteRooks[0] = TSquare(target);
  const int king = position.m_BlackKing.Square();
  if (ShareRankOrFile(target, king) && position.IsPathEmpty(target, king)) {
    TChessboard& child = position.CopyToNextPly();
    // No move was made that could record the check, so the checker is entered by hand before
    // Black's answers are tried.
    child.m_BlackKingChecker = TSquare(target);
    return !child.HasBlackAnswerToCheck();
  }
  TChessboard* pPosition = &position;
  // The follow-up search needs White to move. If it is Black's turn, a null move on the next ply
  // hands the move over and leaves this position's side to move unchanged.
  if (IsBlackToMove(position)) {
    pPosition = &position.CopyToNextPly();
    pPosition->MakeBlackNullMove();
  }
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = pPosition->ListFilteredWhiteMoves(moves);
  for (int i = 0; i < count; ++i) {
    const int x = moves[i].m_To;
    // A candidate is dropped if Black can reach its destination under this test, before the dearer
    // mate tests are run on it.
    if (pPosition->CanBlackReachSquareWithoutMateInOne(FileOf(x), RankOf(x))) continue;
    TChessboard& child = pPosition->CopyToNextPly();
    TMove move = moves[i];
    if (child.MakeWhiteMove(move) != MM_MADE || !child.IsMateInOneAfterEveryBlackMove() ||
        child.HasBlackEscapeFromMateInOne(x))
      continue;
    const bool threat = child.m_WhiteKingChecker != CHECKER_NONE ? child.IsMateInOneAfterEveryBlackMove()
                                                                 : child.HasWhiteMateInOneAfterBlackPass2();
    // The target of m_LastMatingMove is read only when threat holds, so the mate test has run
    // first. The net holds once some move leaves Black no reply against that square.
    if (threat && !child.HasBlackReplyAgainstThreatSquare(position.m_pSearchData->m_LastMatingMove.m_To, x))
      return true;
  }
  return false;
}

// Judges whether the rook can afford to take on target: the remaining black pawns must not be too
// far advanced, and the rank from target towards the black king's file must be open or no
// supported promotion threat may exist.
bool PassesRookPathTest(TChessboard& position, int target) {
  int lowest = -1, next = -1;
  for (int square = 8; square < 56 && next < 0; ++square) {
    // The target pawn is left out because it would be gone after the capture. The scan stops at
    // the second remaining pawn, as only the two lowest matter.
    if (square == target || position.m_Board[square] != BLACK_PAWN) continue;
    (lowest < 0 ? lowest : next) = square;
  }
  // Another black pawn already on the second rank rules the capture out, whatever else holds.
  if (lowest >= 0 && RankOf(lowest) == 1) return false;
  // Below 24 means the third rank or lower. Such a second pawn makes a third-rank pawn beside the
  // target dangerous even when Black does not defend it.
  const bool nextLow = next >= 0 && next < 24;
  for (int side : {FileOf(target) - 1, FileOf(target) + 1})
    if (IsThirdRankPawnBesideDangerous(position, side, nextLow)) return false;
  // Figures on t's rank between t and the black king's file: one undefended
  // black figure may be taken on the way; otherwise the rook's rank is shut
  // while a black promotion threat is backed.
  const int rank = RankOf(target), kingFile = position.m_BlackKing.m_File;
  int figures = 0, undefendedBlack = 0;
  // Both end files are excluded: with the target on d4 and the king on the g-file, e4 and f4 are
  // examined. On the same or neighbouring files nothing is examined and the rank counts as open.
  for (int file = std::min(FileOf(target), kingFile) + 1; file < std::max(FileOf(target), kingFile); ++file) {
    const int square = MakeSquare(file, rank);
    if (position.m_Board[square] == EMPTY) continue;
    ++figures;
    if (IsBlack(position.m_Board[square]) && !IsBlackDefending(position, square)) ++undefendedBlack;
  }
  // One undefended black figure leaves the rank open; a white figure, a defended black one or two
  // figures of either kind shut it.
  const bool shut = figures > 0 && !(figures == 1 && undefendedBlack == 1);
  return !(shut && position.HasSupportedBlackPromotionThreat(target));
}

}  // namespace

// The sign of the result tells how the pawn is won: a negative pawn square means the rook takes
// from where it stands, a positive one means it first moves along its rank. Zero means no win and
// cannot be mistaken for a pawn, since pawn squares start at 8.
int TChessboard::EvaluateSweepingRookAgainstPawns() {
  if (!m_aFigureCounts[FC_WHITE_ROOKS]) return 0;
  const TSquareSet pawns = LowestBlackPawnsByFile(*this);
  // The list is sorted, so a second entry on the second rank puts the first there too: b2 (9) and
  // e2 (12) end the evaluation, as one rook faces two pawns about to promote.
  if (pawns.m_nCount == 0 || (pawns.m_nCount >= 2 && pawns.m_aSquares[1] < SECOND_RANK_END)) return 0;
  const int lowest = pawns.m_aSquares[0];
  const TSquare rook = FirstWhiteRook(*this);
  // This pass takes pawns on the rook's own file beyond the lowest one, and only while no pawn has
  // reached the second rank. The lowest pawn itself is left to the second pass.
  for (int i = 1; i < pawns.m_nCount; ++i) {
    const int pawn = pawns.m_aSquares[i];
    if (FileOf(pawn) != FileOf(rook) || lowest < SECOND_RANK_END || IsBlackDefending(*this, pawn)) continue;
    if (!PassesRookPathTest(*this, pawn) && !PassesRookNetTest(*this, pawn)) continue;
    // With this heuristic set, the capture is played on the next ply and Black's replies are
    // screened. A capture that cannot be made or a negative screening result leaves the whole
    // loop, so the second pass takes over instead of the next pawn.
    if (m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) {
      TChessboard& child = CopyToNextPly();
      TMove capture{rook, TSquare(pawn), 0, 0};
      if (child.MakeWhiteMove(capture) != MM_MADE) break;
      TMove replies[SIDE_MOVE_LIST_SIZE];
      uint8_t dropped = 0;
      if (child.ScreenDefences<0, 1, 0>(GenerateBlackReplyList(child, replies), replies, &dropped) < 0) break;
    }
    return -pawn;
  }
  // A pawn on the second rank must be dealt with first, so it alone is examined. With the lowest
  // pawn on c3 (18), every listed pawn gets its turn.
  const int examined = lowest < SECOND_RANK_END ? 1 : pawns.m_nCount;
  for (int i = 0; i < examined && m_aFigureCounts[FC_WHITE_ROOKS]; ++i) {
    const int pawn = pawns.m_aSquares[i];
    if (IsBlackDefending(*this, pawn)) continue;
    if (!PassesRookPathTest(*this, pawn) && !PassesRookNetTest(*this, pawn)) continue;
    const TSquare current = FirstWhiteRook(*this);
    if (!ShareRankOrFile(current, pawn)) {
      // The rook goes along its rank to the pawn's file.
      const int corner = MakeSquare(FileOf(pawn), RankOf(current));
      // The corner joins the rook's rank to the pawn's file: a rook on a1 and a pawn on e5 meet at
      // e1. IsPathEmpty leaves out the end squares, so the corner's own emptiness is tested
      // separately.
      if (!IsPathEmpty(corner, pawn) || !IsPathEmpty(current, corner) || m_Board[corner] != EMPTY ||
          IsBlackDefending(*this, corner))
        continue;
      // The question is asked from the corner before the rook has moved there. Only when it names
      // a pawn is the move played.
      const int won = FindDecisiveRookCaptureOfBlackPawn(corner);
      if (!won) continue;
      TChessboard& child = CopyToNextPly();
      TMove move{current, TSquare(corner), 0, 0};
      // The quiet move gives Black a turn, so it counts only if Black cannot use that turn to
      // bring an attacker to bear on the pawn.
      if (child.MakeWhiteMove(move) == MM_MADE && !child.CanBlackAttackSquareInOneMove(pawn)) return won;
    } else if (const int won = FindDecisiveRookCaptureOfBlackPawn(current)) {
      return -won;
    }
  }
  return 0;
}

// Works in two stages: a cheap geometric filter keeps moves that could attack the square from
// their destination or by opening a line, then each kept move is played and the attack confirmed
// on the resulting board.
bool TChessboard::CanBlackAttackSquareInOneMove(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  auto qualifies = [&](const TMove& move) {
    const int to = move.m_To;
    switch (KindOf(m_Board[move.m_From])) {
      case PAWN:
        // Black pawns capture downwards, so the pawn must land one rank above the square on a
        // neighbouring file: to attack d4 it must reach c5 or e5.
        if (RankOf(to) == rank + 1 && LineDistance(FileOf(to), file) == 1) return true;
        break;
      case KING:
        if (SquareDistance(to, square) == 1) return true;
        break;
      case KNIGHT:
        if (IsKnightJump(to, square)) return true;
        break;
      default: {
        const uint8_t kind = KindOf(m_Board[move.m_From]);
        // Kinds are bit sets in which a queen carries both the bishop and the rook bit, so one
        // case serves all three line figures.
        const bool diagonal = (kind & BISHOP) && ShareDiagonal(to, square);
        const bool straight = (kind & ROOK) && ShareRankOrFile(to, square);
        if (to != square && (diagonal || straight) && IsPathEmpty(to, square)) return true;
      }
    }
    return DoesMoveUncoverBlackLineOn(move, square);
  };
  TMove moves[SIDE_MOVE_LIST_SIZE];
  uint8_t count = 0;
  // A figure on the square itself is left out, since it cannot defend the square it stands on.
  for (int from = 0; from < 64; ++from)
    if (from != square) count += GenerateBlackFigureMoves(from, moves + count);
  uint8_t kept = 0;
  // The list is compacted in place; kept never passes i, so no unread move is overwritten.
  for (int i = 0; i < count; ++i)
    if (qualifies(moves[i])) moves[kept++] = moves[i];
  // Playing the move weeds out illegal ones. The new attack also has to last: White must not be
  // able to win the moved figure or have a mating check.
  return AnyMadeBlackReply(*this, moves, kept, [&](TChessboard& child, const TMove&, uint8_t made) {
    return made == MM_DEFENDS || (child.IsSquareAttackedByBlack(file, rank) && !child.CanSideToMoveWinLastMovedFigure() &&
                                  !child.HasWhiteMatingCheck());
  });
}

// Rooks against the black king.

uint8_t TChessboard::CanWhiteRookAttackBlackKingFile() {
  if (!m_aFigureCounts[FC_WHITE_ROOKS]) return 0;
  const int rook = FirstWhiteRook(*this), king = m_BlackKing.Square();
  // On the king's own file exactly one figure must stand between, and it must be an undefended
  // black one the rook can take. An open file gives 0 here.
  if (FileOf(rook) == FileOf(king)) {
    const TBitboard between = Between(rook, king) & m_bbOccupied;
    if (std::popcount(between) != 1) return 0;
    const int figure = std::countr_zero(between);
    return IsBlack(m_Board[figure]) && !IsBlackDefending(*this, figure) ? 1 : 0;
  }
  if (RankOf(rook) == RankOf(king)) return 0;
  // Otherwise the rook needs one move along its rank: from a4 against a king on g8 it goes to g4,
  // which must be empty, not attacked by Black and open towards the king.
  const int corner = MakeSquare(FileOf(king), RankOf(rook));
  return m_Board[corner] == EMPTY && IsPathEmpty(rook, corner) && IsPathEmpty(corner, king) &&
                 !IsBlackDefending(*this, corner)
             ? 1
             : 0;
}

namespace {

template <bool bRank>
uint8_t FindWhiteRookCuttingBlackKingLine(TChessboard& position, TSquare& chosen) {
  // Lines along the cut and across it: ranks and files, or files and ranks.
  const auto line = [](int square) { return bRank ? RankOf(square) : FileOf(square); };
  const auto across = [](int square) { return bRank ? FileOf(square) : RankOf(square); };
  const auto at = [](int lineIndex, int acrossIndex) {
    return bRank ? MakeSquare(acrossIndex, lineIndex) : MakeSquare(lineIndex, acrossIndex);
  };
  const int king = position.m_BlackKing.Square();
  const TFigureCode minorCode = position.m_aFigureCounts[FC_BLACK_BISHOPS] ? BLACK_BISHOP : BLACK_KNIGHT;
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == minorCode) {
      // A black minor on the king's own line settles the answer before any rook is looked at. Only
      // the first minor found is considered, a bishop in preference to a knight.
      if (line(square) == line(king)) return uint8_t(line(square));
      break;
    }
  for (int rook = 0; rook < 64; ++rook) {
    if (position.m_Board[rook] != WHITE_ROOK || rook == chosen) continue;
    if (LineDistance(line(rook), line(king)) <= 1 && IsEdgeLine(line(rook))) return uint8_t(line(rook));
    for (const int edge : {0, 7}) {
      if (LineDistance(line(king), edge) > 1) continue;
      const int cornerSquare = at(edge, across(rook));
      const bool down = (cornerSquare == rook || position.IsPathEmpty(rook, cornerSquare)) &&
                        (cornerSquare == rook || position.m_Board[cornerSquare] == EMPTY);
      const int kingCorner = at(edge, across(king));
      const bool along = position.IsPathEmpty(kingCorner, cornerSquare);
      // For ranks, with a king on g7 and a rook on a3, the corner is a8 and the king's corner g8:
      // the a-file up to a8 and the squares between a8 and g8 must be clear. The king's own attack
      // on the corner is ignored here.
      if (down && along && !position.IsSquareAttackedByBlackExceptKing(FileOf(cornerSquare), RankOf(cornerSquare))) {
        chosen = TSquare(rook);
        return uint8_t(edge);
      }
    }
  }
  return NO_SQUARE;
}

}  // namespace

uint8_t TChessboard::FindWhiteRookCuttingBlackKingRank(TSquare& rook) {
  return FindWhiteRookCuttingBlackKingLine<true>(*this, rook);
}
uint8_t TChessboard::FindWhiteRookCuttingBlackKingFile(TSquare& rook) {
  return FindWhiteRookCuttingBlackKingLine<false>(*this, rook);
}

// Gives one point for each of the two lines the minor reaches, so 0 to 2. A knight is looked at
// only when White has no bishop.
uint8_t TChessboard::RateWhiteMinorReachOfEdgeLines(int file, int rank, int) {
  int bishop = m_aFigureCounts[FC_WHITE_BISHOPS] && m_bFigureListsValid ? m_aWhiteBishops[0] : -1;
  for (int square = 0; square < 64 && bishop < 0 && m_aFigureCounts[FC_WHITE_BISHOPS]; ++square)
    if (m_Board[square] == WHITE_BISHOP) bishop = square;
  if (bishop >= 0) {
    // One bishop move onto an empty square of the line, upward first.
    auto reaches = [&](bool bFile, int line) {
      // A bishop already standing on the line counts as reaching it, without a move.
      if ((bFile ? FileOf(bishop) : RankOf(bishop)) == line) return true;
      for (int rankStep : {1, -1})
        for (int fileStep : {-1, 1})
          for (int f = FileOf(bishop) + fileStep, r = RankOf(bishop) + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
            if (m_Board[MakeSquare(f, r)] != EMPTY) break;
            if ((bFile ? f : r) == line) return true;
          }
      return false;
    };
    return uint8_t(reaches(true, file) + reaches(false, rank));
  }
  int knight = m_aFigureCounts[FC_WHITE_KNIGHTS] && m_bFigureListsValid ? m_aWhiteKnights[0] : -1;
  for (int square = 0; square < 64 && knight < 0 && m_aFigureCounts[FC_WHITE_KNIGHTS]; ++square)
    if (m_Board[square] == WHITE_KNIGHT) knight = square;
  if (knight < 0) return 0;
  // The knight is rated by distance alone, at most two lines away, without regard to figures on
  // the way. On f5 against file h and the eighth rank it scores 1: two files away, but three
  // ranks.
  return uint8_t((LineDistance(FileOf(knight), file) < 3) + (LineDistance(RankOf(knight), rank) <= 2));
}

// Both rooks must stand on a line next to the king's and be free from attack by black figures
// other than the king. One rook that fails either condition breaks the net.
bool TChessboard::TestRookNetAgainstMinor() {
  const int king = m_BlackKing.Square();
  // Queens carry the rook bit too, so they are taken out before the rooks are counted.
  const TBitboard rooks = FiguresWithBits(WHITE, ROOK) & ~FiguresWithBits(WHITE, QUEEN);
  if (std::popcount(rooks) != 2) return false;
  for (TBitboard rest = rooks; rest;) {
    const int rook = PopLowestSquare(rest);
    const bool bCuts = LineDistance(RankOf(rook), RankOf(king)) == 1 || LineDistance(FileOf(rook), FileOf(king)) == 1;
    if (!bCuts || IsSquareAttackedByBlackExceptKing(FileOf(rook), RankOf(rook))) return false;
  }
  // The king lifted: every neighbour holds a black figure or is guarded.
  const TBitboard flights = g_abbKingAttacks[king] & ~FiguresOf(BLACK);
  // Lifting the king lets white lines run through its square, so a flight square behind it counts
  // as guarded. With no free neighbour both sides are empty and the test passes.
  return (WhiteAttacksAmong(flights, SquareBit(king)) & flights) == flights;
}

uint8_t TChessboard::IsTwoRooksAndMinorAgainstMinorInCorner() {
  if (m_WhiteKingChecker != CHECKER_NONE || m_BlackKingChecker != CHECKER_NONE) return 0;
  const int file = m_BlackKing.m_File, rank = m_BlackKing.m_Rank;
  // The king must be on the edge and within one step of a corner: g8 qualifies, f8 and g7 do not.
  if (BlackKingEdgeDistance() != 0 || g_abEdgeDistance[file] >= 2 || g_abEdgeDistance[rank] >= 2) return 0;
  const uint8_t* counts = m_aFigureCounts;
  if (counts[FC_WHITE_ROOKS] != 2 || counts[FC_WHITE_QUEENS] || counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] != 1)
    return 0;
  if (counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS] != 1 || counts[FC_BLACK_ROOKS] || counts[FC_BLACK_QUEENS])
    return 0;
  return TestRookNetAgainstMinor() ? 1 : 0;
}

// Tells whether everything between two squares of a rank or file is a rook or queen, with at most
// one of the colour opposite to the figure on the first square. Nothing in between passes as well.
bool TChessboard::IsLineBetweenHeldByLinePieces(int file1, int rank1, int file2, int rank2) const {
  const int first = MakeSquare(file1, rank1), second = MakeSquare(file2, rank2);
  if (!ShareRankOrFile(first, second) || first == second) return false;
  const uint8_t colour = m_Board[first] & COLOUR_MASK;
  int otherColour = 0;
  for (TBitboard between = Between(first, second) & m_bbOccupied; between;) {
    const TFigureCode code = m_Board[PopLowestSquare(between)];
    if (!(code & ROOK)) return false;
    otherColour += (code & COLOUR_MASK) != colour;
  }
  return otherColour <= 1;
}

bool TChessboard::CanWhiteRookReachSquareSafely(int rook, int file, int rank, int moves) {
  const int target = MakeSquare(file, rank);
  if (rook == target) return true;
  if (ShareRankOrFile(rook, target) && CanLineBeClearedForWhite(FileOf(rook), RankOf(rook), file, rank)) return true;
  // Any budget above one move is treated as two: from a1 to e5 the corners are a5 and e1. If rook
  // and target share a line, the corners coincide with those two squares and are skipped, so no
  // detour is tried.
  if (moves <= 1) return false;
  // Two moves by a corner square Black does not attack.
  for (const int corner : {MakeSquare(FileOf(rook), rank), MakeSquare(file, RankOf(rook))})
    if (corner != rook && corner != target && m_Board[corner] == EMPTY && IsPathEmpty(rook, corner) &&
        IsPathEmpty(corner, target) && !IsBlackDefending(*this, corner))
      return true;
  return false;
}

// Reaches the target directly or through one empty intermediate square that Black does not attack.
// Larger budgets add nothing beyond two moves.
bool TChessboard::CanWhiteBishopReachSquareSafely(int bishop, int file, int rank, int moves) {
  const int target = MakeSquare(file, rank);
  if (bishop == target) return true;
  if (ShareDiagonal(bishop, target) && CanLineBeClearedForWhite(FileOf(bishop), RankOf(bishop), file, rank))
    return true;
  if (moves <= 1) return false;
  for (int fileStep : {-1, 1})
    for (int rankStep : {-1, 1})
      for (int f = FileOf(bishop) + fileStep, r = RankOf(bishop) + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
        const int square = MakeSquare(f, r);
        // The first occupied square ends the ray, since the bishop cannot pass it.
        if (m_Board[square] != EMPTY) break;
        if (ShareDiagonal(square, target) && IsPathEmpty(square, target) && !IsBlackDefending(*this, square))
          return true;
      }
  return false;
}

// A rook on the first rank against black pawns.

uint8_t TChessboard::GetRookFileBetweenPromotingBlackPawns(const TSquareSet& pawns) const {
  const uint8_t* counts = m_aFigureCounts;
  if (counts[FC_WHITE_ROOKS] != 1 || counts[FC_WHITE_KNIGHTS] || counts[FC_WHITE_BISHOPS] || counts[FC_WHITE_QUEENS] ||
      CountBlackOfficers(*this) || pawns.m_nCount < 2)
    return 0;
  const TSquare rook = FirstWhiteRook(*this);
  if (rook == NO_SQUARE || RankOf(rook) != 0) return 0;
  for (int square = 8; square < 56; ++square)
    if (m_Board[square] == WHITE_PAWN && !IsBlackPawnNearFileAboveRank(FileOf(square), RankOf(square))) return 0;
  int files[2] = {-1, -1};
  int found = 0;
  // The two slots shift along, so they end with the files of the last two second-rank pawns, in
  // rising order.
  for (int i = 0; i < pawns.m_nCount; ++i)
    if (pawns.m_aSquares[i] < SECOND_RANK_END) {
      files[0] = files[1];
      files[1] = FileOf(pawns.m_aSquares[i]);
      ++found;
    }
  if (found < 2 || LineDistance(files[0], files[1]) != 4) return 0;
  for (int i = 0; i < pawns.m_nCount; ++i) {
    const int square = pawns.m_aSquares[i];
    // A further black pawn on the third or fourth rank beside either runner's file could support
    // it, and the rook alone would not hold both.
    if (RankOf(square) < 4 && RankOf(square) != 1 &&
        (LineDistance(FileOf(square), files[0]) == 1 || LineDistance(FileOf(square), files[1]) == 1))
      return 0;
  }
  // Pawns on b2 and f2 give files 1 and 5 and the result 3, the d-file, two files from each. The
  // files differ by four, so the smallest result is 2 and 0 stays free to mean none.
  return uint8_t((files[0] + files[1]) / 2);
}

bool TChessboard::IsFirstRankRookAgainstSplitBlackPawns() {
  const uint8_t* counts = m_aFigureCounts;
  if (counts[FC_WHITE_PAWNS] != 1 || counts[FC_WHITE_ROOKS] != 1 || CountWhiteOfficers(*this) != 1 ||
      CountBlackOfficers(*this))
    return false;
  const TSquare rook = FirstWhiteRook(*this);
  if (RankOf(rook) != 0) return false;
  // The rook must not be open to capture on the first rank by a black pawn or come within reach of
  // the black king.
  if (IsDefendedByFreeBlackPawn(*this, rook) || SquareDistance(rook, m_BlackKing.Square()) <= 1) return false;
  int pawns = 0, low = 0;
  uint8_t files = 0;
  for (int square = 8; square < 56; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    ++pawns;
    low += square < 17;
    files |= uint8_t(1 << FileOf(square));
  }
  // Shifting the file mask finds neighbours: files b and d give 1010 and 10100 with no common bit,
  // so the pawns are split; b and c give 0110 and 1100, which overlap.
  return pawns >= 2 && low >= 2 && !(files & (files << 1));
}

bool TChessboard::FindBlackPawnPairAgainstFirstRankRook(uint8_t* pFiles) const {
  // The rook list is read directly, so it must be valid. At least three black pawns are required,
  // which also guarantees that the first two entries below exist.
  if (!m_bFigureListsValid || m_aFigureCounts[FC_BLACK_PAWNS] <= 2 || !m_aFigureCounts[FC_WHITE_ROOKS] ||
      RankOf(m_aWhiteRooks[0]) != 0)
    return false;
  TSquareSet pawns{};
  for (int square = 8; square < 56; ++square)
    if (m_Board[square] == BLACK_PAWN) pawns.AddUnique(TSquare(square));
  const int first = pawns.m_aSquares[0], second = pawns.m_aSquares[1];
  if (RankOf(first) != 1) return false;
  // If the rook does not block the lowest pawn, the second must be on the third rank or lower,
  // with no white pawn below it or diagonally below where it could capture. If the rook does
  // block, the second pawn must also have reached the second rank.
  if (m_Board[first - 8] != WHITE_ROOK) {
    if (second >= 24 || m_Board[second - 8] == WHITE_PAWN) return false;
    for (int file : {FileOf(second) - 1, FileOf(second) + 1})
      if (IsOnBoard(file, RankOf(second) - 1) && m_Board[MakeSquare(file, RankOf(second) - 1)] == WHITE_PAWN) return false;
  } else if (RankOf(second) != 1) {
    return false;
  }
  if (m_WhiteKing.m_Rank >= m_BlackKing.m_Rank) return false;
  auto pawnAt = [&](int file, int rank) { return IsOnBoard(file, rank) && m_Board[MakeSquare(file, rank)] == BLACK_PAWN; };
  auto whitePawnAt = [&](int file, int rank) { return IsOnBoard(file, rank) && m_Board[MakeSquare(file, rank)] == WHITE_PAWN; };
  // A pair of pawns one above the other (or with one square between) on a file.
  int a = -1;
  for (int i = 0; i < pawns.m_nCount && a < 0; ++i) {
    if (RankOf(pawns.m_aSquares[i]) != 1) continue;
    const int file = FileOf(pawns.m_aSquares[i]);
    for (int rank = 1; rank <= 4;) {
      if (!pawnAt(file, rank)) {
        rank += 2;
        continue;
      }
      // With pawns on c2 and c4 and c3 empty, the second half of the test holds at rank 1 and a
      // becomes 2, the c-file.
      if (pawnAt(file, rank + 1) || (IsOnBoard(file, rank + 1) && m_Board[MakeSquare(file, rank + 1)] == EMPTY && pawnAt(file, rank + 2))) {
        a = file;
        break;
      }
      ++rank;
    }
  }
  // The scan can also find a pair higher up the file, so a pawn on the third or fourth rank is
  // required in addition.
  if (a < 0 || !(pawnAt(a, 2) || pawnAt(a, 3))) return false;
  // The files beside a pair hold no black pawn that could help and no low white pawn.
  auto neighboursClear = [&](int file, int exemptFrom) {
    // A black pawn on a neighbouring file is excused only from rank exemptFrom upwards and with a
    // white pawn directly below it. Files off the board count as clear, because both pawn tests
    // check the square first.
    for (int side : {file - 1, file + 1}) {
      for (int rank = 0; rank <= 6; ++rank)
        if (pawnAt(side, rank) && !(rank >= exemptFrom && whitePawnAt(side, rank - 1))) return false;
      if (whitePawnAt(side, 1) || whitePawnAt(side, 2)) return false;
    }
    return true;
  };
  if (!neighboursClear(a, 5)) return false;
  int b = -1, bRank = 0;
  // The second file comes from the lowest pawn outside the pair's file that no white pawn blocks
  // directly.
  for (int i = 0; i < pawns.m_nCount && b < 0; ++i) {
    const int square = pawns.m_aSquares[i];
    if (FileOf(square) != a && m_Board[square - 8] != WHITE_PAWN) {
      b = FileOf(square);
      bRank = RankOf(square);
    }
  }
  if (b < 0 || !neighboursClear(b, bRank + 2)) return false;
  // The files are written only on success, and callers that need just the answer may pass null.
  if (pFiles) {
    pFiles[0] = uint8_t(a);
    pFiles[1] = uint8_t(b);
  }
  return true;
}

// The move lists and reply tests of the rook nets.

uint8_t TChessboard::ListFilteredWhiteMoves(TMove* pMoves) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  uint8_t kept = 0;
  // Each move is played before it is kept, so moves that cannot be made and moves that leave the
  // moved figure en prise both drop out. The survivors keep their order.
  for (auto [child, move] : PlayedWhiteMoves(*this, count, moves))
    if (!child.IsLastMovedWhiteFigureEnPrise()) pMoves[kept++] = move;
  return kept;
}

// True if a black reply defends outright or leaves square a attacked by a black figure other than
// the king. The net test passes the mating square as a and the square White just moved to as b.
bool TChessboard::HasBlackReplyAgainstThreatSquare(int a, int b) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    // The move is played from a copy, so the comparison with b below reads the entry as it was
    // listed.
    TMove played = replies[i];
    const uint8_t made = child.MakeBlackMove(played, false);
    if (made == MM_DEFENDS) return true;
    if (made == MM_MADE && child.IsSquareAttackedByBlackExceptKing(FileOf(a), RankOf(a))) return true;
    // A reply landing on b is judged first and then ends the walk through the list.
    if (replies[i].m_To == b) break;
  }
  return false;
}
