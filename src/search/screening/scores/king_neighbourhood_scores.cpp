// The squares around a black king's new square, and the king's distance to
// the listed black pawns. A white figure the king now attacks and White does
// not cover, a black pawn the king now supports, unpins or stands in front
// of, a black officer the king leaves behind under attack: each changes how
// good a defence the king move is. So does coming nearer the listed pawns,
// which the king escorts to promotion.

#include <optional>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr int BLACK_MATERIAL_FAR_AHEAD = 9;
constexpr int STRONG_OFFICER_MATERIAL = 11;
constexpr uint8_t ROOMY_FLIGHTS = 3;
constexpr uint8_t SECOND_RANK = 1;
constexpr uint8_t WHITE_EIGHTH_RANK = 7;
constexpr uint8_t PAWN_RANK_WEIGHT[8] = {0, 8, 4, 2, 2, 1, 1, 0};

bool HasHeavyFigure(const TChessboard& position, uint8_t colour) {
  return CountHeavyFigures(position.m_aFigureCounts, colour) != 0;
}

// The values the scan of one king move reads.
struct TKingMove {
  TScreeningState& state;
  TScreenedReply& reply;
  int8_t& edgeScore;
  const int from;  // the king's old square
  const int to;    // and its new one
  std::optional<bool> bStrong{};

  TChessboard& Node() const { return state.node; }
  TChessboard& Child() const { return reply.child; }
  const TScreenedNode& Values() const { return state.values; }
  // Black plays strong, asked of the position after the move once.
  bool IsBlackStrong() {
    if (!bStrong) bStrong = HasBlackCounterplay(Child(), std::nullopt);
    return *bStrong;
  }
};

// A white pawn beside the new king square is a target only while Black has
// the material to want it and the pawn is no harmless straggler.
bool IsWhitePawnWorthLittle(const TKingMove& move, int square) {
  const TChessboard& node = move.Node();
  const uint8_t* counts = node.m_aFigureCounts;
  const TScreenedNode& values = move.Values();
  const bool bBlackWantsIt = CountOfficers(counts, BLACK) >= 2 || HasHeavyFigure(node, BLACK) ||
                             values.BlackPawnsA.m_nCount != 0 || values.BlackPawnsB.m_nCount != 0;
  if (!bBlackWantsIt) return false;
  const int file = FileOf(square), rank = RankOf(square);
  if (node.HasPawnOrWhiteKingInFileBandAboveRank(file, rank)) return true;
  for (int above = rank + 1; above < WHITE_EIGHTH_RANK; ++above)
    if (node.m_Board[MakeSquare(file, above)] == WHITE_PAWN) return true;
  if (Material(node, BLACK) >= Material(node, WHITE) + BLACK_MATERIAL_FAR_AHEAD) return true;
  return move.Node().CanBlackCaptureOnSquareAfterLiftingFigure(file, WHITE_EIGHTH_RANK, square);
}

// A: the king now attacks a white figure that White does not cover, that
// Black could not take before, and that wins no black officer.
void ScoreWhiteFigureBeside(TKingMove& move, int square) {
  TChessboard& node = move.Node();
  TChessboard& child = move.Child();
  const TScreenedNode& values = move.Values();
  TScreenedReply& reply = move.reply;
  const int file = FileOf(square), rank = RankOf(square);
  if (SquareDistance(square, move.from) <= 1 || child.IsSquareAttackedByWhite(file, rank)) return;
  if (!values.bHorizonWithin14 && (node.CanWhiteFigureWinBlackOfficer(square) || node.CanBlackCaptureOnSquare(file, rank)))
    return;
  if (node.m_Board[square] == WHITE_PAWN && IsWhitePawnWorthLittle(move, square)) {
    reply.nScoreMinor -= 1;
    return;
  }
  const uint8_t flights = values.nBlackKingFlights, replyFlights = reply.nReplyBlackKingFlights;
  const uint8_t* childCounts = child.m_aFigureCounts;
  if ((node.m_SpecialHeuristics & SH_FINDFORCEDMATE) && node.m_nPass < EXACT_PASS) {
    reply.nScoreMajor -= 1;
  } else if (replyFlights > flights) {
    reply.nScoreMajor -= 1;
  } else if (TChessboard::GetActiveBlackMaterial(node) + flights < 3 * Material(node, WHITE) / 2 + replyFlights) {
    reply.nScoreMajor -= 1;
  } else if (!child.HasWhiteFigureSafeCheckOrCheckThreat(square) ||
             (CountHeavyFigures(childCounts, BLACK) >= 2 && CountHeavyFigures(childCounts, WHITE) == 0 &&
              flights >= ROOMY_FLIGHTS)) {
    reply.nScoreMinor -= 2;
  } else {
    reply.nScoreMajor -= 1;
  }
}

