// The screening stages of replies that move a black knight, rook or queen.
// A knight is a weaker defence away from the centre and its king and a
// stronger one where it forks White's officers; a rook or queen that White
// can win is judged by the material at stake, otherwise by its mobility and
// by the lines it keeps on the squares around the two kings. They only move
// replies up or down the list.

#include <algorithm>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr uint8_t KNIGHT_VALUE = 3;
constexpr uint8_t BELOW_QUEEN_VALUE = 8;
constexpr int LATE_PLIES = 12;
constexpr int QUEEN_CAPTURE_GATE_PLIES = 23;
constexpr int STRONG_BLACK_MATERIAL = 15;
constexpr int PROMOTION_ORIGIN_MIN = 40;  // the 6th rank and above

bool ChecksWhiteKing(const TChessboard& child) { return child.m_WhiteKingChecker != CHECKER_NONE; }
bool IsFindForcedMate(const TChessboard& node) { return node.m_SpecialHeuristics & SH_FINDFORCEDMATE; }
int CountUnmarked(const uint8_t* entries, int count) {
  return int(std::count_if(entries, entries + count, IsUnmarkedAttacker));
}
int Sign(int value) { return (value > 0) - (value < 0); }

// Both sides' material after the reply.
struct TMaterial {
  int black;
  int white;
};
TMaterial MaterialAfter(const TChessboard& child) { return {Material(child, BLACK), Material(child, WHITE)}; }

// The king test of the exchange rules: the taker stands next to the white
// king, unguarded and attacked by nothing but the king, and after the king
// takes it Black still has a safe move with a figure.
bool IsTakerKingBait(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  const int whiteKing = child.m_WhiteKing.Square();
  return !state.values.bHorizonWithin14 && SquareDistance(to, whiteKing) == 1 &&
         !child.IsSquareAttackedByBlack(FileOf(to), RankOf(to)) &&
         !child.IsSquareAttackedByWhiteExceptKing(FileOf(to), RankOf(to)) &&
         child.TestAfterMoveInPlace<TInPlaceFollowUp::SAFE_BLACK_FIGURE_MOVE>(to, whiteKing, to);
}

// The black threats to white officers that follow the white king's capture.
int CountThreatsAfterKingTakes(TScreenedReply& reply) {
  const int to = reply.move.m_To;
  return reply.child.TestAfterMoveInPlace<TInPlaceFollowUp::COUNTED_OFFICER_TEST>(to, reply.child.m_WhiteKing.Square(), to);
}

// --- Knight replies -------------------------------------------------------

// Where the knight lands: toward the edge or away from the centre and its
// king is a weaker defence.
void ScoreKnightPlacement(const TScreeningState& state, TScreenedReply& reply, const TMaterial& material) {
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const TScreenedNode& values = state.values;
  const int from = reply.move.m_From, to = reply.move.m_To;
  const bool bBlackFullyActive = !values.bHorizonWithin8 && !IsFindForcedMate(node) &&
                                 reply.nReplyBlackKingFlights >= 3 && material.black >= 3 * material.white / 2;
  const bool bQuietAndSafe = (reply.nCapturedKind == 0 || reply.nCapturedKind == PAWN) && !reply.bMovedFigureWasEnPrise;
  if (!bQuietAndSafe && !bBlackFullyActive) {
    if (reply.nCapturedKind == 0 && IsEdgeSquare(to)) reply.nScoreMinor += 1;
    return;
  }
  reply.nScoreMinor += int16_t(SquareCentreDistance(to) - SquareCentreDistance(from));
  if ((node.m_wFlags & 0x2) || bBlackFullyActive) {
    const int king = node.m_BlackKing.Square();
    reply.nScoreMinor += int16_t((SquareDistance(to, king) - SquareDistance(from, king)) / 2);
  }
  if (!values.bHorizonWithin14 && child.CanSideToMoveWinLastMovedFigure() && child.CanWhiteMoveToSquareWithCheck(to))
    reply.nScoreMinor += 1;
}

