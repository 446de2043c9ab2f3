// The rules of SH_DONTLETFIGUREUNBLOCK in the pattern evaluator. The
// heuristic assumes that up to eight black figures stay hemmed in by their
// own men and that White mates without letting any of them out. When Black's
// reply moved one of them, the rules decide whether the move is tolerated
// (the figure stays near home, White wins it, White has a mating net anyway),
// whether White mates so quickly that the reply needs no search (drop), or
// whether the reply broke the assumption (doubtful).
//
// Strict mode judges a figure that leaves its listed square by a few plain
// tests. Lenient mode, which the relaxation of the heuristics switches on,
// follows each figure to its present square and looks for reasons to let it
// go before it asks short mate probes; a probe that finds a mate "but for
// quiet escapes" only ranks the reply lower.

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

namespace {

int8_t ApplyStrictUnblockedFigureRules(TChessboard& position);
uint8_t CountAttackersOfBlockedKing(const TChessboard& position);
uint8_t CountInnerFlightsWithKingLifted(TChessboard& position);

// Indices of the problem's start material (kings counted with the figures).
constexpr int START_WHITE_FIGURES = 2;
constexpr int START_BLACK_FIGURES = 4;

constexpr uint8_t FLIGHTS_UNKNOWN = 255;

// The black king's square on the edge, as the position keeps it.
bool IsBlackKingOnEdge(const TChessboard& position) { return position.BlackKingEdgeDistance() == 0; }

// The square diagonally next to a corner, toward the middle of the board.
int CornerDiagonalNeighbour(int corner) {
  return MakeSquare(FileOf(corner) == 0 ? 1 : 6, RankOf(corner) == 0 ? 1 : 6);
}

// White's last move (the parent's) took a figure: its target held one in the
// grandparent and it was no pass. False without a grandparent.
bool WasWhiteLastMoveCapture(const TChessboard& position) {
  const TChessboard* parent = position.m_pParent;
  if (!parent || !parent->m_pParent) return false;
  const TMove& move = parent->m_LastMove;
  return !move.IsPass() && parent->m_pParent->m_Board[move.m_To] != EMPTY;
}

}  // namespace

// One listed figure under examination in lenient mode: the reply moved it
// from f to s (the last move's target).
struct TChessboard::TListedFigureExam {
  TChessboard& position;
  uint8_t index;             // its entry in the list
  TSquare present;           // s
  TSquare listed;            // the square on which it was listed
  bool bCapturedOfficer;     // the reply took a white officer
  bool bPawnsHeld;           // White's bishops hold the black pawns and the king has at most one flight
  bool& bRankLower;          // the evaluator call's rank-lower mark
  uint8_t nFlights = FLIGHTS_UNKNOWN;

  // The black king's flights, counted with the king lifted.
  uint8_t Flights() {
    if (nFlights == FLIGHTS_UNKNOWN) nFlights = position.CountBlackKingFlightSquaresKingLifted();
    return nFlights;
  }
  bool IsNearHome() const { return SquareDistance(present, listed) <= 1; }
  // White's officers gained since the start minus Black's.
  int OfficerBalance() const {
    if (!position.m_pProblem) return 0;  // no start material to compare with
    const uint8_t* start = position.m_pProblem->m_aMaterial;
    const int white = CountWhiteOfficers(position) - (start[START_WHITE_FIGURES] - 1);
    const int black = CountBlackOfficers(position) - (start[START_BLACK_FIGURES] - 1);
    return int8_t(white - black);
  }
  // A probe's answer: mate but for quiet escapes ranks the reply lower; a
  // mate drops it unless a probe already answered so.
  std::optional<TUnblockOutcome> ProbeVerdict(uint8_t answer) {
    if (answer == BLOCKED_MATE_BUT_QUIET) {
      bRankLower = true;
      return TUnblockOutcome::NextEntry;
    }
    if (answer == BLOCKED_MATE) return bRankLower ? TUnblockOutcome::NextEntry : TUnblockOutcome::Drop;
    return std::nullopt;
  }
};