// The pawn's push stays pinned to the king on the square: they share a rank
// or a diagonal (a push keeps to a file) and the pawn shields the king.
bool IsPushPinned(const TChessboard& position, int pawn, int king) {
  return ShareLine(pawn, king) && FileOf(pawn) != FileOf(king) &&
         position.WouldVacatingSquareExposeBlackKing(FileOf(pawn), RankOf(pawn));
}

// The promotion test: a 2nd-rank pawn whose promotion White answers costs
// the king move its worth, and against little white material the edge
// score too, once per reply.
void TestPawnPromotion(TKingMove& move, int file, int penalty) {
  TChessboard& child = move.Child();
  TScreenedReply& reply = move.reply;
  if (child.EvaluateBlackPawnPromotionOnFile(file, SECOND_RANK) > 0) return;
  reply.nScoreMajor -= int16_t(penalty);
  const int officers = CountWhiteOfficers(child);
  if (officers <= 1 || (officers == 2 && !HasHeavyFigure(child, WHITE))) {
    reply.nScoreMajor -= 1;
    if (move.edgeScore > 0) {
      reply.nScoreMinor -= move.edgeScore;
      move.edgeScore = 0;
    }
  }
}

// How many steps in front of the pawn, down to the 1st rank, the king stands beside.
int CountFrontSquaresBesideKing(int pawn, int king) {
  const int front = pawn - 8;
  if (SquareDistance(front, king) != 1) return 0;
  for (int square = front - 8; square >= 0; square -= 8)
    if (SquareDistance(square, king) != 1) return 1;
  return 2;
}

// B1: a listed pawn beside the new king square.
void ScoreListedPawnBeside(TKingMove& move, int square) {
  TChessboard& node = move.Node();
  TChessboard& child = move.Child();
  TScreenedReply& reply = move.reply;
  const int file = FileOf(square), rank = RankOf(square);
  const bool bFar = move.Values().bHorizonWithin14;
  if (child.EvaluateBlackPawnThreat(file, rank) == 0) {
    reply.nScoreMinor += HasHeavyFigure(child, WHITE) ? 1 : 4;
    return;
  }
  const bool bPinnedAfter = IsPushPinned(child, square, move.to);
  if (IsPushPinned(node, square, move.from)) {
    if (bPinnedAfter) return;
    reply.nScoreMinor -= int16_t(2 + CountFrontSquaresBesideKing(square, move.to));
    if (!bFar && rank == SECOND_RANK) TestPawnPromotion(move, file, 1);
  } else if (!bFar && rank == SECOND_RANK && !bPinnedAfter &&
             child.EvaluateBlackPawnPromotionOnFile(file, SECOND_RANK) <= 0) {
    reply.nScoreMajor -= 1;
  }
}

// B2: an unlisted pawn beside the new king square that threatens to run.
void ScoreThreateningPawnBeside(TKingMove& move, int square) {
  TScreenedReply& reply = move.reply;
  const int rank = RankOf(square);
  if (!HasHeavyFigure(move.Child(), WHITE)) {
    reply.nScoreMinor -= 4;
  } else if (move.IsBlackStrong()) {
    const TSquareSet& listed = move.Values().BlackPawnsA;
    bool bLowerListed = false;
    for (int i = 0; i < listed.m_nCount; ++i) bLowerListed |= RankOf(listed.m_aSquares[i]) < rank;
    reply.nScoreMinor -= bLowerListed ? 1 : 4;
  } else {
    reply.nScoreMinor -= 1;
  }
  if (!move.Values().bHorizonWithin14 && rank == SECOND_RANK) TestPawnPromotion(move, FileOf(square), 2);
}