// With few white officers the knight's jumps onto White's line figures count.
void ScoreKnightAttacksOnLineFigures(const TScreeningState& state, TScreenedReply& reply) {
  if (state.values.nWhiteOfficers > 2 || state.values.nBlackOfficers < 2) return;
  const TBitboard jumps = g_abbKnightAttacks[reply.move.m_To];
  for (int square = 0; square < 64; ++square) {
    if (!HasSquare(jumps, square)) continue;
    const TFigureCode figure = reply.child.m_Board[square];
    if (IsWhite(figure) && (KindOf(figure) & (BISHOP | ROOK))) reply.nScoreMinor -= 1;
  }
}

// The knight left the promotion square's neighbourhood of a white pawn.
struct TPromotionFlags {
  bool bBehind = false;
  bool bNearby = false;
};
TPromotionFlags KnightPromotionFlags(const TScreeningState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  const int from = reply.move.m_From;
  TPromotionFlags flags;
  // The white king's checker field still names the check White's last move answered.
  flags.bBehind = RankOf(from) == 7 && node.m_Board[from - 8] == WHITE_PAWN &&
                  ((node.m_WhiteKingChecker != CHECKER_NONE && node.m_WhiteKingChecker != from) ||
                   !node.IsSquareAttackedByUnpinnedWhitePawn(FileOf(from), RankOf(from)));
  flags.bNearby = !flags.bBehind && from >= PROMOTION_ORIGIN_MIN && reply.child.CanWhitePromoteOnKnightSquareOfLastOrigin();
  return flags;
}

// White wins the knight: the reply costs Black by what is at stake.
void ScoreWinnableKnight(TScreenedReply& reply, const TMaterial& material, const TPromotionFlags& flags) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  const int16_t loss = flags.bNearby || child.CanSideToMoveWinLastMovedFigure() ? 2 : 1;
  if (material.black < material.white) {
    reply.nScoreMinor += loss;
  } else if (flags.bNearby) {
    reply.nScoreMinor += 2;
  } else if (child.CanWhiteCaptureOnSquareSafelyByMoves(FileOf(to), RankOf(to))) {
    reply.nScoreMinor += loss;
  } else {
    const TSquare topOfficer = child.GetSoleTopWhiteOfficerSquare();
    if (topOfficer == NO_SQUARE || !child.CanBlackCaptureFigureOnSquare(topOfficer)) reply.nScoreMinor += loss;
  }
}

// Whether the knight holds its square against White's attackers, so that
// its jumps onto White's officers are a real fork.
bool DoesKnightHoldSquare(TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To, file = FileOf(to), rank = RankOf(to);
  const int whiteKing = child.m_WhiteKing.Square();
  const bool bBlackKingBeside = SquareDistance(child.m_BlackKing.Square(), to) == 1;
  const uint8_t checker = child.m_WhiteKingChecker;
  if (checker != CHECKER_NONE && checker != to) {  // a discovered or double check
    if (SquareDistance(whiteKing, to) != 1) return true;
    return child.IsSquareAttackedByBlackWithSquareEmptied(file, rank, whiteKing);
  }
  uint8_t attackers[16];
  uint8_t attackerCount = child.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  if (child.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) child.KeepWhiteRookSquares(attackers, attackerCount);
  if (attackerCount == 0) return true;
  const TSquare least = child.PickLeastValuableFigure(attackerCount, attackers);
  if (least == NO_SQUARE) return true;
  if (FigureValue(child.m_Board[least]) < KNIGHT_VALUE) return false;  // a pawn attacks it

  uint8_t defenders[16];
  int defenderCount = 0;
  if (least == whiteKing) {
    if (bBlackKingBeside) return true;
    uint8_t defender;
    if (child.FindBlackAttackerOfSquareWithSquareEmptied<NoKing, SkipPinned>(file, rank, defender, whiteKing)) return true;
  } else if (attackerCount == 1) {
    defenderCount = child.ListBlackAttackersOfSquareWithSquareEmptied<NoKing, SkipPinned, NoXRay>(file, rank, defenders, least);
  } else {
    defenderCount = child.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, defenders);
  }
  if (defenderCount == 0) return attackerCount == 1 && bBlackKingBeside;
  const TSquare leastDefender = defenderCount == 1 ? TSquare(defenders[0]) : child.PickLeastValuableFigure(defenderCount, defenders);
  const int defenderValue = FigureValue(child.m_Board[leastDefender & 63]);
  const int unmarkedAttackers = CountUnmarked(attackers, attackerCount);
  if (attackerCount >= 2 && unmarkedAttackers >= 2) {
    const TSquare second = child.PickLeastValuableFigureExcept(attackerCount, attackers, least);
    if (second != NO_SQUARE && defenderValue > FigureValue(child.m_Board[second])) return false;
  }
  if (defenderCount != 1 || unmarkedAttackers <= 1) return true;
  if (defenderValue < FigureValue(child.m_Board[least])) return true;
  return bBlackKingBeside && unmarkedAttackers <= 2;
}

