/*
 * Updates the search rules of a position after White has captured or promoted. Both entry points
 * first decide whether the position is worth a look-up in the global register and leave the answer
 * in the F_GLOBAL_REGISTER_PROBE bit of m_wFlags. They then drop or loosen bits of
 * m_SpecialHeuristics, and m_HeurParams is recomputed after each such change. The capture rules
 * can also refuse the position. The move must already be on the board, because counts, checker and
 * king squares are read as they stand after it.
 */
#include <algorithm>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"
#include "registers/global_register.h"
#include "search/search_data.h"

namespace {

int ChebyshevDistance(int a, int b) {
  return std::max(Distance(FileOf(a) - FileOf(b)), Distance(RankOf(a) - RankOf(b)));
}

bool IsCorner(const TKingSquare& king) { return IsEdgeLine(king.m_File) && IsEdgeLine(king.m_Rank); }

int FiguresBesideKings(const uint8_t* counts) {
  int figures = 0;
  for (int index = 0; index < FC_COUNT; ++index) figures += counts[index];
  return figures;
}

int WhiteOfficers(const uint8_t* counts) {
  return counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS];
}

int BlackOfficers(const uint8_t* counts) {
  return counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS] + counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS];
}

bool IsProbeDeepening(const TSearchData* data) { return data && data->m_nProbeNesting && data->m_shProbeExtraMoves; }

}  // namespace

void TChessboard::SetGlobalRegisterFlag(bool bSet) {
  if (bSet) m_wFlags |= F_GLOBAL_REGISTER_PROBE;
  else m_wFlags &= ~F_GLOBAL_REGISTER_PROBE;
}

// The result says whether a register was found, not what the flag became. With the slow rule on,
// 12 moves left and a register on disk, the flag is cleared and true is still returned, so the
// caller does not fall back to the memory test.
bool TChessboard::TakeGlobalRegisterVerdict(TGlobalRegister* pRegister, bool bSlowRule) {
  if (!pRegister) return false;
  // Data read from disk pay only from 13 plies left upward.
  SetGlobalRegisterFlag(!(bSlowRule && m_nMoves < 13 && pRegister->IsServedFromDisk()));
  TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, pRegister, false);
  return true;
}

void TChessboard::SetGlobalRegisterFlagFromMemory() {
  if (m_nMoves < 3 || (m_nMoves < 5 && !m_aFigureCounts[FC_WHITE_QUEENS])) {
    SetGlobalRegisterFlag(false);
    return;
  }
  SetGlobalRegisterFlag(IsPlainRegisterInMemory(GetPositionTypeCode()));
}

// Decides whether a position with more than five figures is worth a look-up. Unless
// SH_SINGLEQUEENMATE is set, a position below the root qualifies only after a capture on the
// target square or a promotion, and the board must be locked around a single white queen.
bool TChessboard::PassesRegisterReductionTest(bool bCapturedOnTarget, bool bDeepening) {
  if (m_SpecialHeuristics & SH_SINGLEQUEENMATE) return true;
  const bool promoted = m_LastMove.PromotedKind() != 0;
  if (m_nMoves != m_nRootMoves && !bCapturedOnTarget && !promoted) return false;
  if ((bDeepening && m_nMoves <= 7) || BlackOfficers(m_aFigureCounts) < 2 || m_aFigureCounts[FC_WHITE_QUEENS] != 1)
    return false;
  TSquareSet squares;
  // The count test above ensures there is a white queen, so this scan stops on the board.
  int queen = 0;
  while (m_Board[queen] != WHITE_QUEEN) ++queen;
  {
    // The blocking tests run with the queen lifted. The inner block ends the life of liftedQueen
    // before IsLockedExceptWhiteQueen looks at the board; while deepening, that last test is not
    // reached.
    TLiftedFigure liftedQueen(*this, static_cast<TSquare>(queen));
    if (AreBlackFiguresBlocked(squares) && AreWhiteFiguresBlockedByGuardedBlackPawns()) return true;
    if (bDeepening) {
      squares.Clear();
      return AreBlackFiguresPermanentlyBlocked(squares) && AreWhiteFiguresBlockedByGuardedBlackPawns();
    }
  }
  return IsLockedExceptWhiteQueen(1);
}