// B3: a quiet pawn beside the new king square: the king in front of it
// blocks it, a pawn left where White wins it or its way is a loss.
void ScoreQuietPawnBeside(TKingMove& move, int square) {
  TChessboard& child = move.Child();
  TScreenedReply& reply = move.reply;
  const int file = FileOf(square), rank = RankOf(square);
  if (square == move.to + 8 && reply.nCapturedKind == 0) {
    if (move.IsBlackStrong() && !child.HasPawnOrWhiteKingInFileBandBelowRank(file, rank)) reply.nScoreMinor += 2;
    return;
  }
  if (SquareDistance(square, move.from) <= 1 || !move.IsBlackStrong() ||
      child.HasPawnOrWhiteKingInFileBandBelowRank(file, rank))
    return;
  const auto isHeldByWhite = [&](int f, int r) {
    return !child.IsSquareAttackedByBlackExceptKingWithSquareEmptied(f, r, move.from);
  };
  if (child.IsSquareAttackedByWhite(file, rank) && isHeldByWhite(file, rank)) {
    reply.nScoreMajor -= 1;
    return;
  }
  const int front = square - 8;
  const TFigureCode blocker = child.m_Board[front];
  const bool bFrontContested = child.IsSquareAttackedByWhite(file, rank - 1) ||
                               (IsWhite(blocker) && blocker != WHITE_QUEEN && blocker != WHITE_KING);
  if (bFrontContested && isHeldByWhite(file, rank - 1)) reply.nScoreMinor -= 3;
}

// C: a black officer the king leaves behind that White attacks more often
// than Black defends it.
int CountCountedAttackers(const uint8_t* entries, int count) {
  int counted = 0;
  bool bBlockedLine = false;
  for (int i = 0; i < count; ++i) {
    const uint8_t entry = entries[i];
    if (entry & ATTACKER_PINNED) {
      bBlockedLine |= (entry & ATTACKER_XRAY) != 0;
      continue;
    }
    if (bBlockedLine && i > 0 && (entries[i - 1] & ATTACKER_XRAY)) continue;
    ++counted;
  }
  return counted;
}

void ScoreOfficerLeftBehind(TKingMove& move, int square) {
  TChessboard& node = move.Node();
  TChessboard& child = move.Child();
  const TFigureCode officer = node.m_Board[square];
  if (!IsBlack(officer) || KindOf(officer) < BISHOP || KindOf(officer) == KING) return;
  if (SquareDistance(square, move.to) <= 1) return;
  const int file = FileOf(square), rank = RankOf(square);
  uint8_t white[32], black[32];
  const int attackers = CountCountedAttackers(white, child.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, white));
  const int defenders = CountCountedAttackers(black, child.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, black));
  if (attackers == 0 || attackers <= defenders) return;
  const uint8_t* counts = node.m_aFigureCounts;
  const bool bNoHeavyFigures = CountHeavyFigures(counts, WHITE) + CountHeavyFigures(counts, BLACK) == 0;
  const uint8_t kind = KindOf(officer);
  const uint8_t plain = PlainClassOfKind(kind);
  move.reply.nScoreMajor += plain == 2 && bNoHeavyFigures && !move.Values().bBlackPromotionThreat ? 3 : plain;
}

