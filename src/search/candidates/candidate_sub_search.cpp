// The sub-search of one white candidate move: the node analysis and the
// root move preparation play each candidate and ask, for every black reply,
// whether White then mates quickly. The replies that escape are counted and
// described in the candidate's record (captures, checks, king moves,
// promotions, pressure on the black king), from which the callers score and
// prune. Cheap tests go first (stores, repetitions, the pattern evaluator,
// mate in one); the first reply that refutes the candidate outright ends the
// call, and the reply searches stay a few plies deep.

#include <algorithm>
#include <optional>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "chess/patterns/candidate_analysis.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/temporary/temp_register_gate.h"

namespace {

constexpr uint8_t ROOT_ANALYSIS_DEPTH = 255;  // the root's deep look at a quiet candidate
constexpr uint8_t ROOT_ANALYSIS_PLIES = 9;
constexpr uint8_t MAX_SEARCH_DEPTH = 7;
constexpr uint16_t LARGE_POSITION_PLIES = 62;
constexpr int TEMPO_WATCH_PLIES = 17;  // from here a reply that wins the moved figure back is searched deeper

// A ply that neither captures nor leaves a pawn on its target (a pass too).
bool IsQuietPly(const TChessboard& position) {
  const TChessboard* parent = position.m_pParent;
  if (!parent) return false;
  const TMove& last = position.m_LastMove;
  return last.IsPass() || (parent->m_Board[last.m_To] == EMPTY && KindOf(position.m_Board[last.m_To]) != PAWN);
}

bool IsOfficer(TFigureCode code) {
  const uint8_t kind = KindOf(code);
  return code != EMPTY && kind != KING && kind != PAWN;
}

// Class of a captured white figure for the single-escape danger rule.
int FigureClass(TFigureCode code) {
  switch (KindOf(code)) {
    case KING: return 5;
    case QUEEN: return 4;
    case ROOK: return 3;
    case BISHOP:
    case KNIGHT: return 2;
    default: return 1;
  }
}

// Black to move: Black can take the white figure on the square.
bool CanBlackTakeOn(TChessboard& position, int square) { return position.CanBlackTakeNewWhiteFigure(square); }

// Black to move: the white pawn on from promotes next move onto a square
// Black cannot win back, by a push or a capture on the eighth rank; with a
// black checker only by taking it. A promotion that opens a line to the white
// king does not count.
bool IsPawnReadyToPromote(TChessboard& position, int from) {
  if (position.m_Board[from] != WHITE_PAWN || RankOf(from) != 6) return false;
  const uint8_t checker = position.m_WhiteKingChecker;
  const int whiteKing = position.m_WhiteKing.Square();
  auto exposesKing = [&](int to) {
    return ShareLine(from, whiteKing) &&
           !IsAlongLine(whiteKing, from, FileOf(to) - FileOf(from), RankOf(to) - RankOf(from)) &&
           position.WouldVacatingSquareExposeWhiteKing(FileOf(from), RankOf(from));
  };
  // With the pawn lifted, Black can neither take on the promotion square by
  // a figure nor by the king.
  auto isSafe = [&](int to) {
    TLiftedFigure lifted(position, TSquare(from));
    uint8_t attacker = 0;
    if (position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), attacker)) return false;
    const int king = position.m_BlackKing.Square();
    return SquareDistance(king, to) != 1 ||
           position.IsSquareAttackedByWhiteWithSquareEmptied(FileOf(to), RankOf(to), king);
  };
  for (const int step : {8, 7, 9}) {
    const int to = from + step;
    if (step != 8 && SquareDistance(from, to) != 1) continue;
    const TFigureCode target = position.m_Board[to];
    if (step == 8 ? target != EMPTY : !IsBlack(target) || KindOf(target) == KING) continue;
    if (checker != CHECKER_NONE && (checker == CHECKER_DOUBLE || checker != to)) continue;
    if (!exposesKing(to) && isSafe(to)) return true;
  }
  return false;
}

bool IsPromotionReady(TChessboard& position) {
  for (int square = 48; square < 56; ++square)
    if (IsPawnReadyToPromote(position, square)) return true;
  return false;
}

// The squares strictly between a and b on a common line are empty, the
// square counted as empty aside.
bool IsLineEmptyBetween(const TChessboard& position, int a, int b, int countedEmpty) {
  const int df = (FileOf(b) > FileOf(a)) - (FileOf(b) < FileOf(a));
  const int dr = (RankOf(b) > RankOf(a)) - (RankOf(b) < RankOf(a));
  for (int square = a + df + 8 * dr; square != b; square += df + 8 * dr)
    if (square != countedEmpty && position.m_Board[square] != EMPTY) return false;
  return true;
}

// The mating-move recording of the sweeping-rook forms: the shallow tests
// write the mate they find into the search data while it is on.
class TMatingMoveRecording {
 public:
  TMatingMoveRecording(TSearchData& data, bool bOn) : m_nFlag(data.m_bRecordMatingMove), m_nSaved(m_nFlag) {
    if (bOn) m_nFlag = 1;
  }
  ~TMatingMoveRecording() { m_nFlag = m_nSaved; }
  TMatingMoveRecording(const TMatingMoveRecording&) = delete;
  TMatingMoveRecording& operator=(const TMatingMoveRecording&) = delete;

 private:
  uint8_t& m_nFlag;
  const uint8_t m_nSaved;
};

// The choices of one sub-search.
struct TSubSearchChoices {
  bool bRetry = false;
  bool bCollectPins = false;
  bool bWhiteKingInCheckHint = false;
};

}  // namespace

