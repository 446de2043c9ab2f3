// The quicker-mate probe: the probe loop with a bound derived from the
// problem's quicker-mate depth or from the plies, the special heuristics and
// the material, then a few endgame patterns when the bound of 13 failed; and
// its twin for the nodes of Black's-defence analysis.

#include <algorithm>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/probes/deepening/deepening_probes.h"

namespace {

bool WinsPromotionRace(TChessboard& position);
bool WinsKingAndQueenChase(TChessboard& position);
bool WinsByCandidateCapture(TChessboard& position);
bool AreAllRepliesMetByOpposition(TChessboard& position);
bool ForcesSingleReplyIntoMate(TChessboard& position, const TMove& move);
bool IsCaptureAnsweredByMates(TChessboard& position, const TMove& move, bool bQueenTaken);
bool CanBlackRetakeOn(TChessboard& position, int square);
bool CouldBlackRetakeAtTheRoot(const TChessboard& position, const TMove& move);

constexpr TSpecialHeuristics EDGE_HEURISTICS =
    SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_DONTLETFIGUREUNBLOCK | SH_ASSERTBLACKKINGSURROUNDED;
constexpr TSpecialHeuristics EDGE_AND_FORCING_HEURISTICS = EDGE_HEURISTICS | SH_FINDFORCEDMATE | SH_SEASNAKE;

bool HasWhitePawnOnSeventhRank(const TChessboard& position) {
  return std::find(position.m_Board + 48, position.m_Board + 56, WHITE_PAWN) != position.m_Board + 56;
}

// White's last move (the parent's) took the black queen.
bool DidWhiteJustTakeBlackQueen(const TChessboard& position) {
  const TChessboard* parent = position.m_pParent;
  return parent && parent->m_pParent && parent->m_pParent->m_Board[parent->m_LastMove.m_To] == BLACK_QUEEN;
}

// The black queen White just took was promoted on the line: followed back
// from its square through the moves that went there, some move came from a
// square holding a black pawn.
bool WasTakenQueenPromotedOnTheLine(const TChessboard& position) {
  int tracked = position.m_pParent->m_LastMove.m_To;
  for (const TChessboard* node = position.m_pParent->m_pParent; node && node->m_pParent; node = node->m_pParent) {
    if (node->m_LastMove.m_To != tracked) continue;
    if (node->m_pParent->m_Board[node->m_LastMove.m_From] == BLACK_PAWN) return true;
    tracked = node->m_LastMove.m_From;
  }
  return false;
}

// The white officers that pawns shut in.
int CountShutInWhiteOfficers(TChessboard& position) {
  int shutIn = 0;
  for (int square = 0; square < 64; ++square) {
    switch (position.m_Board[square]) {
      case WHITE_BISHOP: shutIn += position.TestLinesAroundSquare(square); break;
      case WHITE_ROOK: shutIn += position.IsSquareSealedByPawnWalls(square); break;
      case WHITE_QUEEN: shutIn += position.AreRaysFromSquareClosedByPawns(square); break;
      case WHITE_KNIGHT: shutIn += position.AreKnightSquaresClosedByPawns(square); break;
      default: break;
    }
  }
  return shutIn;
}

// One of White's last three moves took a black queen.
bool TookBlackQueenRecently(const TChessboard& position) {
  const TChessboard* node = &position;
  for (int i = 0; i < 3 && node->m_pParent && node->m_pParent->m_pParent; ++i) {
    const TChessboard* parent = node->m_pParent;
    if (parent->m_pParent->m_Board[parent->m_LastMove.m_To] == BLACK_QUEEN) return true;
    node = parent->m_pParent;
  }
  return false;
}

}  // namespace

