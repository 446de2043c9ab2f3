// The material-gain searches: small exhaustive searches that ask whether
// White wins material against every defence rather than whether it mates.
// One body serves the four goals; they differ in what a white promotion is
// worth, in White's success test, in which search runs below a white move
// and in the black king moves that count as a defence.

#include <algorithm>
#include <vector>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

namespace {

constexpr bool IsConfinedGoal(TChessboard::TMaterialGoal goal) {
  return goal == TChessboard::TMaterialGoal::KingConfined || goal == TChessboard::TMaterialGoal::ByCapture;
}

// A promotion gains its figure less the pawn; in the confined searches less
// three, as the new figure is not yet safely in play.
template <TChessboard::TMaterialGoal goal>
int WhiteMoveGain(const TChessboard& position, const TMove& move) {
  const int kind = move.PromotedKind();
  return FigureValue(position.m_Board[move.m_To]) + (kind ? g_abFigureValue[kind] - (IsConfinedGoal(goal) ? 3 : 1) : 0);
}

// What Black's move takes from White: the figure taken (a seventh-rank pawn
// counts 3 in the confined searches, its promotion stopped) and a
// promotion's figure less the pawn.
template <TChessboard::TMaterialGoal goal>
int BlackMoveGain(const TChessboard& position, const TMove& move) {
  const TFigureCode taken = position.m_Board[move.m_To];
  const bool bStopsPawn = IsConfinedGoal(goal) && taken == WHITE_PAWN && RankOf(move.m_To) == 6;
  const int kind = move.PromotedKind();
  return (bStopsPawn ? 3 : FigureValue(taken)) + (kind ? g_abFigureValue[kind] - 1 : 0);
}

// White's last ply of the confined searches after a move that gained gain.
bool IsConfinedKingLosingOfficer(const TChessboard& position, TChessboard& child, int gain, int16_t balance,
                                 int8_t edge) {
  const int king = position.m_BlackKing.Square();
  return edge >= 2 && g_abEdgeDistance[FileOf(king)] < edge && g_abEdgeDistance[RankOf(king)] < edge &&
         balance + gain >= 0 && position.m_nMoves >= 2 && child.DoesEveryBlackReplyLetWhiteWinOfficer();
}

}  // namespace

template <TChessboard::TMaterialGoal goal>
uint8_t TChessboard::SearchMaterialGainWhite(int depth, int16_t target, int16_t balance, int8_t edge,
                                             TMove* pMoves) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  uint8_t found = 0;
  for (uint8_t i = 0; i < count; ++i) {
    const int gain = WhiteMoveGain<goal>(*this, moves[i]);
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    bool bWins = false;
    const int reached = balance + gain;
    if (reached >= target && (goal != TMaterialGoal::ByCapture || gain >= 2)) {
      // Black's immediate answer by capture or promotion comes off first.
      const int net =
          reached - std::max<int>(child.GetBestBlackPromotionGain(), child.FindBestBlackCapture().m_nValue);
      const bool bOfficersLeft = CountBlackOfficers(child) != 0;
      if constexpr (goal == TMaterialGoal::Plain) bWins = net >= target && (!bOfficersLeft || net >= 11);
      else if constexpr (goal == TMaterialGoal::NoBlackOfficers) bWins = net >= target && !bOfficersLeft;
      else bWins = net >= target;
    }
    if (!bWins && IsConfinedGoal(goal) && depth == 1) {
      bWins = IsConfinedKingLosingOfficer(*this, child, gain, balance, edge);
    } else if (!bWins && depth >= 2) {
      const int16_t below = int16_t(reached);
      if (goal == TMaterialGoal::ByCapture && gain >= 2)
        bWins = child.SearchMaterialGainBlack<TMaterialGoal::KingConfined>(depth - 1, target, below, edge);
      else
        bWins = child.SearchMaterialGainBlack<goal>(depth - 1, target, below, edge);
    }
    if (!bWins) continue;
    if (!pMoves) return 1;
    pMoves[found++] = moves[i];
  }
  return found;
}