// --- Rook replies ---------------------------------------------------------

enum class TRookExchange : uint8_t { PLACEMENT, ATTACKERS, SCORED };

// Steps 1 to 5 of the rook's exchange test: whether Black's material, or
// what Black gains after the white king takes, makes the rook's loss
// bearable (then only its placement counts).
TRookExchange WeighRookMaterial(const TScreeningState& state, TScreenedReply& reply, const TMaterial& material) {
  TChessboard& child = reply.child;
  const bool bHeavy = reply.nCapturedKind & ROOK;
  if (bHeavy && material.black - 5 >= material.white) return TRookExchange::PLACEMENT;
  if (reply.nCapturedKind == 0 || reply.nCapturedKind == PAWN) return TRookExchange::ATTACKERS;
  const TSquare onlyGuarded = child.GetSquareGuardedOnlyByCapturedFigure();
  if (onlyGuarded != NO_SQUARE && child.m_Board[onlyGuarded] >= 0x44) return TRookExchange::PLACEMENT;
  const int bait = IsTakerKingBait(state, reply);
  if (CountBlackOfficers(child) < 3) return TRookExchange::ATTACKERS;
  if (material.black - 5 + 2 * bait >= material.white) return TRookExchange::PLACEMENT;
  if (bait == 0 || !ChecksWhiteKing(child)) return TRookExchange::ATTACKERS;
  const int threats = CountThreatsAfterKingTakes(reply);
  return material.black - 5 + 2 * (bait + 2 * threats) >= material.white ? TRookExchange::PLACEMENT
                                                                         : TRookExchange::ATTACKERS;
}

// Steps 6 to 8: the rook short of defenders, or attacked by a cheaper figure.
TRookExchange ScoreRookAttackers(const TScreeningState& state, TScreenedReply& reply, const TMaterial& material) {
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int from = reply.move.m_From, to = reply.move.m_To, file = FileOf(to), rank = RankOf(to);
  const bool bCheck = ChecksWhiteKing(child);
  uint8_t attackers[16], defenders[16];
  const uint8_t attackerCount = child.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  if (attackerCount == 0) return TRookExchange::PLACEMENT;
  if (reply.nCapturedKind != 0 && state.values.bBlackPromotionThreat && attackerCount == 1 &&
      child.m_Board[attackers[0] & 63] == WHITE_KING && bCheck &&
      child.TestWhiteKingCheckNearFirstRank(state.values.sqBlackPromotingPawn))
    return TRookExchange::PLACEMENT;
  const uint8_t defenderCount = child.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, defenders);
  if (defenderCount < attackerCount) {
    const bool bHeavy = reply.nCapturedKind & ROOK;
    reply.nScoreMajor += 2;
    if (!(bHeavy && material.black >= material.white && material.black >= STRONG_BLACK_MATERIAL)) reply.nScoreMajor += 1;
    if (bCheck) reply.nScoreMajor += node.m_nMoves >= LATE_PLIES ? 3 : 2;
    return TRookExchange::SCORED;
  }
  const TSquare least = child.PickLeastValuableFigure(attackerCount, attackers);
  if (least == NO_SQUARE) return TRookExchange::PLACEMENT;
  const uint8_t kind = KindOf(child.m_Board[least]);
  if (kind == PAWN) {
    reply.nScoreMajor += 3;
    return TRookExchange::SCORED;
  }
  if (kind != BISHOP && kind != KNIGHT) return TRookExchange::PLACEMENT;
  if (defenderCount == 0)
    reply.nScoreMajor += 1;
  else if (reply.nCapturedKind == 0)
    reply.nScoreMinor += 2;
  else if (SquareDistance(to, node.m_BlackKing.Square()) <= 1)
    reply.nScoreMinor -= 1;
  if ((node.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) &&
      std::find(std::begin(node.m_aDLFUSquares), std::end(node.m_aDLFUSquares), from) != std::end(node.m_aDLFUSquares))
    reply.nScoreMajor += 1;
  return TRookExchange::SCORED;
}