int16_t TChessboard::ComputeQuickerMateBound() {
  const TProblem& problem = *m_pProblem;
  const TSearchData& data = *m_pSearchData;
  if (problem.m_shLookForQuickerMateDepth >= 0) return problem.m_shLookForQuickerMateDepth;
  const int plies = m_nMoves;
  const TSpecialHeuristics word = m_SpecialHeuristics;
  const uint8_t* counts = m_aFigureCounts;
  const int whiteOfficers = CountWhiteOfficers(*this);
  const bool bOutermost = data.m_nProbeNesting == 0;  // the probe about to start is the outermost

  int bound;
  if ((word & SH_SWEEPINGWHITEROOK) && m_BlackKing.m_Rank != 0 && bOutermost)
    bound = plies >= 13 ? 13 : plies;
  else
    bound = plies != 0 && plies <= 13 ? plies - 1 : 13;

  const bool bLoneQueenFar = counts[FC_WHITE_QUEENS] && whiteOfficers == 1 && KingDistance(*this) > 3 &&
                             !IsWhitePawnNextToBlackKing();
  if ((m_wFlags & F_DEEP_POSITION) || word == 0 || (counts[FC_WHITE_QUEENS] >= 2 && whiteOfficers >= 3) ||
      (!(word & EDGE_HEURISTICS) && plies < m_nRootMoves - 4 && (!counts[FC_WHITE_QUEENS] || bLoneQueenFar)))
    bound = std::min(bound, 11);

  if (word & (SH_ZUGZWANG | SH_ONECOLORPLAYPOSSIBLE | SH_SWEEPINGWHITEROOK)) {
    if ((word & SH_ONECOLORPLAYPOSSIBLE) || (m_wFlags & 0x80)) {
      const int half = bound / 2 + 3;
      bound = half < plies && half <= 7 ? half : bound / 2 + 1;
    }
    if ((word & SH_ZUGZWANG) && !(word & (SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE | SH_KEEPKINGONTHEEDGE)))
      bound = std::min(bound, 11);
  }
  if (m_wFlags2 & F2_NODE_ANALYSIS_SUBSEARCH) bound = std::min(bound, 11);
  if (m_wFlags2 & F2_PASS_ROOT_MARK) {
    if (!(word & SH_ZUGZWANG)) {
      // A bound the candidate sub-searches set (none: -1).
      if (data.m_shSubSearchPlyBound >= 0) bound = std::min<int>(bound, data.m_shSubSearchPlyBound);
    }
    else if (plies == m_nRootMoves - 2 && IsZugzwangMapReply()) {
      return -1;
    }
  }
  if (counts[FC_WHITE_QUEENS] >= 3 && CountMen(*this) < 16) bound = std::min(bound, 9);

  if (DidWhiteJustTakeBlackQueen(*this) && !counts[FC_BLACK_QUEENS] && plies + 1 >= 2 * bound) {
    const TChessboard* grandparent = m_pParent->m_pParent;
    const bool bTrace = m_nRootMoves - plies > 2 &&
                        (grandparent != data.m_pRootChessboard ||
                         (grandparent->m_pParent && problem.m_nMultithreadingLevels > 0));
    if (!(bTrace && WasTakenQueenPromotedOnTheLine(*this)) && (word & EDGE_HEURISTICS) &&
        (whiteOfficers == 2 || whiteOfficers == 3) && counts[FC_WHITE_QUEENS]) {
      bound += 6;
      while (bound > plies) bound -= 2;
    }
  }
  if (bound <= 13 && m_pParent && m_pParent->m_LastMove.PromotedKind() == QUEEN && HasWhitePawnOnSeventhRank(*this) &&
      whiteOfficers - CountShutInWhiteOfficers(*this) <= 1)
    bound += 2;
  if (!(word & EDGE_AND_FORCING_HEURISTICS) && bound >= 13 && plies - bound <= 4 && counts[FC_WHITE_QUEENS])
    bound -= 2;
  return int16_t(bound);
}

bool TChessboard::LookForQuickerMate() {
  if (m_pSearchData->m_nQuickDeepeningNesting != 0) return false;
  const int16_t bound = ComputeQuickerMateBound();
  if (bound < 0) return false;
  const uint16_t count = uint16_t(std::min<int>(m_nMoves, bound));
  if (RunDeepeningTries(count, [](TChessboard& position) { return position.FindMate<NODE_KIND_SOLVING, 0, 1>(true); }))
    return true;
  if (count > 13) return false;
  if (WinsPromotionRace(*this)) return true;
  if (count != 13) return false;
  return WinsKingAndQueenChase(*this) || WinsByCandidateCapture(*this);
}

template <int nBlackNodeKind>
bool TChessboard::LookForQuickerMateInBlackNode() {
  if (m_pSearchData->m_nQuickDeepeningNesting != 0) return false;
  uint16_t bound;
  if (m_pProblem->m_bQuickerMateSearch) {
    const int16_t computed = ComputeQuickerMateBound();
    if (computed < 0) return false;
    bound = uint16_t(computed);
  } else {
    // Without the switch the analysis wants any shorter mate, however long;
    // with fewer than two plies left the bound wraps to every ply left.
    bound = uint16_t(m_nMoves - 2);
  }
  return RunDeepeningTries<nBlackNodeKind>(std::min(m_nMoves, bound), [](TChessboard& position) {
    return position.FindMate<nBlackNodeKind, 0, 1>(true);
  });
}

template bool TChessboard::LookForQuickerMateInBlackNode<NODE_KIND_DEFENCE_REPORT>();
template bool TChessboard::LookForQuickerMateInBlackNode<NODE_KIND_DEFENCE_PROOF>();