void TChessboard::ProbeGlobalRegisterAfterWhiteMove(bool bCapturedOnTarget, int to) {
  const bool deepening = IsProbeDeepening(m_pSearchData);
  if (g_nMaxMemRatioForPrecalculatedData == 0 || (!deepening && m_nMoves < 11)) {
    SetGlobalRegisterFlagFromMemory();
    return;
  }
  const int figures = FiguresBesideKings(m_aFigureCounts);
  if (figures == 0) {
    SetGlobalRegisterFlag(false);
    return;
  }
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  auto lookUp = [&] {
    if (!container) return static_cast<TGlobalRegister*>(nullptr);
    return deepening ? container->GetRegisterOfPosition(*this) : container->GetRegisterOfPositionForSearch(*this);
  };
  if (figures <= 5) {
    if (!TakeGlobalRegisterVerdict(lookUp(), !deepening)) SetGlobalRegisterFlagFromMemory();
    return;
  }
  if (!PassesRegisterReductionTest(bCapturedOnTarget, deepening)) {
    SetGlobalRegisterFlagFromMemory();
    return;
  }
  if (m_nMoves != m_nRootMoves) {
    const bool fixedFigureTaken = bCapturedOnTarget && m_pSearchData &&
                                  m_pSearchData->m_aFigureSquares.Contains(static_cast<TSquare>(to)) &&
                                  !m_pSearchData->m_aPawnSquares.Contains(static_cast<TSquare>(to));
    // SH_SINGLEQUEENMATE passes the reduction test without a count of queens, so a missing white
    // queen has to be caught here.
    if (!m_aFigureCounts[FC_WHITE_QUEENS] || fixedFigureTaken) {
      SetGlobalRegisterFlag(false);
      return;
    }
  }
  if (!TakeGlobalRegisterVerdict(lookUp(), !deepening)) SetGlobalRegisterFlagFromMemory();
}

// Expects a real square, so callers rule out CHECKER_NONE and CHECKER_DOUBLE first.
bool TChessboard::IsBlackCheckerSafelyProtected(int checker) {
  const int file = FileOf(checker), rank = RankOf(checker);
  if (AreAdjacentOrEqual(checker, m_BlackKing.Square())) {
    const int king = m_BlackKing.Square();
    // The king would leave this square in taking the checker, so it is emptied to let white lines
    // run through it. It must be put back before the search for other takers below.
    m_Board[king] = EMPTY;
    const bool protectedChecker = IsSquareAttackedByWhiteByRays(file, rank);
    m_Board[king] = BLACK_KING;
    if (!protectedChecker) return false;
  }
  uint8_t taker;
  return !FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker);
}