template <int bSweepingWhiteRook, int nCallSite>
class TCandidateSubSearch {
 public:
  TCandidateSubSearch(TChessboard& node, TCandidateMoveAnalysis& rec, TSubSearchChoices choices)
      : m_Node(node),
        m_Data(*node.m_pSearchData),
        m_pProblem(node.m_pProblem),
        m_Rec(rec),
        m_bRetry(choices.bRetry),
        m_bCollectPins(choices.bCollectPins),
        m_bHint(nCallSite != 2 && choices.bWhiteKingInCheckHint),
        m_bAtRoot(node.m_nMoves == node.m_nRootMoves) {}

  int16_t Run() {
    ComputeEntryValues();
    if (!PlayCandidate()) return SUBSEARCH_ILLEGAL;
    if (!m_Node.IsInQuickMode() && m_pChild->FindRepeatedAncestor(RepetitionLimit())) {
      m_Rec.m_bRepetition = true;
      return SUBSEARCH_REPETITION;
    }
    AssessMovedFigure();
    ComputeTempo();
    m_nReplies = GenerateBlackReplyList(*m_pChild, m_aReplies);
    if (m_bAtRoot) m_nReplies = m_pChild->FilterLegalBlackMoves(m_aReplies, m_nReplies);
    if (m_pChild->m_nMoves == 0) return ConcludeAtHorizon();
    ChooseDepth();
    if (auto refuted = RunReplyLoop()) return *refuted;
    return Conclude();
  }

 private:
  uint16_t RepetitionLimit() const { return m_pProblem ? m_pProblem->SearchPlies() : m_Node.m_nRootMoves; }
  bool IsCurrentPositionSearch() const { return m_pProblem && m_pProblem->m_bAuxMateSearch; }

  // Step 1.
  void ComputeEntryValues() {
    const TChessboard* parent = m_Node.m_pParent;
    const TMove& last = m_Node.m_LastMove;
    m_bCapturedIntoNode = parent && !last.IsPass() && parent->m_Board[last.m_To] != EMPTY;
    const int officers = CountWhiteOfficers(m_Node);
    m_bFewWhiteOfficers =
        officers <= 2 || (officers == 3 && 3 - TChessboard::CountImmobileWhiteOfficers(m_Node) -
                                                   int(m_Node.IsWhiteOfficerOnBlackPawnPromotionSquare()) <=
                                               2);
    m_bSweeping = m_Node.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK;
  }

  // Step 2.
  bool PlayCandidate() {
    const TMove& move = m_Rec.m_move;
    m_pChild = &CopyToChildSlot(m_Node);
    m_Rec.m_pChild = m_pChild;
    m_nTo = move.m_To;
    m_bCapture = !move.IsPass() && m_Node.m_Board[m_nTo] != EMPTY;
    TMove played = move;
    if (move.IsPass() ? !m_pChild->MakeWhiteNullMove() : m_pChild->MakeWhiteMove(played) != MM_MADE) return false;
    m_bPawnMove = !move.IsPass() && KindOf(m_Node.m_Board[move.m_From]) == PAWN;
    const uint8_t checker = m_pChild->m_BlackKingChecker;
    m_Rec.m_bCheck = checker != CHECKER_NONE;
    m_Rec.m_bDiscoveredCheck = m_Rec.m_bCheck && (checker == CHECKER_DOUBLE || checker != m_nTo);
    if (m_bCollectPins) {
      TSquareSet pinned;
      m_pChild->CollectPinnedWhiteOfficers(pinned);
      m_Rec.m_nPinnedWhiteOfficers = pinned.m_nCount;
    }
    return true;
  }

  // Step 4.
  void AssessMovedFigure() {
    TChessboard& child = *m_pChild;
    if (!m_Rec.m_move.IsPass() && child.m_Board[m_nTo] == WHITE_PAWN) {
      m_Rec.m_bWhiteFigureInDanger = child.GetWinnableSingleWhiteMajorFigure() != 0;
      m_bPromotionReady = RankOf(m_nTo) >= 6 && IsPromotionReady(child);
      return;
    }
    m_Node.AssessMovedWhiteFigure(m_Rec, child);
  }

  // Step 5: whether White's candidate or Black's last move only lost a tempo.
  void ComputeTempo() {
    const uint16_t limit = RepetitionLimit();
    m_nTempoW = m_bPawnMove || m_bCapture ? 0 : m_pChild->GetTempoRepetitionPlies(limit);
    if (m_nTempoW) return;
    const TChessboard* parent = m_Node.m_pParent;
    if (!parent || !(parent->m_nMoves == parent->m_nRootMoves || IsQuietPly(*parent))) return;
    m_bTempoB = parent->GetTempoRepetitionPlies(limit) != 0;
  }