// The block.

int8_t TChessboard::ApplyUnblockedFigureRules(TPatternCall& call) {
  const TSearchData& data = *m_pSearchData;
  uint8_t flights = FLIGHTS_UNKNOWN;
  const auto liftedFlights = [&] {
    if (flights == FLIGHTS_UNKNOWN) flights = CountBlackKingFlightSquaresKingLifted();
    return flights;
  };
  // Pawns held by White's bishops and a king without room: a black figure on
  // the move changes little.
  if (data.m_bBishopsHoldBlackPawns && CountBlackOfficers(*this) <= 1 && liftedFlights() <= 1) return PATTERN_GO_ON;
  const bool bPawnsHeld =
      data.m_bBishopsHoldBlackPawns && m_aFigureCounts[FC_BLACK_PAWNS] < 5 && liftedFlights() <= 1;
  // White with pawns alone, none beyond the fourth rank (or one on the fifth
  // while a black figure can still move), does not mate a blocked Black.
  if (CountWhiteOfficers(*this) == 0) {
    const TSquare lastPawn = FindLastWhitePawnSquare();
    const int pawn = lastPawn == NO_SQUARE ? -1 : lastPawn;
    if (pawn < 40 && (pawn < 32 || HasBlackNonPawnLegalMove() > 0)) return PATTERN_DOUBTFUL;
  }
  if (data.m_nDLFUSquares == 0) return PATTERN_GO_ON;
  return data.m_bDLFUEff ? ApplyLenientUnblockedFigureRules(call, bPawnsHeld, flights)
                         : ApplyStrictUnblockedFigureRules(*this);
}

namespace {

int8_t ApplyStrictUnblockedFigureRules(TChessboard& position) {
  const TSearchData& data = *position.m_pSearchData;
  const int from = position.m_LastMove.m_From, to = position.m_LastMove.m_To;
  for (uint8_t i = 0; i < data.m_nDLFUSquares; ++i) {
    const TSquare listed = data.m_aDLFUSquares[i];
    if (from != listed) continue;
    // A figure that came to the listed square during the line is not the
    // listed one.
    bool bArrivedLater = false;
    for (const TChessboard* p = position.m_pParent; p && p->m_pParent && !bArrivedLater; p = p->m_pParent)
      bArrivedLater = p->m_LastMove.m_To == listed;
    if (bArrivedLater) continue;
    if (position.HasForcedMateWithSingleDefencesInPlies(7)) return PATTERN_DROP;
    if (position.m_pParent && IsOfficerKind(KindOf(position.m_pParent->m_Board[to]))) return PATTERN_DOUBTFUL;
    if (position.IsSquareAttackedByBlack(FileOf(to), RankOf(to))) return PATTERN_DOUBTFUL;
    if (!position.IsSquareAttackedByWhite(FileOf(to), RankOf(to))) return PATTERN_DOUBTFUL;
    // The figure stands en prise and undefended: White simply takes it.
  }
  return PATTERN_GO_ON;
}

}  // namespace

int8_t TChessboard::ApplyLenientUnblockedFigureRules(TPatternCall& call, bool bPawnsHeld, uint8_t flights) {
  TSearchData& data = *m_pSearchData;
  const TSquare to = m_LastMove.m_To;
  const bool bCapturedOfficer = m_pParent && IsOfficerKind(KindOf(m_pParent->m_Board[to]));
  for (uint8_t i = 0; i < data.m_nDLFUSquares; ++i) {
    const TSquare present = m_aDLFUSquares[i];
    if (present == NO_SQUARE || present != to) continue;
    data.m_nDLFUExaminedIndex = i;
    TListedFigureExam exam{*this, i, present, data.m_aDLFUSquares[i], bCapturedOfficer, bPawnsHeld, call.bRankLower,
                           flights};
    const TUnblockOutcome outcome =
        (m_Board[present] & ROOK) ? JudgeListedHeavyFigure(exam) : JudgeListedMinorFigure(exam);
    switch (outcome) {
      case TUnblockOutcome::Doubtful: return PATTERN_DOUBTFUL;
      case TUnblockOutcome::Drop: return PATTERN_DROP;
      case TUnblockOutcome::Mark:
        if (call.pReply) call.pReply->m_Promotion |= PROMOTION_MARK_REPLY;
        break;
      case TUnblockOutcome::NextEntry: break;
    }
  }
  return PATTERN_GO_ON;
}