template <TChessboard::TMaterialGoal goal>
bool TChessboard::SearchMaterialGainBlack(int depth, int16_t target, int16_t balance, int8_t edge) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  uint8_t count = FilterAndOrderBlackMovesByCapture(GenerateBlackReplyList(*this, replies), replies);
  if (IsConfinedGoal(goal) && edge >= 2) {
    // A king step toward the edge is no defence of a confined king.
    const int king = m_BlackKing.Square();
    count = uint8_t(std::remove_if(replies, replies + count, [&](const TMove& reply) {
                      return reply.m_From == king && reply.m_To != king && EdgeDistance(reply.m_To) <= edge - 2;
                    }) - replies);
  }
  return SweepBlackRepliesOfList(*this, count, replies, [&](TChessboard& child, const TMove& reply) {
    const int16_t below = int16_t(balance - BlackMoveGain<goal>(*this, reply));
    return child.SearchMaterialGainWhite<goal>(depth - 1, target, below, edge, nullptr) != 0;
  });
}

uint8_t TChessboard::CountMaterialWinningWhiteMoves(int depth, int16_t target, int16_t balance, TMove* pMoves) {
  return SearchMaterialGainWhite<TMaterialGoal::Plain>(depth, target, balance, 0, pMoves);
}

bool TChessboard::CanWhiteWinMaterialAndBlackOfficers(int depth, int16_t target, int16_t balance) {
  return SearchMaterialGainWhite<TMaterialGoal::NoBlackOfficers>(depth, target, balance, 0, nullptr) != 0;
}

bool TChessboard::CanWhiteWinMaterialKingConfined(int depth, int16_t target, int16_t balance, int8_t edge) {
  return SearchMaterialGainWhite<TMaterialGoal::KingConfined>(depth, target, balance, edge, nullptr) != 0;
}

bool TChessboard::CanWhiteWinMaterialByCapture(int depth, int16_t target, int16_t balance, int8_t edge) {
  return SearchMaterialGainWhite<TMaterialGoal::ByCapture>(depth, target, balance, edge, nullptr) != 0;
}

bool TChessboard::DoesWhiteRecoverMaterialAfterEveryBlackReply(int depth, int8_t edge) {
  return SweepBlackReplies(*this, [&](TChessboard& child, const TMove& reply) {
    const int16_t target = int16_t(BlackMoveGain<TMaterialGoal::KingConfined>(*this, reply) + 2);
    if (child.CanWhiteWinMaterialByCapture(depth, target, 0, edge)) return true;
    // A second chance against a figure that must itself be answered.
    constexpr int8_t EDGE_OFF = -1;
    return m_nMoves > depth + 4 && child.CanWhiteWinLastMovedBlackFigure() &&
           (child.m_WhiteKingChecker != CHECKER_NONE || child.DoesBlackFigureAttackWhiteOfficer(reply.m_To)) &&
           child.CanWhiteWinMaterialByCapture(depth + 2, target, 0, EDGE_OFF);
  });
}

// The conversion search: White keeps a decisive lead (four points with Black
// left without officers). White's moves are limited to the support of its
// seventh-rank pawns and safe captures of black officers; Black's checks that
// cannot hurt are not searched.

namespace {

constexpr int16_t DECISIVE_LEAD = 4;

// The lead is decisive once Black has no officer left.
bool IsLeadDecisive(const TChessboard& position, int16_t balance) {
  return balance >= DECISIVE_LEAD && CountBlackOfficers(position) == 0;
}

// White short of the lead by `missing` points wins the rest and Black's last
// officers within three plies; tried only where Black's officers are few and
// heavy enough for it to be plausible.
bool IsConversionRescued(TChessboard& position, int missing) {
  if (missing >= 10) return false;
  const auto& counts = position.m_aFigureCounts;
  const int officers = CountBlackOfficers(position);
  const bool bHeavyOnly = officers == 1 && counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS] == 1;
  const bool bQueenOnly = officers == 1 && counts[FC_BLACK_QUEENS] == 1;
  const bool bTried = missing <= 0 || (missing == 1 && (officers == 1 || (officers == 0 && counts[FC_BLACK_PAWNS] > 0))) ||
                      (missing <= 3 && officers == 1) || (missing <= 5 && bHeavyOnly) || bQueenOnly;
  return bTried && position.CanWhiteWinMaterialAndBlackOfficers(3, int16_t(missing), 0);
}

TBitboard WhitePawnsOnSeventh(const TChessboard& position) {
  return position.FiguresWithBits(WHITE, PAWN) & RankSquares(6);
}