  // Step 6: how deep the reply searches go.
  void ChooseDepth() {
    m_nDepth = BaseDepth();
    TChessboard& child = *m_pChild;
    if (m_bCapture && m_nDepth < 5 && !child.IsSquareAttackedByBlack(FileOf(m_nTo), RankOf(m_nTo)) &&
        m_Node.m_nMoves >= 13) {
      m_nDepth += 2;
      if (m_nDepth < 5 && m_Node.m_nRootMoves - m_Node.m_nMoves == 2) m_nDepth += 2;
    }
    // A pass of one colour and a brute-force run keep the searches shallow.
    const bool bOneColourPass = (m_Node.m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && m_Node.m_OneColorPlayMode;
    if (m_nDepth > 3 && (bOneColourPass || (m_pProblem && m_pProblem->m_bBruteForceRun))) m_nDepth = 3;
    PublishDepth();
  }

  void PublishDepth() { m_Data.m_shSubSearchPlyBound = m_nDepth == ROOT_ANALYSIS_DEPTH ? ROOT_ANALYSIS_PLIES : m_nDepth; }

  uint8_t BaseDepth() {
    TChessboard& child = *m_pChild;
    const uint8_t cap = uint8_t(std::min<int>(child.m_nMoves - 1, MAX_SEARCH_DEPTH));
    const TFigureCode captured = m_bCapture ? m_Node.m_Board[m_nTo] : EMPTY;
    if (IsCheckingPromotionAhead()) return cap;
    if (child.m_aFigureCounts[FC_WHITE_QUEENS] >= 4 && (captured == BLACK_ROOK || captured == BLACK_QUEEN)) return cap;
    if (IsOfficer(captured) && KingDistance(m_Node) == 2 && CountWhiteOfficers(m_Node) <= 2 &&
        m_Node.IsDLFUExtraSquareFigure(m_nTo) && !CanBlackTakeOn(child, m_nTo))
      return MAX_SEARCH_DEPTH;
    if (m_bRetry) return m_bPromotionReady ? 3 : 1;
    const uint16_t plies = m_Node.m_nMoves;
    bool bLarge = plies >= LARGE_POSITION_PLIES;
    if constexpr (nCallSite == 2) bLarge |= plies >= 13 && CountWhiteOfficers(m_Node) + CountBlackOfficers(m_Node) >= 11;
    if (bLarge) return m_bCapturedIntoNode ? 7 : 5;
    if (!m_bAtRoot) return 3;
    if (plies >= 21 && !m_Rec.m_bCheck && m_nReplies <= 10) return ROOT_ANALYSIS_DEPTH;
    const uint8_t* counts = m_Node.m_aFigureCounts;
    if (plies >= 23 && KingDistance(m_Node) == 2 && CountHeavyFigures(counts, WHITE) >= 2 &&
        !counts[FC_WHITE_QUEENS] && !counts[FC_BLACK_QUEENS] && m_Node.CountWhiteHeavyFiguresBearingOnBlackKing() >= 2)
      return MAX_SEARCH_DEPTH;
    return 3;
  }

  // The candidate put a pawn on the seventh rank that promotes next with
  // check on an open line to the black king, and Black cannot stop it.
  bool IsCheckingPromotionAhead() {
    TChessboard& child = *m_pChild;
    if (m_Rec.m_move.IsPass() || child.m_Board[m_nTo] != WHITE_PAWN || RankOf(m_nTo) != 6) return false;
    const int ahead = m_nTo + 8, file = FileOf(ahead), king = child.m_BlackKing.Square();
    if (child.m_Board[ahead] != EMPTY || CanBlackTakeOn(child, m_nTo)) return false;
    if (child.IsSquareAttackedByBlackExceptKingWithSquareEmptied(file, 7, m_nTo)) return false;
    if (SquareDistance(king, ahead) == 1 && !child.IsSquareAttackedByWhiteWithSquareEmptied(file, 7, m_nTo)) return false;
    const bool bOnLine = RankOf(king) == 7 || FileOf(king) == file ||
                         std::abs(FileOf(king) - file) == std::abs(RankOf(king) - 7);
    return bOnLine && IsLineEmptyBetween(child, ahead, king, m_nTo);
  }

  // Steps 7 to 10; a value when a reply refutes the candidate.
  std::optional<int16_t> RunReplyLoop() {
    m_Rec.m_bPromotionUnstoppable = true;
    TChessboard& child = *m_pChild;
    for (uint8_t i = 0; i < m_nReplies; ++i) {
      TMove& reply = m_aReplies[i];
      TChessboard& position = CopyToChildSlot(child);
      const uint8_t made = position.MakeBlackMove(reply, false);
      if (made == MM_NOTMADE) continue;
      ++m_Rec.m_nLegalReplies;
      if (made != MM_MADE) {
        m_Rec.m_bRefutedByStore = true;
        m_Rec.m_bPromotionUnstoppable = false;
        return int16_t(m_nEscapes + SUBSEARCH_REFUTED_BY_STORE);
      }
      if (reply.m_To == m_nTo || position.FindWhitePawnWithLegalPromotion() == NO_PROMOTING_PAWN) m_Rec.m_bPromotionUnstoppable = false;
      bool bMated = false;
      if (auto refuted = TryStoresAndPatterns(position, bMated)) return *refuted;
      // The searches below leave the reply position in its slot.
      if (!bMated) bMated = IsReplyMated(reply, position);
      if (bMated)
        CountMatedReply(reply, position);
      else
        CountEscape(i, reply, position);
    }
    return std::nullopt;
  }

  // Step 8: the precalculated data, repetitions and the pattern evaluator
  // may refute at once; the temporary register may know the reply mated.
  std::optional<int16_t> TryStoresAndPatterns(TChessboard& position, bool& bMated) {
    if (auto known = AskPrecalculatedData(position)) {
      if (*known == 0) {
        m_Rec.m_bRefutedByStore = true;
        return int16_t(m_nEscapes + SUBSEARCH_REFUTED_BY_STORE);
      }
      bMated = true;
      return std::nullopt;
    }
    if (position.FindRepeatedAncestor(RepetitionLimit()) ||
        (m_Node.m_nPass < EXACT_PASS && position.EvaluateMatePatterns<0>(nullptr) > 0)) {
      m_Rec.m_bRefutedByPattern = m_Rec.m_bEscapeByFigureCheck = m_Rec.m_bEscapeByCheck = true;
      ++m_Rec.m_nEscapeCaptureOrUnguarded;
      ++m_Rec.m_nPatternRefutations;
      return int16_t(m_nEscapes + SUBSEARCH_REFUTED_BY_PATTERN);
    }
    if (IsCurrentPositionSearch() && MayProbeRegister(position) &&
        position.LookupInTempRegister(position.m_nMoves, position.m_nMoves) == REGISTER_MATE) {
      m_Rec.m_bMateKnownInRegister = true;
      bMated = true;
    }
    return std::nullopt;
  }

  // 0 when the data show no mate within the node's plies, 1 for a mate,
  // nothing when they have no answer.
  std::optional<int> AskPrecalculatedData(TChessboard& position) {
    if (!(position.m_wFlags & F_GLOBAL_REGISTER_PROBE) || (m_pProblem && m_pProblem->m_bLookForBestDefences) ||
        !position.HasNoCastlingOrEnPassantRights())
      return std::nullopt;
    TGlobalRegister* reg = nullptr;
    position.GetGlobalRegisterOfPositionType(reg);
    if (!reg) return std::nullopt;
    const int16_t mate = reg->IsMateByIndex(position);
    TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, reg, false);
    if (mate < 0) return std::nullopt;
    return mate != 0 && mate <= m_Node.m_nMoves ? 1 : 0;
  }