namespace {

// Tried after the probe loop failed: a white pawn's promotion race, the
// chase of the black king by king and queen, and captures or threats after
// which every reply is mated quickly.
bool WinsPromotionRace(TChessboard& position) {
  if (position.m_nMoves < 23 || CountWhiteOfficers(position) > 2 || CountMen(position) <= 7) return false;
  for (int square = 48; square < 56; ++square) {
    if (position.m_Board[square] != WHITE_PAWN) continue;
    TMove promotions[3];
    const uint8_t count = position.GenerateWhitePawnQueenPromotions(promotions, square);
    for (uint8_t i = 0; i < count; ++i)
      if (position.DoesWhiteMoveForceMateWithin13Plies(promotions[i])) return true;
  }
  return false;
}

bool MayChaseWithKingAndQueen(TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  if (position.m_nMoves <= 15 || KingDistance(position) != 2 || position.m_WhiteKingChecker != CHECKER_NONE ||
      counts[FC_WHITE_QUEENS] != 1 || CountWhiteOfficers(position) != 1)
    return false;
  const int blackOfficers = CountBlackOfficers(position);
  if (blackOfficers == 0 || (blackOfficers == 1 && !counts[FC_BLACK_QUEENS] && !counts[FC_BLACK_ROOKS])) {
    const int king = position.m_BlackKing.Square();
    int guards = 0;
    for (int file = position.m_BlackKing.m_File - 1; file <= position.m_BlackKing.m_File + 1; ++file)
      for (int rank = position.m_BlackKing.m_Rank - 1; rank <= position.m_BlackKing.m_Rank + 1; ++rank)
        if (IsOnBoard(file, rank) && MakeSquare(file, rank) != king &&
            IsBlack(position.m_Board[MakeSquare(file, rank)]))
          ++guards;
    if (EdgeDistance(king) > 0) return guards <= 2 || (guards == 3 && !counts[FC_WHITE_PAWNS]);
    return !IsCornerSquare(king) && guards <= 1;
  }
  const TSearchData& data = *position.m_pSearchData;
  const bool bBlockedOfficers = data.m_nBlockedBlackQueens || data.m_nBlockedBlackRooks ||
                                data.m_nBlockedBlackBishops || data.m_nBlockedBlackKnights;
  return bBlockedOfficers && position.CountMobileBlackFigures(true) <= 1 &&
         position.FindMobileBlackPawnOnLowerRanks() != NO_SQUARE;
}

bool WinsKingAndQueenChase(TChessboard& position) {
  if (!MayChaseWithKingAndQueen(position)) return false;
  const int edgeDistance = position.BlackKingEdgeDistance();
  const int opposition = position.GetSquareBetweenKingsInOpposition();
  const uint8_t lines = position.CountLinesOfListedSquares();
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(position, moves);
  for (uint8_t i = 0; i < count; ++i) {
    const TMove move = moves[i];
    TChessboard& child = CopyToChildSlot(position);
    TMove played = move;
    if (child.MakeWhiteMove(played) != MM_MADE) continue;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    const uint8_t replyCount = child.FilterLegalBlackMoves(replies, GenerateBlackReplyList(child, replies));
    const bool bQueenToOpposition = position.m_Board[move.m_From] == WHITE_QUEEN && move.m_To == opposition;
    if (!bQueenToOpposition) {
      // Only king moves, and each takes the king nearer the edge, or none
      // gives it more room.
      bool bKingMovesOnly = true, bAllNearerEdge = true, bNoneWidens = true;
      for (uint8_t r = 0; r < replyCount; ++r) {
        bKingMovesOnly &= child.m_Board[replies[r].m_From] == BLACK_KING;
        bAllNearerEdge &= EdgeDistance(replies[r].m_To) < edgeDistance;
        bNoneWidens &= child.CountLinesOfListedSquaresAfterMove(replies[r]) <= lines;
      }
      if (bKingMovesOnly && (bAllNearerEdge || bNoneWidens) && position.DoesWhiteMoveForceMateWithin13Plies(move))
        return true;
    } else if (position.m_nMoves >= 18 && child.m_BlackKingChecker == opposition &&
               AreAllRepliesMetByOpposition(child)) {
      return true;
    }
  }
  return false;
}

bool AreAllRepliesMetByOpposition(TChessboard& position) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  for (auto [child, reply, made] : PlayedBlackReplies(position, count, replies)) {
    if (made != MM_MADE || !child.HasWhiteKingOppositionMoveForcingMate()) return false;
  }
  return true;
}