// Appends the moves, leaving out those already listed.
void AppendNewMoves(std::vector<TMove>& list, const TMove* pMoves, int count) {
  for (int i = 0; i < count; ++i)
    if (std::none_of(list.begin(), list.end(), [&](const TMove& listed) { return listed.IsSameMove(pMoves[i]); }))
      list.push_back(pMoves[i]);
}

// White's legal captures on the square, or when there are none its moves that guard it.
void AppendCapturesOrGuardsOf(TChessboard& position, int square, std::vector<TMove>& list) {
  TMove moves[TChessboard::MAX_SIDE_GUARD_MOVES];
  uint8_t count = position.GenerateWhiteCapturesOnSquare<TCaptureSource::Legal>(moves, square);
  if (count == 0) count = position.ListWhiteMovesControllingSquare(FileOf(square), RankOf(square), moves);
  AppendNewMoves(list, moves, count);
}

// White not in check: the moves that support a seventh-rank pawn's promotion,
// then the safe captures of black officers (a pawn's from the seventh rank
// as its four promotions).
void ListConversionCandidates(TChessboard& position, std::vector<TMove>& list) {
  for (TBitboard pawns = WhitePawnsOnSeventh(position); pawns;) {
    const int promotion = PopLowestSquare(pawns) + 8;
    uint8_t guards[exchange::MAX_ATTACKERS];
    const uint8_t guardCount =
        position.ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(FileOf(promotion), RankOf(promotion), guards);
    if (guardCount >= 2) continue;
    if (guardCount == 1) AppendCapturesOrGuardsOf(position, exchange::EntrySquare(guards[0]), list);
    const TFigureCode standing = position.m_Board[promotion];
    if (IsWhite(standing)) {
      TMove moves[MAX_FIGURE_MOVES];
      AppendNewMoves(list, moves, position.GenerateWhiteFigureMoves(promotion, moves));
    } else if (IsBlack(standing)) {
      AppendCapturesOrGuardsOf(position, promotion, list);
    }
  }
  for (TBitboard officers = position.FiguresOf(BLACK) & ~position.FiguresWithBits(BLACK, PAWN) &
                            ~SquareBit(position.m_BlackKing.Square());
       officers;) {
    const int target = PopLowestSquare(officers);
    uint8_t capturers[exchange::MAX_ATTACKERS];
    const uint8_t count = position.ListWhiteSafeCapturersOfSquare(FileOf(target), RankOf(target), capturers);
    for (int i = 0; i < count; ++i) {
      const TSquare from = TSquare(exchange::EntrySquare(capturers[i]));
      const bool bPromotes = position.m_Board[from] == WHITE_PAWN && RankOf(from) == 6;
      for (uint8_t kind : {QUEEN, ROOK, BISHOP, KNIGHT}) {
        const TMove capture{from, TSquare(target), uint8_t(bPromotes ? kind : 0), 0};
        AppendNewMoves(list, &capture, 1);
        if (!bPromotes) break;
      }
    }
  }
}

// A check on the white king that cannot hurt: it takes nothing, Black has no
// heavy figure, the white king keeps room and no seventh-rank pawn is
// attacked or robbed of its promotion square by the checking figure.
bool IsHarmlessBlackCheck(TChessboard& child, const TMove& reply, bool bCaptured) {
  const auto& counts = child.m_aFigureCounts;
  return child.m_WhiteKingChecker != CHECKER_NONE && !bCaptured &&
         counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS] == 0 && child.CountWhiteKingFlightSquares() >= 4 &&
         !child.DoesBlackFigureAttackWhitePawnOnSeventh(reply.m_To) &&
         !child.CanBlackFigureGuardWhitePromotionSquare(reply.m_To);
}

bool DoesWhiteKeepLeadAfterEveryReply(TChessboard& position, uint16_t depth, int16_t balance) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  for (int i = 0; i < count; ++i) {
    const TFigureCode taken = position.m_Board[replies[i].m_To];
    const int kind = replies[i].PromotedKind();
    TChessboard& child = CopyToChildSlot(position);
    TMove reply = replies[i];
    const uint8_t made = child.MakeBlackMove(reply, false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return false;
    const int16_t kept = int16_t(balance - FigureValue(taken) - (kind ? g_abFigureValue[kind] - 1 : 0));
    const bool bOfficerTaken = IsWhite(taken) && IsOfficerKind(KindOf(taken));
    if (bOfficerTaken && (kept < DECISIVE_LEAD || CountBlackOfficers(child) != 0)) {
      const bool bRescued = depth > 2 && IsConversionRescued(child, DECISIVE_LEAD - kept);
      if (!bRescued && !child.HasWhiteMateInOne()) return false;
    }
    if (IsHarmlessBlackCheck(child, replies[i], taken != EMPTY)) continue;
    if (!child.CanWhiteConvertMaterialLead(uint16_t(depth - 1), nullptr, kept)) return false;
  }
  return true;
}

}  // namespace