void ScanNeighbourhood(TKingMove& move) {
  const TChessboard& node = move.Node();
  const TScreenedNode& values = move.Values();
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const int file = FileOf(move.to) + dx, rank = RankOf(move.to) + dy;
      if (IsOnBoard(file, rank)) {
        const int square = MakeSquare(file, rank);
        const TFigureCode figure = node.m_Board[square];
        if (IsWhite(figure))
          ScoreWhiteFigureBeside(move, square);
        else if (figure == BLACK_PAWN && values.BlackPawnsA.Contains(TSquare(square)))
          ScoreListedPawnBeside(move, square);
        else if (figure == BLACK_PAWN && move.Child().EvaluateBlackPawnThreat(file, rank) != 0)
          ScoreThreateningPawnBeside(move, square);
        else if (figure == BLACK_PAWN)
          ScoreQuietPawnBeside(move, square);
      }
      const int behindFile = FileOf(move.from) + dx, behindRank = RankOf(move.from) + dy;
      if (move.reply.nCapturedClass < 2 && IsOnBoard(behindFile, behindRank))
        ScoreOfficerLeftBehind(move, MakeSquare(behindFile, behindRank));
    }
}

// The pawn-list sums for a king square: how far the listed pawns stand
// (weighted by rank), how many stand beside it, and how many it also guards
// the way of.
struct TPawnProximity {
  int distance = 0;
  int beside = 0;
  int front = 0;
};

TPawnProximity MeasurePawnProximity(const TSquareSet& pawns, int king) {
  TPawnProximity sums;
  for (int i = 0; i < pawns.m_nCount; ++i) {
    const int pawn = pawns.m_aSquares[i];
    const int weight = PAWN_RANK_WEIGHT[RankOf(pawn)], distance = SquareDistance(pawn, king);
    sums.distance += weight * (distance - 1);
    if (distance != 1) continue;
    sums.beside += weight;
    if (RankOf(pawn) >= 1 && SquareDistance(pawn - 8, king) == 1) {
      sums.front += weight;
      if (RankOf(pawn) >= 2 && SquareDistance(pawn - 16, king) == 1) sums.front += weight;
    }
  }
  return sums;
}

bool IsProximityScored(const TKingMove& move) {
  const TChessboard& node = move.Node();
  const TScreenedNode& values = move.Values();
  if (values.bHorizonWithin14 || !values.bBlackCounterplay) return false;
  const uint8_t* counts = node.m_aFigureCounts;
  const int activeOfficers = TChessboard::GetActiveBlackMaterial(node) - counts[FC_BLACK_PAWNS];
  return !(CountOfficers(counts, BLACK) >= 3 && CountHeavyFigures(counts, BLACK) > 0 &&
           activeOfficers >= STRONG_OFFICER_MATERIAL);
}

void ScorePawnProximity(TKingMove& move) {
  const TScreenedNode& values = move.Values();
  TScreenedReply& reply = move.reply;
  const auto change = [&](const TSquareSet& pawns) {
    const TPawnProximity before = MeasurePawnProximity(pawns, move.from), after = MeasurePawnProximity(pawns, move.to);
    return TPawnProximity{after.distance - before.distance, after.beside - before.beside, after.front - before.front};
  };
  if (const TSquareSet& escorted = values.BlackPawnsB; escorted.m_nCount != 0) {
    const TPawnProximity delta = change(escorted);
    reply.nScoreMinor += int16_t(delta.distance / 4 - delta.front / 2 - delta.beside / 2);
    if (escorted.m_nCount > 1 && move.Child().CountListedSquaresNearBlackKing(escorted) > 1) reply.nScoreMajor -= 2;
  }
  if (const TSquareSet& listed = values.BlackPawnsA; listed.m_nCount != 0) {
    const TPawnProximity delta = change(listed);
    if (!HasHeavyFigure(move.Node(), WHITE))
      reply.nScoreMinor += int16_t(delta.distance / 16 - delta.beside / 8 - delta.front / 8);
    else
      reply.nScoreMinor += int16_t(delta.distance / 8 - delta.beside / 4 - delta.front / 4);
  }
}

}  // namespace

void ScoreKingNeighbourhood(TScreeningState& state, TScreenedReply& reply, int8_t& edgeScore) {
  TKingMove move{.state = state, .reply = reply, .edgeScore = edgeScore, .from = reply.move.m_From, .to = reply.move.m_To};
  ScanNeighbourhood(move);
  if (IsProximityScored(move)) ScorePawnProximity(move);
}

}  // namespace screening