void ScoreRookPlacement(TScreeningState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  if (!ScoreRookPlacementLines(node, reply)) return;
  if (node.m_aFigureCounts[FC_BLACK_QUEENS] == 0) return;
  const int gain = ZoneLinesGain(state, reply);
  // A rook that gives up lines to win a lone white officer keeps its score.
  if (gain < 0 && !state.values.bHorizonWithin14 && !IsFindForcedMate(node) &&
      reply.child.CanBlackCaptureSingleWhiteOfficer())
    return;
  reply.nScoreMinor -= int16_t(gain);
}

// --- Queen replies --------------------------------------------------------

// A black pawn guards the queen's square from the left (file - 1) or the
// right (file + 1), free to retake: not pinned to its king, or pinned along
// the very diagonal of its capture.
bool IsFreeGuardPawn(TChessboard& child, int pawn, int fileStep) {
  const int king = child.m_BlackKing.Square();
  if (!ShareLine(pawn, king)) return true;
  const int fileDiff = FileOf(pawn) - FileOf(king), rankDiff = RankOf(pawn) - RankOf(king);
  if (fileDiff == fileStep * rankDiff) return true;
  const bool bOnOuterFile = FileOf(pawn) == (fileStep < 0 ? 0 : 7);
  if (bOnOuterFile && ((child.m_wFlags2 & F2_BLACK_KING_EDGE_DISTANCE) || fileDiff != 0)) return true;
  return !child.WouldVacatingSquareExposeBlackKing(FileOf(pawn), RankOf(pawn));
}

bool HasFreeGuardPawn(TChessboard& child, int to) {
  if (child.m_aFigureCounts[FC_BLACK_PAWNS] == 0 || RankOf(to) >= 6) return false;
  // The left pawn (from file - 1) captures along the diagonal where the file
  // difference to the king is minus the rank difference.
  if (FileOf(to) > 0 && child.m_Board[to + 7] == BLACK_PAWN && IsFreeGuardPawn(child, to + 7, -1)) return true;
  return FileOf(to) < 7 && child.m_Board[to + 9] == BLACK_PAWN && IsFreeGuardPawn(child, to + 9, 1);
}

// The queen holds its square: it took material enough, or after a capture a
// single attacker cannot take it without Black taking back.
bool IsQueenHeld(TScreenedReply& reply, const TMaterial& material) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To, file = FileOf(to), rank = RankOf(to);
  if (material.black - 9 <= material.white) return false;
  if (reply.nCapturedKind == QUEEN) return true;
  if (reply.nCapturedKind < BISHOP || HasFreeGuardPawn(child, to)) return false;
  uint8_t attackers[16];
  const uint8_t count = child.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  return count == 1 && child.IsSquareAttackedByBlackWithSquareEmptied(file, rank, attackers[0] & 63);
}

// Black's material stands the queen's loss, counting what Black gains when
// the white king is the one to take it.
bool DoesMaterialHoldQueenLoss(const TScreeningState& state, TScreenedReply& reply, const TMaterial& material) {
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const bool bGate = node.m_nMoves < QUEEN_CAPTURE_GATE_PLIES ? reply.nCapturedKind >= BISHOP : (reply.nCapturedKind & ROOK);
  const int bait = bGate && IsTakerKingBait(state, reply);
  const int blackOfficers = CountBlackOfficers(child);
  bool bHolds = false;
  if (bGate && blackOfficers >= 3) {
    if (material.black - 8 + 2 * bait >= material.white)
      bHolds = true;
    else if (bait != 0 && ChecksWhiteKing(child))
      bHolds = material.black + 2 * (bait + 2 * CountThreatsAfterKingTakes(reply)) - 5 >= material.white;
  }
  return bHolds || (reply.nCapturedKind >= BISHOP && material.black - 9 >= material.white + 5 && blackOfficers >= 3 &&
                    CountWhiteOfficers(child) <= 1);
}