// Returns false only when the knights-only rule rejects the position. In an en passant capture
// capturedSquare differs from to, so both are needed.
bool TChessboard::ApplyWhiteCaptureRules(int to, int capturedSquare, TFigureCode captured, bool bKnightsOnlyEndings) {
  TSearchData* data = m_pSearchData;
  if (m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) {
    uint8_t* entry = std::find(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares), capturedSquare);
    if (entry != std::end(m_aDLFUSquares)) {
      *entry = 0xFF;
      if ((m_SpecialHeuristics & SH_KEYSQUARE) && data && ChebyshevDistance(to, data->m_sqKeySquare) == 1 &&
          (captured & ROOK)) {
        m_SpecialHeuristics &= ~SH_KEYSQUARE;
        m_wFlags2 &= ~F2_KEY_SQUARE_TEST;
        m_HeurParams = ComputeHeurParams();
      }
    }
  }

  // En passant passes false here, so below the root it does not count as a capture on the target
  // in the reduction test.
  ProbeGlobalRegisterAfterWhiteMove(capturedSquare == to, to);

  const uint8_t* counts = m_aFigureCounts;
  if (bKnightsOnlyEndings && m_nMoves >= 2 && !counts[FC_WHITE_PAWNS] && !counts[FC_BLACK_PAWNS] &&
      counts[FC_WHITE_KNIGHTS] <= 2 && !counts[FC_WHITE_BISHOPS] && !counts[FC_WHITE_ROOKS] && !counts[FC_WHITE_QUEENS]) {
    // Knights mate only a king held in its corner or on its edge.
    const bool inCheck = m_BlackKingChecker != CHECKER_NONE;
    const int officers = BlackOfficers(counts);
    const bool hasFlight = HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank);
    // Against a bare king the position must already be mate: two knights, the king on the edge, in
    // check and without a flight square.
    if (officers == 0) {
      if (!(counts[FC_WHITE_KNIGHTS] == 2 && BlackKingEdgeDistance() == 0 && inCheck && !hasFlight)) return false;
    } else if (!counts[FC_BLACK_BISHOPS] && !counts[FC_BLACK_KNIGHTS]) {
      const bool corner = IsCorner(m_BlackKing);
      // With a black rook the cornered king must have no flight square; with queens alone a check
      // in the corner is enough. Otherwise the position needs check, no flight and a checker that
      // cannot be taken. A double check meets the last point, since one capture cannot remove both
      // checkers.
      const bool accepted = counts[FC_BLACK_ROOKS] ? corner && !hasFlight : corner && inCheck;
      const bool checkerStays = m_BlackKingChecker == CHECKER_DOUBLE ||
                                (inCheck && IsBlackCheckerSafelyProtected(m_BlackKingChecker));
      if (!accepted && !(inCheck && !hasFlight && checkerStays)) return false;
    }
  }

  if (data && data->m_bAutoDynamicRelax && captured != BLACK_PAWN) {
    const TSpecialHeuristics edgeBits = SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED;
    if (m_SpecialHeuristics & edgeBits) {
      const bool surrounded = m_SpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED;
      const int blackOfficers = BlackOfficers(counts);
      const bool whiteQueen = counts[FC_WHITE_QUEENS] != 0;
      const bool blackWeak = blackOfficers == 0 ||
                             (blackOfficers == 1 && counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS] == 1 && whiteQueen);
      const bool pathOne = !surrounded && (whiteQueen || (counts[FC_BLACK_PAWNS] < 5 && CountBlackPawnsNearBlackKing() < 3));
      const bool pathTwo = data->m_nBlackHeavyFigures != 0 &&
                           (WhiteOfficers(counts) >= 2 ||
                            (whiteQueen && ChebyshevDistance(m_WhiteKing.Square(), m_BlackKing.Square()) <= 3));
      const bool blackPawnOnSecondRank = std::count(m_Board + 8, m_Board + 16, BLACK_PAWN) != 0;
      if (m_nMoves > 9 && (!data->m_bKeepKingStrict || !(m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE)) &&
          (whiteQueen || counts[FC_WHITE_ROOKS]) && blackWeak && data->m_nMobileBlackOfficers != 0 &&
          (pathOne || pathTwo) && !CanBlackCaptureOtherWhiteHeavyFigure(NO_SQUARE) && !blackPawnOnSecondRank) {
        // With both bits set only the surround bit goes and the edge rule stays in force. The edge
        // bit alone is widened to the next ring, not dropped.
        if (surrounded) {
          m_SpecialHeuristics &= ~SH_ASSERTBLACKKINGSURROUNDED;
        } else {
          m_SpecialHeuristics &= ~SH_KEEPKINGONTHEEDGE;
          m_SpecialHeuristics |= SH_KEEPKINGWITHINEXTEDGE;
        }
        if (counts[FC_WHITE_ROOKS] + counts[FC_WHITE_QUEENS] == 1) m_SpecialHeuristics |= SH_SAVEQUEENROOK;
        m_HeurParams = ComputeHeurParams();
      }
    } else if ((m_SpecialHeuristics & SH_CAPTUREKNIGHT) && captured == BLACK_KNIGHT) {
      m_SpecialHeuristics &= ~(SH_KEEPKINGWITHINEXTEDGE | SH_CAPTUREKNIGHT);
      m_HeurParams = ComputeHeurParams();
    }
  }
  return true;
}

void TChessboard::ApplyWhitePromotionRules(const TMove& move) {
  const int to = move.m_To;
  // The target square already holds the new figure, so a capture shows only on the parent's board;
  // without a parent none is assumed.
  ProbeGlobalRegisterAfterWhiteMove(m_pParent && m_pParent->m_Board[to] != EMPTY, to);
  if (move.PromotedKind() != QUEEN || !m_pSearchData) return;
  const TSearchData& data = *m_pSearchData;
  const TSpecialHeuristics kingBits = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;
  if (!(m_SpecialHeuristics & kingBits)) return;
  if (data.m_bKeepKingStrict && !(m_SpecialHeuristics & (SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED)))
    return;
  if (WhiteOfficers(m_aFigureCounts) < 2 || data.m_bWhitePawnPromotesUnstoppably) return;
  // The new queen itself must give the check, along a file or rank. With the king on file 4, rank
  // 7, a queen on file 0, rank 7 qualifies, while a diagonal check does not.
  if (m_BlackKingChecker != to || (FileOf(to) != m_BlackKing.m_File && RankOf(to) != m_BlackKing.m_Rank)) return;
  if (!IsBlackCheckerSafelyProtected(to)) return;
  m_SpecialHeuristics &= ~kingBits;
  m_HeurParams = ComputeHeurParams();
}