// Shared steps.

namespace {

// Their shared steps: reasons to let the figure go, the short mate probes
// (BLOCKED_* answers) and the fallbacks when no probe found a mate.
bool IsCornerRookNetHolding(const TChessboard& position) {
  // A rook next to the cornered king, backed on its lines and with a bishop
  // or queen behind it on the diagonal, holds the king whatever else moves.
  const int king = position.m_BlackKing.Square();
  if (!IsCornerSquare(king) || position.m_aFigureCounts[FC_WHITE_QUEENS] + position.m_aFigureCounts[FC_WHITE_ROOKS] < 2)
    return false;
  const int net = CornerDiagonalNeighbour(king);
  if (position.m_Board[net] != WHITE_ROOK || !position.IsSquareBackedByWhiteRookOrQueen(FileOf(net), RankOf(net)))
    return false;
  const int fileStep = Sign(FileOf(net) - FileOf(king)), rankStep = Sign(RankOf(net) - RankOf(king));
  const TSquare behind = FirstOccupiedOnRay(position.m_bbOccupied, net, fileStep, rankStep);
  return behind != NO_SQUARE && HasAllBits(position.m_Board[behind], WHITE | BISHOP);
}

bool HasWhitePromotionEscape(TChessboard& position, int target) {
  // With a queen on the board a new one decides: White does not need the
  // blocked figure to stay put.
  if (!position.m_aFigureCounts[FC_WHITE_QUEENS]) return false;
  if (position.FindWhitePawnWithLegalPromotion() != NO_PROMOTING_PAWN) return true;
  if (position.m_WhiteKingChecker != CHECKER_NONE) {
    const TSquare pawn = position.FindWhitePawnWithPromotionMove();
    if (pawn != NO_PROMOTING_PAWN && !position.IsSquareAttackedByBlack(FileOf(pawn), RankOf(pawn)) &&
        (g_abbKingAttacks[pawn] & RankSquares(RankOf(pawn)) & position.FiguresWithBits(WHITE, PAWN)) &&
        position.HasWhiteKingFlightSquareInCheck())
      return true;
  }
  return position.CanWhiteMoveOntoSquareAndPromote(target);
}

int RaiseOfficerBalance(TChessboard& position, int balance) {
  // An unstoppable pawn is worth an officer while the balance is even or
  // slightly in White's favour.
  if (balance == 0 || balance == 1) balance += position.IsWhitePawnPromotionUnstoppable();
  return balance;
}

bool IsOtherListedFigureAway(const TChessboard& position, uint8_t index) {
  const TSearchData& data = *position.m_pSearchData;
  if (data.m_nDLFUSquares < 2) return false;
  for (uint8_t j = 0; j < data.m_nDLFUSquares; ++j) {
    const TSquare present = position.m_aDLFUSquares[j];
    if (j != index && present != NO_SQUARE && SquareDistance(present, data.m_aDLFUSquares[j]) > 1) return true;
  }
  return false;
}

uint8_t ProbeMateWithinThreePlies(TChessboard& board, bool bCheckPair, uint8_t index) {
  const auto plain = [bCheckPair](TChessboard& position) {
    return uint8_t(bCheckPair ? position.HasMateInTwoBySingleReplyCheck() : position.HasMateWithinThreePlies());
  };
  if (board.m_nMoves <= 3) return plain(board);
  // Deeper down, the probe knows the figure under examination while the
  // other listed figures are at home.
  const bool bBlockedForm = board.m_nMoves > 7 && !IsOtherListedFigureAway(board, index);
  TChessboard& probe = CopyToChildSlot(board);
  probe.m_pParent = board.m_pParent;
  probe.m_nMoves = 3;
  if (!bBlockedForm) return plain(probe);
  return bCheckPair ? probe.HasMateInTwoBySingleReplyCheckForBlockedFigure()
                    : probe.HasMateWithinThreePliesForBlockedFigure();
}

}  // namespace