enum class TQueenExchange : uint8_t { GO_ON, STOP };

TQueenExchange ScoreQueenExchange(const TScreeningState& state, TScreenedReply& reply, const TMaterial& material) {
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int to = reply.move.m_To, file = FileOf(to), rank = RankOf(to);
  if (state.values.bHorizonWithin8) return TQueenExchange::GO_ON;
  uint8_t attackers[16];
  const uint8_t attackerCount = child.ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers);
  if (attackerCount == 0) return TQueenExchange::GO_ON;
  reply.bQueenSafe = IsQueenHeld(reply, material);
  if (reply.bQueenSafe) return TQueenExchange::GO_ON;
  if (reply.bSafeCheckingReply || DoesMaterialHoldQueenLoss(state, reply, material)) return TQueenExchange::GO_ON;

  uint8_t defenders[16];
  const uint8_t defenderCount = child.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, defenders);
  const int unmarked = CountUnmarked(defenders, defenderCount);
  bool bCheaperAttacker = false;
  const bool bOverloaded = unmarked == 1 && attackerCount > 1 && SquareDistance(to, node.m_BlackKing.Square()) == 1;
  if (unmarked != 0 && !bOverloaded) {
    bCheaperAttacker = child.HasListedFigureBelowValue(attackerCount, attackers, BELOW_QUEEN_VALUE);
    if (!bCheaperAttacker) return TQueenExchange::GO_ON;
  }
  const uint8_t* counts = node.m_aFigureCounts;
  if (child.DidLastMoveTakeDecisiveWhiteFigure() && CountHeavyFigures(counts, BLACK) >= 2 && CountOfficers(counts, BLACK) > 2)
    reply.nScoreMinor += 6;
  else if (reply.nCapturedKind == QUEEN)
    reply.nScoreMajor += IsFindForcedMate(node) ? 1 : 4;
  else
    reply.nScoreMajor += 5;
  if (!bCheaperAttacker && ChecksWhiteKing(child)) {
    if (node.m_wFlags & 0x2)
      reply.nScoreMajor += 4;
    else
      reply.nScoreMinor += 6;
  }
  return TQueenExchange::STOP;
}

// A queen that gains room is a stronger defence, the more so when Black's
// material and checks beside the white king make an active queen dangerous.
void ScoreQueenMobility(const TScreeningState& state, TScreenedReply& reply, const TMaterial& material) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int from = reply.move.m_From, to = reply.move.m_To;
  const int before = uint8_t(node.CountBlackBishopMobility(from) + node.CountBlackRookMobility(from));
  const int after = uint8_t(child.CountBlackBishopMobility(to) + child.CountBlackRookMobility(to));
  const bool bCheck = ChecksWhiteKing(child);
  int gain = (after - before) / (before <= 3 ? 4 : 6);
  if (after > before && !state.values.bHorizonWithin14 && !bCheck && !IsFindForcedMate(node) &&
      material.black >= 4 * material.white / 3 && !state.values.bBlackFigureHasSafeMove &&
      child.HasBlackCheckingMoveNextToWhiteKing(0, NO_SQUARE))
    gain = child.CanBlackCaptureSoleHeavyFigure() ? after - before : (after - before) / 2;
  if (gain != 0) {
    if (after > 10 && before > 10)
      reply.nScoreMinor -= int16_t(gain);
    else
      reply.nScoreMajor -= int16_t(gain);
  } else if (after > 2 * before && before < 5) {
    reply.nScoreMajor -= 1;
  } else if (after > before + 2 && !bCheck && !IsFindForcedMate(node) && child.TestRaysFromSquare(to) &&
             !node.TestRaysFromSquare(from)) {
    reply.nScoreMinor -= 1;
  }
}