  bool MayProbeRegister(const TChessboard& position) const {
    const bool bProbeGrants = m_Data.m_nProbeNesting != 0 && m_Data.m_shProbeExtraMoves > 0;
    return IsTempRegisterInUse(position.m_nRootMoves) && (position.m_nMoves >= 3 || bProbeGrants);
  }

  // Step 9: White mates after the reply within the reply's depth.
  bool IsReplyMated(const TMove& reply, TChessboard& position) {
    const uint8_t depth = ReplyDepth(reply, position);
    const TMatingMoveRecording recording(m_Data, bSweepingWhiteRook);
    const bool bQuick = IsQuickTestMatingCheck(depth) ? position.HasWhiteMatingCheck() : MateInOne(position);
    if (depth <= 1 || bQuick) return bQuick;
    if (depth == 3 || position.m_nMoves <= 3) {
      if (position.m_nMoves == 1) return position.HasWhiteMateInOne();
      if (position.m_nMoves <= 3) return position.HasMateWithinThreePlies();
      return CutCopy(position, 3).HasMateWithinThreePlies();
    }
    if (depth == ROOT_ANALYSIS_DEPTH) {
      TChessboard& copy = CutCopy(position, ROOT_ANALYSIS_PLIES);
      TSpecialHeuristics word = copy.m_SpecialHeuristics;
      if (FlightsOfNodeKingLifted() <= 1 && CountWhiteOfficers(copy) > 1) word |= SH_ASSERTBLACKKINGSURROUNDED;
      THeuristicsScope scope(copy, word);
      return IsMate(DeeperSearch(copy));
    }
    return IsMate(DeeperSearch(CutCopy(position, depth)));
  }

  uint8_t ReplyDepth(const TMove& reply, TChessboard& position) {
    uint8_t depth = m_nDepth;
    if (m_Node.m_nMoves < TEMPO_WATCH_PLIES || !(m_nTempoW || m_bTempoB) || m_Data.m_nProbeNesting != 0) return depth;
    if (position.m_Board[reply.m_To] == BLACK_PAWN || depth >= 7 || !position.CanSideToMoveWinLastMovedFigure())
      return depth;
    if (m_nSafeBlackFigures < 0) {
      m_nSafeBlackFigures = m_pChild->CountBlackFiguresWithSafeMove();
      // The count used the reply slot: play the reply there again.
      TChessboard& again = CopyToChildSlot(*m_pChild);
      TMove replayed = reply;
      again.MakeBlackMove(replayed, false);
    }
    return m_nSafeBlackFigures <= 1 ? uint8_t(2 * int(m_bTempoB) + 7) : depth;
  }

  bool IsQuickTestMatingCheck(uint8_t depth) const {
    const int belowRoot = m_Node.m_nRootMoves - m_Node.m_nMoves;
    const bool bDeepForcedMate = (m_Node.m_SpecialHeuristics & SH_FINDFORCEDMATE) && m_Data.m_nFFMLevel > 3;
    const bool bNearRoot =
        belowRoot <= 2 || (m_Node.m_nMoves >= 23 && (belowRoot <= 4 || bDeepForcedMate));
    const TMove& move = m_Rec.m_move;
    const bool bDoubleStep = m_bPawnMove && move.m_To == move.m_From + 16;
    return (depth == 1 && bNearRoot) || bDoubleStep;
  }

  static bool MateInOne(TChessboard& position) {
    if constexpr (bSweepingWhiteRook) return position.HasWhiteMateInOneByFigureMoves();
    return position.HasWhiteMateInOne();
  }

  // A copy of the reply position in the next slot with fewer plies left; the
  // per-ply entry of those plies takes the reply position's. A search as
  // deep as the plies left, or deeper, runs on the position itself: a copy
  // with more plies than its slot would write its children over the
  // positions above it.
  TChessboard& CutCopy(TChessboard& position, uint16_t plies) {
    if (plies >= position.m_nMoves) return position;
    TChessboard& copy = CopyToChildSlot(position);
    copy.m_pParent = position.m_pParent;
    m_Data.m_ashPlyValue[plies] = m_Data.m_ashPlyValue[position.m_nMoves];
    copy.m_nMoves = plies;
    return copy;
  }

  int8_t DeeperSearch(TChessboard& copy) {
    if constexpr (bSweepingWhiteRook) return copy.FindMate<NODE_KIND_SOLVING, 0, 0>(true);
    return copy.FindMate<NODE_KIND_SOLVING, 0, 1>(true);
  }

  uint8_t FlightsOfNodeKingLifted() { return CountFlightsWithKingLifted(m_Node); }