bool WinsByCandidateCapture(TChessboard& position) {
  if (position.m_nMoves < 18) return false;
  // Room for every white move and the captures appended onto one square.
  TMove candidates[256 + MAX_FIGURES_OF_A_SIDE];
  uint8_t count = position.ListWhiteMovesKeepingMateThreat(candidates);
  if (position.m_nMoves >= 22) {
    const int queen =
        int(std::find(position.m_Board.begin(), position.m_Board.end(), BLACK_QUEEN) - position.m_Board.begin());
    if (position.m_aFigureCounts[FC_BLACK_QUEENS] == 1)
      count = position.AppendWhiteCapturesOnSquareThreateningMate(queen, count, candidates);
    else if (!position.m_aFigureCounts[FC_BLACK_QUEENS] && position.m_LastMove.PromotedKind())
      count = position.AppendWhiteCapturesOnSquareThreateningMate(position.m_LastMove.m_To, count, candidates);
  }
  const int whiteOfficers = CountWhiteOfficers(position);
  const bool bQueenTaken = TookBlackQueenRecently(position);
  const bool bFewOfficers =
      bQueenTaken &&
      (whiteOfficers <= 2 || (whiteOfficers == 3 && 3 - position.m_pSearchData->m_nImmobileWhiteOfficers -
                                                            position.IsWhiteOfficerOnBlackPawnPromotionSquare() <=
                                                        2));
  for (uint8_t i = 0; i < count; ++i)
    if ((bFewOfficers && ForcesSingleReplyIntoMate(position, candidates[i])) ||
        IsCaptureAnsweredByMates(position, candidates[i], bQueenTaken))
      return true;
  return false;
}

bool ForcesSingleReplyIntoMate(TChessboard& position, const TMove& move) {
  if (position.m_nMoves < 24) return false;
  if (!CountBlackOfficers(position) && IsCornerSquare(position.m_BlackKing.Square()) &&
      !position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank))
    return false;
  TChessboard& child = CopyToChildSlot(position);
  TMove played = move;
  if (child.MakeWhiteMove(played) != MM_MADE) return false;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  if (child.FilterLegalBlackMoves(replies, GenerateBlackReplyList(child, replies)) != 1) return false;
  TChessboard& reply = CopyToChildSlot(child);
  return reply.MakeBlackMove(replies[0], false) == MM_MADE && reply.FindMateByIterativeDeepeningUpTo15Plies();
}

bool IsCaptureAnsweredByMates(TChessboard& position, const TMove& move, bool bQueenTaken) {
  const TFigureCode captured = position.m_Board[move.m_To];
  if (captured == EMPTY) return false;
  TChessboard& child = CopyToChildSlot(position);
  TMove played = move;
  if (child.MakeWhiteMove(played) != MM_MADE) return false;
  if (KindOf(position.m_Board[move.m_From]) != PAWN && KindOf(position.m_Board[move.m_From]) != KING &&
      CanBlackRetakeOn(child, move.m_To) && !CouldBlackRetakeAtTheRoot(position, move))
    return false;
  const int allowance = bQueenTaken || captured == BLACK_QUEEN ||
                        (position.m_LastMove.PromotedKind() && move.m_To == position.m_LastMove.m_To);
  const bool bDeep =
      position.m_nMoves >= 22 && CountWhiteOfficers(position) <= 3 && child.CountBlackKingFlightSquares() <= allowance;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(child, replies);
  bool bReplied = false;
  for (auto [reply, answer, made] : PlayedBlackReplies(child, count, replies)) {
    if (made != MM_MADE) return false;
    bReplied = true;
    if (!(bDeep ? reply.LookForQuickerMate() : reply.FindMateByIterativeDeepeningUpTo13Plies())) return false;
  }
  return bReplied || child.m_BlackKingChecker != CHECKER_NONE;
}

// Black, to move, can take back on the square at once.
bool CanBlackRetakeOn(TChessboard& position, int square) {
  if (AreAdjacentOrEqual(square, position.m_BlackKing.Square())) {
    const TSquare king = TSquare(position.m_BlackKing.Square());
    position.SetSquare(king, EMPTY);
    const bool bGuarded = position.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
    position.SetSquare(king, BLACK_KING);
    if (!bGuarded) return true;
  }
  if (position.m_BlackKingChecker != CHECKER_NONE && position.m_BlackKingChecker != square) return false;
  uint8_t attacker = NO_SQUARE;
  return position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker);
}

// The capture's squares stand as at the search root, untouched by the line,
// and there Black could take back.
bool CouldBlackRetakeAtTheRoot(const TChessboard& position, const TMove& move) {
  // With both squares as at the search root and untouched by the line, the
  // capture is judged where the line began.
  const TChessboard* root = position.m_pSearchData->m_pRootChessboard;
  if (!root || root->m_Board[move.m_From] != position.m_Board[move.m_From] ||
      root->m_Board[move.m_To] != position.m_Board[move.m_To])
    return false;
  for (const TChessboard* node = &position; node && node != root; node = node->m_pParent)
    if (node->m_LastMove.m_To == move.m_From || node->m_LastMove.m_To == move.m_To) return false;
  TChessboard copy;
  copy = *root;
  copy.m_pParent = const_cast<TChessboard*>(root);
  TMove played = move;
  return copy.MakeWhiteMove(played) == MM_MADE && CanBlackRetakeOn(copy, move.m_To);
}

}  // namespace