void ScoreKnightReply(TScreeningState& state, TScreenedReply& reply) {
  const TMaterial material = MaterialAfter(reply.child);
  if (!ChecksWhiteKing(reply.child)) ScoreKnightPlacement(state, reply, material);
  ScoreKnightAttacksOnLineFigures(state, reply);
  if (state.values.bHorizonWithin14) return;
  const TPromotionFlags flags = KnightPromotionFlags(state, reply);
  const int promotion = flags.bBehind || flags.bNearby;
  if (promotion + (material.black > material.white) + state.values.nBlackKingFlights < 3) return;
  if (reply.child.CanWhiteWinLastMovedBlackFigure()) {
    ScoreWinnableKnight(reply, material, flags);
    return;
  }
  if (promotion || material.black < material.white) return;
  if (DoesKnightHoldSquare(reply)) reply.nScoreMinor -= reply.child.CountWhiteOfficersAKnightJumpFrom(reply.move.m_To);
}

void ScoreRookReply(TScreeningState& state, TScreenedReply& reply) {
  if (!state.values.bHorizonWithin8 && !reply.bDiscoveredCheckReply) {
    const TMaterial material = MaterialAfter(reply.child);
    if (WeighRookMaterial(state, reply, material) == TRookExchange::ATTACKERS &&
        ScoreRookAttackers(state, reply, material) == TRookExchange::SCORED)
      return;
  }
  ScoreRookPlacement(state, reply);
}

void ScoreQueenReply(TScreeningState& state, TScreenedReply& reply) {
  const TMaterial material = MaterialAfter(reply.child);
  if (ScoreQueenExchange(state, reply, material) == TQueenExchange::STOP || reply.nCapturedKind != 0) return;
  ScoreQueenMobility(state, reply, material);
  reply.nScoreMinor -= int16_t(ZoneLinesGain(state, reply));
}

}  // namespace

// How many more squares around the kings the moved line figure reaches:
// around the white king, and around the black king too when White has
// enough line figures to use the opened lines.
int ZoneLinesGain(TScreeningState& state, TScreenedReply& reply) {
  return CountZoneLinesGain<&TChessboard::ListBlackKingZoneSquaresOnLinesOf>(
      state.node, reply.child, reply.move.m_From, reply.move.m_To, state.values.nWhiteLineFigures,
      state.loop.anWhiteKingZoneOnLines, state.loop.anBlackKingZoneOnLines);
}

bool ScoreRookPlacementLines(const TChessboard& node, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const int from = reply.move.m_From, to = reply.move.m_To;
  if (node.m_wFlags & F_QUICK_SEARCH_DEEPER) {
    const int king = node.m_BlackKing.Square();
    const int before = std::min(3, SquareDistance(from, king)), after = std::min(3, SquareDistance(to, king));
    reply.nScoreMajor += int16_t(Sign(after - before));
    return false;
  }
  if ((node.m_SpecialHeuristics & SH_KEYLINE) && node.m_pProblem && FileOf(to) == node.m_pProblem->m_nKeyLineFile) {
    reply.nScoreMajor -= 3;
    return false;
  }
  reply.nScoreMinor -= int16_t((child.CountBlackRookMobility(to) - node.CountBlackRookMobility(from)) / 4);
  const int whiteKing = node.m_WhiteKing.Square();
  reply.nScoreMinor += int16_t(ShareRankOrFile(from, whiteKing) - ShareRankOrFile(to, whiteKing));
  if (child.SeesUndefendedWhiteMinorFigureOnRookLines(to)) reply.nScoreMinor -= 1;
  return true;
}

void ScoreOfficerReply(TScreeningState& state, TScreenedReply& reply) {
  switch (KindOf(reply.nMovingFigure)) {
    case KNIGHT: ScoreKnightReply(state, reply); break;
    case ROOK: ScoreRookReply(state, reply); break;
    case QUEEN: ScoreQueenReply(state, reply); break;
    default: break;
  }
}

}  // namespace screening