  // Step 10, a mated reply.
  void CountMatedReply(const TMove& reply, TChessboard& position) {
    if (reply.m_To == m_nTo && SquareDistance(reply.m_To, m_Node.m_BlackKing.Square()) > 1)
      ++m_Rec.m_nRecapturesAwayFromKing;
    if (!m_bSweeping) return;
    const TMove& mate = m_Data.m_LastMatingMove;
    const int king = position.m_BlackKing.Square();
    if (RankOf(mate.m_From) == 0 && position.m_Board[mate.m_From] == WHITE_ROOK && FileOf(mate.m_From) != FileOf(king) &&
        RankOf(king) != 0 && RankOf(mate.m_To) != 0 && position.m_Board[mate.m_To] == EMPTY)
      ++m_Rec.m_nSweepingRookMates;
  }

  // Step 10, an escaping reply.
  void CountEscape(uint8_t index, const TMove& reply, TChessboard& position) {
    m_bAllMated = false;
    if (reply.m_To == m_nTo) {
      m_bNoEscapingRecapture = false;
      ++m_Rec.m_nEscapingRecaptures;
      if (SquareDistance(reply.m_To, m_Node.m_BlackKing.Square()) > 1) ++m_Rec.m_nRecapturesAwayFromKing;
    }
    if (reply.m_Promotion & 0x1F) {
      ++m_Rec.m_nEscapingPromotions;
      if (!position.IsSquareAttackedByWhite(FileOf(reply.m_To), RankOf(reply.m_To)) ||
          IsDefendedByBlack(position, reply.m_To))
        ++m_Rec.m_nSafeEscapingPromotions;
    }
    if (m_nEscapes < SIDE_MOVE_LIST_SIZE) m_aEscapes[m_nEscapes] = index;
    ++m_nEscapes;
    m_Rec.m_lastEscape = reply;
    const int16_t pressure = position.ScoreWhitePressureOnBlackKingZone();
    m_Rec.m_shMinPressure = std::min(m_Rec.m_shMinPressure, pressure);
    if (reply.m_To == m_nTo) m_Rec.m_shMinPressureOnRecapture = std::min(m_Rec.m_shMinPressureOnRecapture, pressure);
    if (m_nDepth == ROOT_ANALYSIS_DEPTH) {
      if (position.IsBlackPawnPathBlocked(reply.m_To, true)) {
        m_RootPawns.AddUnique(reply.m_From);
      } else {
        m_nDepth = 3;
        PublishDepth();
      }
    }
    CountByMovedFigure(reply, position);
    CountBlockedFigureEscape(reply, position);
    TestQueenCheckRepelled(reply, position);
    if (position.m_WhiteKingChecker != CHECKER_NONE) {
      m_Rec.m_bEscapeByCheck = true;
      if (position.m_Board[reply.m_To] != BLACK_PAWN) {
        m_Rec.m_bEscapeByFigureCheck = true;
        if (m_bHint && !m_Rec.m_bCheckingFigureNotWinnable)
          m_Rec.m_bCheckingFigureNotWinnable = !position.CanSideToMoveWinLastMovedFigure();
      }
    }
    if (IsOfficer(m_pChild->m_Board[reply.m_To]) && IsWhite(m_pChild->m_Board[reply.m_To])) ++m_Rec.m_nOfficerCaptures;
    WatchPawn(reply, position);
    ProbeRegisterDirectly(position);
  }