uint8_t TChessboard::CanWhiteConvertMaterialLead(uint16_t depth, TMove* pMoves, int16_t balance) {
  const bool bTop = pMoves != nullptr;
  if (!bTop && m_nMoves >= 2 && (IsLeadDecisive(*this, balance) || IsConversionRescued(*this, DECISIVE_LEAD - balance)))
    return 1;
  std::vector<TMove> candidates;
  if (m_WhiteKingChecker == CHECKER_NONE) {
    if (FindWhitePawnWithLegalPromotion() != NO_PROMOTING_PAWN) return bTop ? 0 : 1;
    if (!bTop && IsLeadDecisive(*this, balance)) return 1;
    if (depth <= 1) return 0;
    ListConversionCandidates(*this, candidates);
  } else {
    if (depth <= 1 || WhitePawnsOnSeventh(*this) == 0) return 0;
    TMove evasions[MAX_SIDE_MOVES];
    AppendNewMoves(candidates, evasions, GenerateWhiteCheckEvasions(evasions));
  }
  uint8_t found = 0;
  for (const TMove& candidate : candidates) {
    const int kind = candidate.PromotedKind();
    const int gain = FigureValue(m_Board[candidate.m_To]) + (kind ? g_abFigureValue[kind] - 1 : 0);
    TChessboard& child = CopyToChildSlot(*this);
    TMove played = candidate;
    if (child.MakeWhiteMove(played) != MM_MADE) continue;
    if (!DoesWhiteKeepLeadAfterEveryReply(child, uint16_t(depth - 1), int16_t(balance + gain))) continue;
    if (!bTop) return 1;
    pMoves[found++] = candidate;
  }
  return found;
}

// The black figures' hold on White's seventh-rank pawns.

bool TChessboard::DoesBlackFigureAttackWhitePawnOnSeventh(int square) {
  const TFigureCode figure = m_Board[square];
  if (!IsBlack(figure) || figure == BLACK_PAWN) return false;
  for (TBitboard pawns = WhitePawnsOnSeventh(*this); pawns;) {
    const int pawn = PopLowestSquare(pawns);
    if (!IsSquareAttackedByFigureAt(pawn, square)) continue;
    if (figure == BLACK_KING) {
      const TLiftedFigure king(*this, TSquare(square));
      if (!IsSquareAttackedByWhiteByRays(FileOf(pawn), RankOf(pawn))) return true;
    } else if (figure == BLACK_KNIGHT ? !WouldVacatingSquareExposeBlackKing(FileOf(square), RankOf(square))
                                      : !IsFigurePinnedForMove<BLACK>(square, pawn)) {
      return true;
    }
  }
  return false;
}

bool TChessboard::CanBlackFigureGuardWhitePromotionSquare(int square) {
  const TFigureCode figure = m_Board[square];
  if (!IsBlack(figure) || figure == BLACK_PAWN) return false;
  for (TBitboard pawns = WhitePawnsOnSeventh(*this); pawns;) {
    const int pawn = PopLowestSquare(pawns), promotion = pawn + 8;
    if (m_Board[promotion] != EMPTY) continue;
    bool bOpen;
    {
      // The square as the promoting pawn leaves it: unguarded, and out of
      // the black king's reach or covered by White.
      const TLiftedFigure lifted(*this, TSquare(pawn));
      const int file = FileOf(promotion), rank = RankOf(promotion);
      bOpen = !IsSquareAttackedByBlackExceptKing(file, rank) &&
              (SquareDistance(promotion, m_BlackKing.Square()) != 1 || IsSquareAttackedByWhite(file, rank));
    }
    if (bOpen && CanBlackFigureGuardSquare(square, promotion)) return true;
  }
  return false;
}