uint8_t TChessboard::ProbeMateWithinFivePlies(uint8_t index) {
  if (m_nMoves <= 3) return HasMateWithinThreePlies();
  if (m_nMoves <= 5) return HasMateWithinFivePlies();
  const bool bBlockedForm = m_nMoves > 7 && !IsOtherListedFigureAway(*this, index);
  TChessboard& probe = CopyToChildSlot(*this);
  probe.m_pParent = m_pParent;
  probe.m_nMoves = 5;
  return bBlockedForm ? probe.HasMateWithinFivePliesForBlockedFigure() : uint8_t(probe.HasMateWithinFivePlies());
}

TChessboard::TUnblockOutcome TChessboard::ApplyQuietThreatFallback() {
  return HasWhiteMateByQuietThreats() ? TUnblockOutcome::NextEntry : TUnblockOutcome::Doubtful;
}

TChessboard::TUnblockOutcome TChessboard::ApplyTargetFallback(TListedFigureExam& exam) {
  if (m_nMoves < 7) return ApplyQuietThreatFallback();
  // A figure that the selection marked as one White may let go toward a
  // mate, which has just left the king's zone, while White still mates.
  const TSearchData& data = *m_pSearchData;
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  const TSquare origin = TraceFigureBackToRoot(TSquare(to));
  if (data.m_AuxBlackOfficerSquares.Contains(origin) && m_pParent && m_pParent->IsFigureNearBlackKingZone(from) &&
      !IsFigureNearBlackKingZone(to) && exam.Flights() <= 1 &&
      CountWhiteNonPawnFiguresControllingBlackKingZone<King>() >= 2 && HasWhiteSafeMove() && FindMateInNMoves(4))
    return TUnblockOutcome::NextEntry;
  return ApplyQuietThreatFallback();
}

// A listed black rook or queen on the move.