  // A black figure other than the king guards the square, or the king does
  // where White has at most one attacker.
  static bool IsDefendedByBlack(TChessboard& position, int square) {
    uint8_t attacker = 0;
    return position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker) ||
           SquareDistance(position.m_BlackKing.Square(), square) == 1;
  }

  void CountByMovedFigure(const TMove& reply, TChessboard& position) {
    const TFigureCode moved = position.m_Board[reply.m_To];
    if (moved == BLACK_PAWN) {
      ++m_Rec.m_nEscapingPawnMoves;
      if (IsBlockedPawnEscape(reply)) ++m_Rec.m_nBlockedPawnEscapes;
      return;
    }
    if (moved == BLACK_KING) {
      ++m_Rec.m_nEscapingKingMoves;
      if (IsKingMoveToEdge(reply)) ++m_Rec.m_nKingMovesToEdge;
      return;
    }
    if ((m_Node.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) && RankOf(reply.m_To) == 0 &&
        KindOf(m_pChild->m_Board[reply.m_From]) != PAWN && CanFirstRankRookTake(position, reply.m_To))
      ++m_Rec.m_nRookCanTakeIntruder;
    if constexpr (nCallSite != 1) {
      if (m_Rec.m_nEscapeCaptureOrUnguarded) return;
    }
    const TFigureCode captured = m_pChild->m_Board[reply.m_To];
    const int file = FileOf(reply.m_To), rank = RankOf(reply.m_To);
    const bool bValuableCapture = IsWhite(captured) && FigureValue(captured) > 1;
    const bool bUnguarded = !position.IsSquareAttackedByUnpinnedWhitePawn(file, rank) &&
                            (!position.IsSquareAttackedByWhite(file, rank) || IsDefendedByBlack(position, reply.m_To));
    if (bValuableCapture || bUnguarded) ++m_Rec.m_nEscapeCaptureOrUnguarded;
  }

  bool IsBlockedPawnEscape(const TMove& reply) const {
    return (m_Node.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && m_Node.AttacksUnpinnedBlockedFigure(reply.m_From);
  }

  static bool IsKingMoveToEdge(const TMove& reply) { return IsEdgeSquare(reply.m_To) && !IsCornerSquare(reply.m_From); }

  // The first white rook stands on the first rank with a free way to the
  // intruder, unpinned, and Black cannot take back.
  static bool CanFirstRankRookTake(TChessboard& position, int target) {
    int rook = -1;
    for (int square = 0; square < 64 && rook < 0; ++square)
      if (position.m_Board[square] == WHITE_ROOK) rook = square;
    if (rook < 0 || RankOf(rook) != 0 || !IsLineEmptyBetween(position, rook, target, -1)) return false;
    if (position.WouldVacatingSquareExposeWhiteKing(FileOf(rook), RankOf(rook))) return false;
    {
      TLiftedFigure lifted(position, TSquare(rook));
      uint8_t attacker = 0;
      if (position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(target), RankOf(target), attacker)) return false;
    }
    const int king = position.m_BlackKing.Square();
    return SquareDistance(king, target) != 1 ||
           position.IsSquareAttackedByWhiteWithSquareEmptied(FileOf(target), RankOf(target), king);
  }

  // SH_DONTLETFIGUREUNBLOCK: a listed figure left its root square and White
  // cannot take it safely there.
  void CountBlockedFigureEscape(const TMove& reply, TChessboard& position) {
    if (!(m_Node.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return;
    const int count = std::min<int>(m_Data.m_nDLFUSquares, 8);
    for (int i = 0; i < count; ++i) {
      if (m_pChild->m_aDLFUSquares[i] != reply.m_From) continue;
      if (reply.m_To != m_Data.m_aDLFUOriginSquares[i] &&
          !position.CanWhiteCaptureOnSquareSafely(FileOf(reply.m_To), RankOf(reply.m_To)))
        ++m_Rec.m_nBlockedFigureEscapes;
      return;
    }
  }

  // The checking queen of a lean White is chased by a defended figure and
  // has nothing better than to go back.
  void TestQueenCheckRepelled(const TMove& reply, TChessboard& position) {
    TChessboard& child = *m_pChild;
    const uint8_t checker = child.m_BlackKingChecker;
    if (m_Rec.m_bQueenCheckRepelled || !m_bFewWhiteOfficers || checker >= 64 || child.m_Board[checker] != WHITE_QUEEN)
      return;
    if (reply.m_To == checker || child.m_Board[reply.m_From] == BLACK_QUEEN) return;
    if (!position.IsSquareAttackedByFigureAt(checker, reply.m_To) || CanBlackTakeOn(child, checker)) return;
    uint8_t attacker = 0;
    const int file = FileOf(reply.m_To), rank = RankOf(reply.m_To);
    const bool bDefended = position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker) ||
                           (SquareDistance(position.m_BlackKing.Square(), reply.m_To) == 1 &&
                            CountWhiteAttackers(position, reply.m_To) <= 1);
    if (!bDefended || position.HasWhiteFigureSafeMoveEntry(checker) || position.CanWhiteFigureWinBlackOfficer(checker))
      return;
    if (position.DidBlackMinorLeaveEdgeForDefendedSquare()) m_Rec.m_bQueenCheckRepelled = true;
  }

  static int CountWhiteAttackers(const TChessboard& position, int square) {
    int count = 0;
    for (int from = 0; from < 64; ++from)
      if (IsWhite(position.m_Board[from]) && position.IsSquareAttackedByFigureAt(square, from)) ++count;
    return count;
  }

  void WatchPawn(const TMove& reply, TChessboard& position) {
    const int watched = m_Rec.m_chWatchedPawnSquare;
    if (watched < 0 || watched == m_Rec.m_move.m_From) return;
    if (reply.m_To == watched) {
      m_Rec.m_bWatchedPawnTaken = true;
      return;
    }
    if (m_Rec.m_bWatchedPawnStopped || position.m_Board[reply.m_To] != BLACK_KING || watched + 8 >= 64) return;
    const int front = watched + 8;
    if (SquareDistance(reply.m_To, front) >= 2 || position.IsSquareAttackedByWhite(FileOf(front), RankOf(front))) return;
    if (RankOf(watched) < 6 || !IsPawnReadyToPromote(position, watched)) m_Rec.m_bWatchedPawnStopped = true;
  }

  // Below the root the register's own table may already know the reply
  // position mated in time.
  void ProbeRegisterDirectly(TChessboard& position) {
    if (m_bAtRoot || IsCurrentPositionSearch() || !MayProbeRegister(position)) return;
    const int16_t mate = position.FindShortestMateDepthInTempRegister(position.m_nMoves);
    if (mate > 3 && mate <= position.m_nMoves && mate <= m_Node.m_nMoves) m_Rec.m_bMateKnownInRegister = true;
  }

  // Steps 11 to 13.
  // The candidate used the last ply: no reply can be met any more, so each
  // legal one escapes, and only a checkmate is a mate.
  int16_t ConcludeAtHorizon() {
    m_Rec.m_nLegalReplies = m_pChild->FilterLegalBlackMoves(m_aReplies, m_nReplies);
    m_Rec.m_bMate = m_Rec.m_nLegalReplies == 0 && m_Rec.m_bCheck;
    return m_Rec.m_nLegalReplies;
  }

  int16_t Conclude() {
    if (m_nEscapes == 0) {
      if (m_Rec.m_nLegalReplies == 0 && m_Rec.m_bCheck) m_Rec.m_bMate = true;
      ClearDangerWhenSafe(true);
      return 0;
    }
    int16_t result = int16_t(m_nEscapes);
    bool bMayClearDanger = m_bNoEscapingRecapture;
    if (m_nEscapes == 1) {
      result = JudgeSingleEscape(bMayClearDanger);
    } else if (m_nEscapes == 2) {
      if (m_bRetry) {
        m_Rec = TCandidateMoveAnalysis(m_Rec.m_move);
        return RetryAtNormalDepth();
      }
      JudgeTwoEscapes();
      if (m_nEscapes == 0) m_bAllMated = true;
      result = int16_t(m_nEscapes);
    }
    ClearDangerWhenSafe(bMayClearDanger);
    if (m_bAllMated) return 0;
    TestPawnZugzwang();
    return result;
  }

  void ClearDangerWhenSafe(bool bMayClear) {
    if (m_Rec.m_bWhiteFigureInDanger && bMayClear && m_pChild->GetWinnableSingleWhiteMajorFigure() == 0)
      m_Rec.m_bWhiteFigureInDanger = false;
  }

  int16_t RetryAtNormalDepth() {
    constexpr int nRetrySite = nCallSite == 2 ? 2 : 0;
    return m_Node.SubSearchCandidateMove<bSweepingWhiteRook, nRetrySite>(m_Rec, /*bRetry=*/false, m_bCollectPins, m_bHint);
  }

  // Step 11.
  int16_t JudgeSingleEscape(bool& bMayClearDanger) {
    TChessboard& child = *m_pChild;
    TMove reply = m_aReplies[m_aEscapes[0]];
    const TFigureCode captured = child.m_Board[reply.m_To];
    bMayClearDanger = m_bNoEscapingRecapture;
    if (!reply.IsPass() && IsWhite(captured) && FigureClass(captured) > 1) {
      const bool bPawnCovers = (m_Rec.m_move.m_Promotion & 0x1F) &&
                               child.IsSquareAttackedByUnpinnedWhitePawn(FileOf(reply.m_To), RankOf(reply.m_To));
      const bool bKingTakesOnEdge = child.m_Board[reply.m_From] == BLACK_KING && IsEdgeSquare(reply.m_To) &&
                                    child.CanBlackKingTakeOnEdgeSquare(FileOf(reply.m_To), RankOf(reply.m_To));
      if (!bPawnCovers && !bKingTakesOnEdge) m_Rec.m_bWhiteFigureInDanger = true;
      bMayClearDanger = false;
    }
    int16_t result = 1;
    if (m_Node.m_nRootMoves - m_Node.m_nMoves == 2 && m_pProblem && !m_pProblem->m_setRootTranspositions.empty()) {
      TChessboard& position = CopyToChildSlot(child);
      TMove played = reply;
      if (position.MakeBlackMove(played, false) != MM_NOTMADE &&
          m_pProblem->m_setRootTranspositions.contains(SquaresOf(position)))
        result = SUBSEARCH_SINGLE_ESCAPE_KNOWN;
    }
    if (m_bCapture) {
      m_Rec.m_bSingleEscapeVerdict = false;
    } else {
      TChessboard& position = CopyToChildSlot(child);
      const uint8_t made = position.MakeBlackMove(reply, false);
      m_Rec.m_bSingleEscapeVerdict =
          made == MM_DEFENDS || (made == MM_MADE && position.DoesVacatedSquareLetBlackPawnUnblockListedFigure());
    }
    return result;
  }

  // Step 12 without the retry: an escape that wins an officer of a lean
  // White may still be mated by a longer search; two king steps may both
  // run into a chain of checks.
  void JudgeTwoEscapes() {
    TChessboard& child = *m_pChild;
    if (!(m_Node.m_wFlags2 & F2_PASS_ROOT_MARK) || (m_Node.m_wFlags & F_QUICK_SEARCH_DEEPER)) return;
    if (CountMen(m_Node) < 12 || CountBlackFiguresNextToKing(child) < 2) return;
    const TMove first = m_aReplies[m_aEscapes[0]], second = m_aReplies[m_aEscapes[1]];
    const bool bFirstTakes = TakesWhiteOfficer(first), bSecondTakes = TakesWhiteOfficer(second);
    if (bFirstTakes || bSecondTakes) {
      const int officers = CountWhiteOfficers(m_Node) - m_Node.CountWhiteFiguresWalledInByBlockedPawns() -
                           int(m_Node.IsWhiteOfficerOnBlackPawnPromotionSquare());
      if (officers > 2) return;
      const bool bFirstMated = bFirstTakes && IsEscapeMatedLater(first);
      const bool bSecondMated = bSecondTakes && IsEscapeMatedLater(second);
      if (bFirstMated) TakeBackEscape(first, second);
      if (bSecondMated) TakeBackEscape(second, first);
      return;
    }
    const int king = child.m_BlackKing.Square();
    if (first.m_From != king || second.m_From != king || (m_Node.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return;
    const uint8_t rateA = child.FindBlockedBlackFiguresAfterBlackMove(first),
                  rateB = child.FindBlockedBlackFiguresAfterBlackMove(second);
    if (!rateA && !rateB) return;
    const TMove& tried = rateB < rateA ? second : first;
    const TMove& other = rateB < rateA ? first : second;
    TChessboard& position = CopyToChildSlot(child);
    TMove played = tried;
    if (position.MakeBlackMove(played, false) == MM_MADE && position.HasMateByForcingChecks(other.m_To))
      m_Rec.m_bKingPairTrapped = true;
  }

  bool TakesWhiteOfficer(const TMove& reply) const {
    const TFigureCode captured = m_pChild->m_Board[reply.m_To];
    return IsWhite(captured) && IsOfficer(captured);
  }

  static int CountBlackFiguresNextToKing(const TChessboard& position) {
    const int king = position.m_BlackKing.Square();
    int count = 0;
    for (int square = 0; square < 64; ++square)
      if (square != king && IsBlack(position.m_Board[square]) && SquareDistance(square, king) == 1) ++count;
    return count;
  }

  bool IsEscapeMatedLater(const TMove& reply) {
    TChessboard& position = CopyToChildSlot(*m_pChild);
    TMove played = reply;
    if (position.MakeBlackMove(played, false) != MM_MADE) return false;
    const bool bLong = m_Node.m_nMoves >= 30;
    if (!position.FindMateInMoves<1>(bLong ? 8 : 6)) return false;
    if (m_bAtRoot && m_pProblem) m_pProblem->KeepMatePosition(position, bLong ? 15 : 11);
    return true;
  }

  // A mated officer capture no longer counts as an escape.
  void TakeBackEscape(const TMove& mated, const TMove& other) {
    if (m_Rec.m_lastEscape.IsSameMove(mated) && m_nEscapes == 2) m_Rec.m_lastEscape = other;
    --m_nEscapes;
    if (m_Rec.m_nOfficerCaptures) --m_Rec.m_nOfficerCaptures;
    const TFigureCode moved = m_pChild->m_Board[mated.m_From];
    if (moved == BLACK_PAWN) {
      if (m_Rec.m_nEscapingPawnMoves) --m_Rec.m_nEscapingPawnMoves;
      if (IsBlockedPawnEscape(mated) && m_Rec.m_nBlockedPawnEscapes) --m_Rec.m_nBlockedPawnEscapes;
    } else if (moved == BLACK_KING) {
      if (m_Rec.m_nEscapingKingMoves) --m_Rec.m_nEscapingKingMoves;
      if (IsKingMoveToEdge(mated) && m_Rec.m_nKingMovesToEdge) --m_Rec.m_nKingMovesToEdge;
    }
  }

  // The figure's own kind's test, the black king counting as a wall.
  static bool IsBoxedIn(TChessboard& position, int square) {
    return position.IsBlackFigureBoxedIn(square, {.kingCounts = true, .confinement = true});
  }

  // Step 13, the root analysis: only pawn moves that keep Black's pawns
  // locked escape a quiet candidate.
  void TestPawnZugzwang() {
    TChessboard& child = *m_pChild;
    if (m_nDepth != ROOT_ANALYSIS_DEPTH || m_Rec.m_bWhiteFigureInDanger || m_Rec.m_bCheck) return;
    if (child.CanBlackReachSquareWithoutMateInOne(FileOf(m_nTo), RankOf(m_nTo)) || child.HasWhiteMateInOneAfterBlackPass())
      return;
    const uint8_t count = child.FilterLegalBlackMoves(m_aReplies, m_nReplies);
    const int king = child.m_BlackKing.Square();
    bool bOtherMove = false;
    for (uint8_t i = 0; i < count; ++i) {
      TMove& reply = m_aReplies[i];
      if (child.m_Board[reply.m_From] == BLACK_PAWN) {
        if (SquareDistance(reply.m_From, king) > 1 && SquareDistance(reply.m_To, king) > 1) continue;
        TChessboard& position = CopyToChildSlot(child);
        if (position.MakeBlackMove(reply, false) != MM_MADE || !position.HasWhiteMateInOne()) return;
      } else if (reply.m_From == king || !IsBoxedIn(child, reply.m_From)) {
        bOtherMove = true;
      }
    }
    if (!bOtherMove) return;
    m_Rec.m_bPawnZugzwang = true;
    for (int i = 0; i < m_RootPawns.m_nCount; ++i) {
      const int above = m_RootPawns.m_aSquares[i] + 8;
      if (above < 64 && child.m_Board[above] == BLACK_PAWN) m_RootPawns.AddUnique(TSquare(above));
    }
    m_Rec.m_pawnSquares = m_RootPawns;
  }

  TChessboard& m_Node;
  TSearchData& m_Data;
  TProblem* m_pProblem;  // null for a board test's position
  TCandidateMoveAnalysis& m_Rec;
  const bool m_bRetry;
  const bool m_bCollectPins;
  const bool m_bHint;
  const bool m_bAtRoot;
  TChessboard* m_pChild = nullptr;
  int m_nTo = 0;
  bool m_bCapture = false;
  bool m_bPawnMove = false;
  bool m_bCapturedIntoNode = false;
  bool m_bFewWhiteOfficers = false;
  bool m_bSweeping = false;
  bool m_bPromotionReady = false;
  uint16_t m_nTempoW = 0;
  bool m_bTempoB = false;
  uint8_t m_nDepth = 3;
  int m_nSafeBlackFigures = -1;  // counted once, on first need
  bool m_bAllMated = true;
  bool m_bNoEscapingRecapture = true;
  TMove m_aReplies[SIDE_MOVE_LIST_SIZE];
  uint8_t m_nReplies = 0;
  uint8_t m_aEscapes[SIDE_MOVE_LIST_SIZE] = {};
  int m_nEscapes = 0;
  TSquareSet m_RootPawns{};
};

template <int bSweepingWhiteRook, int nCallSite>
int16_t TChessboard::SubSearchCandidateMove(TCandidateMoveAnalysis& rec, bool bRetry, bool bCollectPins,
                                            bool bWhiteKingInCheckHint) {
  const TSubSearchChoices choices{
      .bRetry = bRetry, .bCollectPins = bCollectPins, .bWhiteKingInCheckHint = bWhiteKingInCheckHint};
  return TCandidateSubSearch<bSweepingWhiteRook, nCallSite>(*this, rec, choices).Run();
}

template int16_t TChessboard::SubSearchCandidateMove<0, 0>(TCandidateMoveAnalysis&, bool, bool, bool);
template int16_t TChessboard::SubSearchCandidateMove<1, 0>(TCandidateMoveAnalysis&, bool, bool, bool);
template int16_t TChessboard::SubSearchCandidateMove<0, 1>(TCandidateMoveAnalysis&, bool, bool, bool);
template int16_t TChessboard::SubSearchCandidateMove<1, 1>(TCandidateMoveAnalysis&, bool, bool, bool);
template int16_t TChessboard::SubSearchCandidateMove<0, 2>(TCandidateMoveAnalysis&, bool, bool, bool);