TChessboard::TUnblockOutcome TChessboard::JudgeListedHeavyFigure(TListedFigureExam& exam) {
  const TSearchData& data = *m_pSearchData;
  const int s = exam.present, file = FileOf(s), rank = RankOf(s);
  if (IsCornerSquare(s) && !exam.bCapturedOfficer) return TUnblockOutcome::NextEntry;
  if (exam.IsNearHome()) return TUnblockOutcome::NextEntry;
  // Back where it stood before White's last move: the figure only swings.
  if (data.m_bAuxBlackOfficerSquaresOn && data.m_AuxBlackOfficerSquares.Contains(exam.listed) && m_pParent &&
      m_pParent->m_pParent) {
    const TSquare before = m_pParent->m_pParent->m_aDLFUSquares[exam.index];
    if (before != NO_SQUARE && SquareDistance(before, exam.listed) <= 1) return TUnblockOutcome::NextEntry;
  }
  if (IsCornerRookNetHolding(*this)) return TUnblockOutcome::NextEntry;
  // Black's last heavy figure took an officer on the eighth rank: only a
  // pawn that takes it back promoting, where Black cannot answer, lets the
  // en-prise test below decide.
  bool bEnPriseTest = !exam.bCapturedOfficer;
  if (exam.bCapturedOfficer && m_aFigureCounts[FC_BLACK_QUEENS] + m_aFigureCounts[FC_BLACK_ROOKS] == 1 && rank == 7) {
    for (int side : {-1, +1}) {
      const int pawn = s - 8 + side;
      if (!IsOnBoard(file + side, 6) || m_Board[pawn] != WHITE_PAWN || !IsPawnMoveFreeOfPin(pawn, s)) continue;
      if (!CanBlackCaptureOnSquareAfterMoveByRef(s, TMove{TSquare(pawn), TSquare(s), QUEEN, 0})) {
        bEnPriseTest = true;
        break;
      }
    }
  }
  if (bEnPriseTest && (IsSquareAttackedByUnpinnedWhitePawn(file, rank) ||
                       (IsSquareAttackedByWhite(file, rank) &&
                        (!IsSquareAttackedByBlack(file, rank) || CanWhiteCaptureOnSquareKeepingPromotion(s)))))
    return TUnblockOutcome::Mark;
  if (HasWhitePromotionEscape(*this, s)) return TUnblockOutcome::NextEntry;

  const int balance = RaiseOfficerBalance(*this, exam.OfficerBalance());
  bool bMatingAttack = false;
  if (balance >= 2) {
    if (m_SpecialHeuristics & SH_SEASNAKE) return TUnblockOutcome::Mark;
    bMatingAttack = true;
  } else if (balance == 1) {
    bMatingAttack = exam.Flights() < 2;
  }
  if (bMatingAttack) {
    // White ahead: the figure's escape matters only if White has no mate.
    if (CountBlackOfficersNearBlackKingExcept(s) == 0 && CountWhiteNonPawnFiguresNextToBlackKing() >= 2 &&
        CountWhiteNonPawnFiguresNearBlackKing() >= 3)
      return TUnblockOutcome::NextEntry;
    if (HasForcedMateWithSingleDefences()) return TUnblockOutcome::NextEntry;
    if (auto verdict = exam.ProbeVerdict(ProbeMateWithinThreePlies(*this, false, exam.index))) return *verdict;
    // Two queens bearing on the king still mate by the shortcut search.
    if (m_nMoves < 5 || m_aFigureCounts[FC_WHITE_QUEENS] < 2 || CountWhiteQueensReachingBlackKingZone() < 2 ||
        !FindMateWithShortcutBelow5Plies())
      return TUnblockOutcome::Doubtful;
    return TUnblockOutcome::NextEntry;
  }
  if (HasWhiteMateBySafeOrCapturingChecksWithinSevenPlies()) return TUnblockOutcome::NextEntry;
  if (auto verdict = exam.ProbeVerdict(ProbeMateWithinThreePlies(*this, true, exam.index))) return *verdict;
  return ApplyQuietThreatFallback();
}

// A listed black bishop, knight or pawn on the move.

TChessboard::TUnblockOutcome TChessboard::JudgeListedMinorFigure(TListedFigureExam& exam) {
  const TSearchData& data = *m_pSearchData;
  const int s = exam.present, file = FileOf(s), rank = RankOf(s);
  if (m_Board[s] == BLACK_PAWN && exam.bPawnsHeld) return TUnblockOutcome::NextEntry;
  const int blackHeavy = m_aFigureCounts[FC_BLACK_QUEENS] + m_aFigureCounts[FC_BLACK_ROOKS];
  if ((m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict) {
    // Black has a free heavy figure anyway, or White has just taken one that
    // was no fresh promotion.
    if (blackHeavy > CountBlackRooksAndQueensOnListedSquares()) return TUnblockOutcome::NextEntry;
    const TChessboard* before = m_pParent ? m_pParent->m_pParent : nullptr;
    if (before && (before->m_Board[m_pParent->m_LastMove.m_To] & ROOK) &&
        (!before->m_pParent || before->m_LastMove.PromotedKind() != QUEEN))
      return TUnblockOutcome::NextEntry;
  }
  // A capture Black could not avoid, or one that leaves White a winning
  // pawn, counts like a quiet move.
  bool bCapture = exam.bCapturedOfficer;
  if (bCapture && (IsUndefendedSquareWithWinningPawn(s) || (m_pParent && m_pParent->WasBlackMoveForced(m_LastMove))))
    bCapture = false;
  if (!bCapture && IsEdgeSquare(s) && !(m_SpecialHeuristics & SH_SWEEPINGWHITEROOK)) return TUnblockOutcome::NextEntry;
  if (exam.IsNearHome()) return TUnblockOutcome::NextEntry;
  if (IsPinnedOnKeyLineAfterMove(exam)) return TUnblockOutcome::NextEntry;
  if (AreBlackHeavyFiguresBlockedOnEdge(exam, blackHeavy)) return TUnblockOutcome::NextEntry;

  const bool bEnPrise = IsSquareAttackedByUnpinnedWhitePawn(file, rank) ||
                        (IsSquareAttackedByWhite(file, rank) && !IsSquareAttackedByBlack(file, rank));
  if (bEnPrise && !bCapture) return TUnblockOutcome::Mark;
  if (bEnPrise && bCapture && HasWhiteMateInTwoByCaptureOn(s)) return TUnblockOutcome::NextEntry;
  if (IsCornerRookNetHolding(*this)) return TUnblockOutcome::NextEntry;
  if (HasWhitePromotionEscape(*this, s)) return TUnblockOutcome::NextEntry;

  const int balance = RaiseOfficerBalance(*this, exam.OfficerBalance());
  int nearOfficers = -1;
  if (balance >= 1) {
    nearOfficers = CountBlackOfficersNearBlackKingExcept(s);
    if (balance >= 2 && (m_SpecialHeuristics & SH_SEASNAKE)) return TUnblockOutcome::NextEntry;
  }
  const int lead = balance - nearOfficers;
  if (lead >= 1 && lead - exam.Flights() >= 1) return JudgeMatingAttackOnBlockedKing(exam, nearOfficers);
  return JudgeAttackWithoutLead(exam, balance, bCapture);
}

bool TChessboard::IsPinnedOnKeyLineAfterMove(const TListedFigureExam& exam) {
  // The figure was the only guard of the black figure on the key line and
  // has stepped into the key figure's line to the king, where it is pinned
  // in its place.
  if (!(m_SpecialHeuristics & SH_KEYWHITEFIGURE) || m_WhiteKingChecker != CHECKER_NONE || !m_pParent) return false;
  TSquareAndFlag pin{NO_SQUARE, 0};
  const int slider = FindWhiteSliderPinningOnKeyLine(pin).m_Square;
  const int held = m_pSearchData->m_sqKeyPinnedFigure, king = m_BlackKing.Square();
  if (slider >= 64 || held >= 64 || !IsBlack(m_Board[held])) return false;
  const int from = m_LastMove.m_From, s = exam.present;
  TChessboard& before = *m_pParent;
  uint8_t guards[MAX_SIDE_MOVES];
  uint8_t count = before.ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(FileOf(held), RankOf(held), guards);
  const int kingBefore = before.m_BlackKing.Square();
  if (SquareDistance(kingBefore, held) == 1 &&
      !before.IsSquareAttackedByWhiteWithSquareEmptied(FileOf(held), RankOf(held), from))
    guards[count++] = TSquare(kingBefore);
  if (count != 1 || guards[0] != from) return false;
  return IsSquareBetween(s, slider, king) && ShareLine(held, king) && CountSquares(Between(held, king) & m_bbOccupied) == 1 &&
         HasSquare(Between(held, king), s) && !IsSquareAttackedByFigureAt(slider, s);
}

bool TChessboard::AreBlackHeavyFiguresBlockedOnEdge(const TListedFigureExam& exam, int blackHeavy) {
  // Every black rook and queen stays blocked while the queen attacks the
  // king on the edge with an officer to spare. After a quiet white move the
  // figure is let go for the parent's other replies too.
  if (!m_aFigureCounts[FC_WHITE_QUEENS] || !IsBlackKingOnEdge(*this) || CountWhiteOfficers(*this) < 2 ||
      blackHeavy != CountBlockedListedBlackQueens() + CountBlockedListedBlackRooks() || exam.OfficerBalance() < 1)
    return false;
  if (m_pParent && m_pParent->m_pParent) {
    const TMove& white = m_pParent->m_LastMove;
    if (white.IsPass() || m_pParent->m_pParent->m_Board[white.m_To] == EMPTY) m_pParent->m_aDLFUSquares[exam.index] = NO_SQUARE;
  }
  return true;
}

TChessboard::TUnblockOutcome TChessboard::JudgeMatingAttackOnBlockedKing(TListedFigureExam& exam, int nearOfficers) {
  if (nearOfficers == 0 && CountWhiteNonPawnFiguresNextToBlackKing() >= 2 && CountWhiteNonPawnFiguresNearBlackKing() >= 3)
    return TUnblockOutcome::NextEntry;
  if (HasForcedMateWithSingleDefences()) return exam.bRankLower ? TUnblockOutcome::NextEntry : TUnblockOutcome::Drop;
  const int attackers = CountAttackersOfBlockedKing(*this) + IsCornerSquare(m_BlackKing.Square());
  const uint8_t answer = attackers >= 4 && CountFreeBlackOfficers() <= 1
                             ? ProbeMateWithinFivePlies(exam.index)
                             : ProbeMateWithinThreePlies(*this, false, exam.index);
  if (auto verdict = exam.ProbeVerdict(answer)) return *verdict;
  return ApplyTargetFallback(exam);
}

TChessboard::TUnblockOutcome TChessboard::JudgeAttackWithoutLead(TListedFigureExam& exam, int balance, bool bCapture) {
  const bool bKingOnEdge = IsBlackKingOnEdge(*this);
  // The plain answer: a check chain, else the three-ply probe (checks only,
  // or every move).
  const auto probeOrFallBack = [&](bool bCheckPair) {
    if (HasForcedMateWithSingleDefences()) return TUnblockOutcome::NextEntry;
    if (auto verdict = exam.ProbeVerdict(ProbeMateWithinThreePlies(*this, bCheckPair, exam.index))) return *verdict;
    return ApplyTargetFallback(exam);
  };
  if (!m_aFigureCounts[FC_WHITE_QUEENS]) return probeOrFallBack(!(bKingOnEdge && WasWhiteLastMoveCapture(*this)));
  if (balance >= 1 && CountWhiteOfficers(*this) >= 2 && CountInnerFlightsWithKingLifted(*this) <= 1 &&
      HasWhiteSafeMove())
    return TUnblockOutcome::NextEntry;
  if (!bKingOnEdge || bCapture) return probeOrFallBack(true);
  // The queen against a king on the edge: a mate found tolerates the move.
  if (HasForcedMateWithSingleDefences()) return TUnblockOutcome::NextEntry;
  const uint8_t answer = CountAttackersOfBlockedKing(*this) >= 4 && CountFreeBlackOfficers() <= 1
                             ? ProbeMateWithinFivePlies(exam.index)
                             : ProbeMateWithinThreePlies(*this, false, exam.index);
  if (answer == BLOCKED_MATE_BUT_QUIET) exam.bRankLower = true;
  return answer != BLOCKED_NO_MATE ? TUnblockOutcome::NextEntry : ApplyTargetFallback(exam);
}

namespace {

// White's figures bearing on the black king's zone, the white king counted
// within three squares; Black's officers beyond the listed figures; the
// king's flights off the edge, the king lifted.
uint8_t CountAttackersOfBlockedKing(const TChessboard& position) {
  return position.CountWhiteFiguresCoveringBlackKingZone() + (KingDistance(position) <= 3);
}

}  // namespace

int TChessboard::CountFreeBlackOfficers() const { return CountBlackOfficers(*this) - m_pSearchData->m_nDLFUSquares; }

namespace {

uint8_t CountInnerFlightsWithKingLifted(TChessboard& position) {
  // The king's neighbours off the edge that hold no black figure and that
  // White does not attack.
  TLiftedFigure king(position, TSquare(position.m_BlackKing.Square()));
  uint8_t count = 0;
  for (TBitboard near = g_abbKingAttacks[position.m_BlackKing.Square()]; near;) {
    const int square = PopLowestSquare(near);
    count += !IsEdgeSquare(square) && !IsBlack(position.m_Board[square]) &&
             !position.IsSquareAttackedByWhite(FileOf(square), RankOf(square));
  }
  return count;
}

}  // namespace
