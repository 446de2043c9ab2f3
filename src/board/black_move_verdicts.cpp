/*
 * Judges the position a black move has led to and reports whether Black already holds, so that the
 * search can stop there. JudgeBlackMove first asks for a material draw, then for the wrong-bishop
 * fortress, then renews the global-register flag, and last may enter the single-queen-mate
 * heuristic. The steps share the figure counts, m_wFlags2 and m_SpecialHeuristics, and flags set
 * on one move decide which tests run on later ones. The move must be complete, with the counts,
 * last move and ply count up to date.
 */
#include <algorithm>
#include <initializer_list>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/geometry.h"
#include "registers/global_register.h"
#include "search/search_data.h"

namespace {

int BlackOfficerCount(const uint8_t* counts) {
  return counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS] + counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS];
}

bool IsCornerSquare(int file, int rank) { return IsEdgeLine(file) && IsEdgeLine(rank); }

}  // namespace

// True means White cannot win with the material left; false only means that no such claim is made.
// Positions left open with two knights or a single minor figure get F2_MATERIAL_CUTOFF, so they
// are tested again after quiet moves.
bool TChessboard::IsMaterialCutOff(bool bCaptured, bool bWhiteCapturedLast) {
  const uint8_t* counts = m_aFigureCounts;
  const int knights = counts[FC_WHITE_KNIGHTS], bishops = counts[FC_WHITE_BISHOPS];
  if (m_nMoves <= 2 || counts[FC_WHITE_QUEENS] || counts[FC_WHITE_ROOKS] || knights + bishops > 2) return false;
  const bool whitePawns = counts[FC_WHITE_PAWNS] != 0;
  const bool kingOnEdge = BlackKingEdgeDistance() == 0;
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;

  if (knights == 2 && !whitePawns) {
    if (!counts[FC_BLACK_PAWNS]) {
      const int officers = BlackOfficerCount(counts);
      const bool minors = counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS] != 0;
      if (officers == 0) {
        // A bare king off the edge is a draw against two knights at once. On the edge the draw is
        // withheld for the one position right after a capture, when a mate could still be waiting.
        if (!kingOnEdge || (!bCaptured && !bWhiteCapturedLast)) return true;
      } else if (!minors && !counts[FC_BLACK_ROOKS]) {
        if (!kingOnEdge || !HasWhiteMateInOne()) return true;
      } else if (!minors) {
        // With a rook but no minor figure on Black's side, a king off the edge settles it and
        // saves the search below.
        if (!kingOnEdge) return true;
        TChessboard* probe = this;
        if (m_nMoves > 3) {
          probe = &m_pSearchData->m_pPlyStack[m_nMoves];
          *probe = *this;
          // Three plies are White's move, Black's reply and the mating move. The cut is made on a
          // copy, so this board keeps its own ply count.
          probe->m_nMoves = 3;
          probe->m_pParent = m_pParent;
        }
        if (!probe->HasMateWithinThreePlies()) return true;
      }
    }
    m_wFlags2 |= F2_MATERIAL_CUTOFF;
    return false;
  }
  if (knights == 0 && bishops == 0) return !whitePawns || AreWhitePawnsOutOfReach();
  // Bishop and knight, two bishops, or a minor figure with a pawn can win, so no draw is claimed.
  if (whitePawns || knights + bishops != 1) return false;

  m_wFlags2 |= F2_MATERIAL_CUTOFF;
  int neighbours = 0;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = kingFile + fileStep, rank = kingRank + rankStep;
      if ((fileStep || rankStep) && IsOnBoard(file, rank) && IsBlack(m_Board[MakeSquare(file, rank)])) ++neighbours;
    }
  if (bishops == 1) {
    // A lone bishop needs black figures that block their own king's flight squares; with none
    // beside it there is no mate.
    if (neighbours == 0) return true;
    const int king = m_BlackKing.Square();
    return !IsCornerSquare(kingFile, kingRank) && neighbours < 2 && king != 62 && king != 57;
  }
  // One white knight. A lone black officer can block its own king's last
  // flight (W Kf7 Ne5, B Kh8 Nh7: Ng6#), so only a bare king or a lone pawn
  // is a sure draw here; an officer goes to the hemmed-in test below.
  const int blackFigures = BlackOfficerCount(counts) + counts[FC_BLACK_PAWNS];
  if (blackFigures <= 1 && !BlackOfficerCount(counts) && !(IsEdgeLine(kingFile) && HasBlackPawnOnFile(kingFile)))
    return true;
  // Pawns that got past the test above could also take flight squares from the king, so the draw
  // is not claimed.
  if (counts[FC_BLACK_PAWNS]) return false;
  // How tightly the king's own figures and the edge hem it in.
  const int tightness = neighbours + (kingOnEdge ? 3 : 0) + (IsCornerSquare(kingFile, kingRank) ? 2 : 0);
  const int kingsApart = std::max(Distance(kingFile - m_WhiteKing.m_File), Distance(kingRank - m_WhiteKing.m_Rank));
  return kingsApart > 2 ? tightness < 5 : tightness < 4;
}

// The flag is cleared as soon as the material no longer fits, and set when it first does. The
// king's place is looked at only when bFortressTest is set.
bool TChessboard::IsWrongBishopFortress(bool bFortressTest) {
  const uint8_t* counts = m_aFigureCounts;
  int firstBishop = -1;
  const bool bishopMaterial = !counts[FC_WHITE_KNIGHTS] && !counts[FC_WHITE_ROOKS] && !counts[FC_WHITE_QUEENS] &&
                              counts[FC_WHITE_PAWNS] && AreWhiteBishopsOfOneColour(firstBishop) &&
                              AreWhitePawnsOnOneRookFile();
  if (!bishopMaterial) {
    m_wFlags2 &= ~F2_WRONG_BISHOP_ENDING;
    return false;
  }
  int pawn = 0;
  while (m_Board[pawn] != WHITE_PAWN) ++pawn;
  // Once the flag is set, the file and the bishop's colour are not compared again: the material
  // test above has just confirmed one bishop colour and one rook file.
  if (!(m_wFlags2 & F2_WRONG_BISHOP_ENDING)) {
    const int pawnFile = FileOf(pawn);
    if ((pawnFile != 0 && pawnFile != 7) || SquareColour(firstBishop) == SquareColour(MakeSquare(pawnFile, 7)))
      return false;
    m_wFlags2 |= F2_WRONG_BISHOP_ENDING;
  }
  if (!bFortressTest) return false;
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  if (kingRank < 6 || Distance(kingFile - FileOf(pawn)) > 1) return false;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = kingFile + fileStep, rank = kingRank + rankStep;
      // A black figure beside the king could take its flight squares, so the fortress is claimed
      // only for a king with none next to it.
      if ((fileStep || rankStep) && IsOnBoard(file, rank) && IsBlack(m_Board[MakeSquare(file, rank)])) return false;
    }
  if (CanWhitePawnCapture()) return false;
  return !(kingRank == 7 && counts[FC_BLACK_PAWNS] >= 2 && HasBlackPawnPairAheadOfSquare(pawn));
}

// The register is asked only when precalculated data has a memory share and either a deepening
// runs or more than 10 plies are left. Every path that brings no verdict ends in the lookup from
// memory.
void TChessboard::UpdateGlobalRegisterFlagAfterBlackMove(bool bCaptured, bool bPromoted, bool bDeepening) {
  const bool lookUp = g_nMaxMemRatioForPrecalculatedData != 0 && (bDeepening || m_nMoves > 10);
  if (lookUp) {
    int figures = 0;
    for (int index = 0; index < FC_COUNT; ++index) figures += m_aFigureCounts[index];
    if (figures == 0) {
      SetGlobalRegisterFlag(false);
      return;
    }
    bool skipped = false;
    if (figures > 5) {
      const bool changed = m_nMoves == m_nRootMoves || bCaptured || bPromoted;
      // With six or more figures a quiet move away from the root skips the register, unless the
      // single-queen-mate heuristic is on.
      skipped = !(m_SpecialHeuristics & SH_SINGLEQUEENMATE) &&
                !(changed && (IsLockedExceptWhiteQueen(0) || IsLockedExceptWhiteQueen(1)));
      if (!skipped && m_nMoves != m_nRootMoves) {
        const TSquare to = m_LastMove.m_To;
        const bool fixedFigureTaken = bCaptured && m_pSearchData && m_pSearchData->m_aFigureSquares.Contains(to) &&
                                      !m_pSearchData->m_aPawnSquares.Contains(to);
        if (!m_aFigureCounts[FC_WHITE_QUEENS] || fixedFigureTaken) {
          SetGlobalRegisterFlag(false);
          return;
        }
      }
    }
    if (!skipped && g_pGlobalRegisterContainer) {
      // Deepening and plain search fetch the register through different calls, and the verdict is
      // told which of them it came from.
      TGlobalRegister* pRegister = bDeepening ? g_pGlobalRegisterContainer->GetRegisterOfPosition(*this)
                                              : g_pGlobalRegisterContainer->GetRegisterOfPositionForSearch(*this);
      if (TakeGlobalRegisterVerdict(pRegister, !bDeepening)) return;
    }
  }
  SetGlobalRegisterFlagFromMemory();
}

bool TChessboard::IsSquareTakenByFreeBlackPawn(int square) const {
  const int file = FileOf(square), rank = RankOf(square);
  if (!m_aFigureCounts[FC_BLACK_PAWNS] || rank >= 6) return false;
  for (int side : {-1, +1}) {
    const int pawnFile = file + side;
    if (pawnFile < 0 || pawnFile > 7) continue;
    const int pawn = MakeSquare(pawnFile, rank + 1);
    // A pawn pinned against this capture does not count, since it could not take.
    if (m_Board[pawn] == BLACK_PAWN && !IsFigurePinnedForMove<BLACK>(pawn, square)) return true;
  }
  return false;
}

// Works in three stages: lift a lone white minor figure, test for the single-queen mate, put the
// figure back. Returns before the lift leave the board as it was.
void TChessboard::TrySingleQueenMateStep(bool bCaptured) {
  if (m_SpecialHeuristics & SH_SINGLEQUEENMATE) {
    UpdateGlobalRegisterFlagAfterBlackMove(bCaptured, false, false);
    return;
  }
  if (m_SpecialHeuristics & SH_FINDFORCEDMATE) return;
  const int minors = m_aFigureCounts[FC_WHITE_KNIGHTS] + m_aFigureCounts[FC_WHITE_BISHOPS];
  if (minors >= 2) return;
  TSquare liftedSquare = NO_SQUARE;
  TFigureCode lifted = EMPTY;
  if (minors == 1) {
    lifted = LiftLoneWhiteMinorFigure(liftedSquare);
    if (lifted == EMPTY) return;
  }
  if (TrySetSingleQueenMate()) {
    if (lifted == EMPTY) {
      // The square lists are filled first, because the flag update looks up captured squares in
      // them.
      SplitFigureAndBlackPawnSquareLists(m_pSearchData->m_aFigureSquares, m_pSearchData->m_aPawnSquares);
      UpdateGlobalRegisterFlagAfterBlackMove(bCaptured, false, false);
      m_HeurParams = ComputeHeurParams();
    } else {
      m_SpecialHeuristics &= ~SH_SINGLEQUEENMATE;
      m_wFlags2 |= F2_SINGLE_QUEEN_MATE_MINOR_LIFTED;
      int queen = 0;
      while (m_Board[queen] != WHITE_QUEEN) ++queen;
      // If free pawns attack both the queen and the minor figure, Black is sure to win one of
      // them, so the heuristic against losing figures is not set.
      if (!(IsSquareTakenByFreeBlackPawn(queen) && IsSquareTakenByFreeBlackPawn(liftedSquare))) {
        m_SpecialHeuristics |= SH_DONTLOSEANYFIGURES;
        m_HeurParams = ComputeHeurParams();
      }
    }
  }
  if (lifted != EMPTY) {
    m_Board[liftedSquare] = lifted;
    const uint8_t count = m_aFigureCounts[lifted == WHITE_BISHOP ? FC_WHITE_BISHOPS : FC_WHITE_KNIGHTS]++;
    TSquare* list = lifted == WHITE_BISHOP ? m_aWhiteBishops : m_aWhiteKnights;
    // The lists have two slots per kind. If the figure does not fit, or the lists were already
    // invalid, they stay marked invalid rather than incomplete.
    if (m_bFigureListsValid && count < 2) list[count] = liftedSquare;
    else m_bFigureListsValid = 0;
  }
}

template <TBlackMoveForm Form>
uint8_t TChessboard::JudgeBlackMove(bool bCaptured, bool bPromoted) {
  constexpr TBlackMoveRules rules = RulesOf(Form);
  // White's last move led to the parent.
  const TChessboard* parent = m_pParent;
  const bool whiteMoveKnown = parent && parent->m_pParent;
  const TMove whiteMove = whiteMoveKnown ? parent->m_LastMove : TMove{};
  const bool whiteCapturedLast = whiteMoveKnown && !whiteMove.IsPass() &&
                                 parent->m_pParent->m_Board[whiteMove.m_To] != EMPTY;
  const uint8_t whitePromotion = whiteMove.PromotedKind();
  if constexpr (rules.m_bMaterialFlags) {
    // A flag left by an earlier move counts as a change, so those endings are judged after each
    // black move. A white promotion to bishop or knight counts too, as it can create them.
    const bool materialChanged = (m_wFlags2 & (F2_MATERIAL_CUTOFF | F2_WRONG_BISHOP_ENDING)) || bCaptured ||
                                 whitePromotion == BISHOP || whitePromotion == KNIGHT;
    const bool deepening = m_pSearchData && m_pSearchData->m_nProbeNesting && m_pSearchData->m_shProbeExtraMoves;
    if (materialChanged) {
      // The order matters: a position cut off here needs neither the fortress test nor a register
      // lookup.
      if (rules.m_bVerdicts && IsMaterialCutOff(bCaptured, whiteCapturedLast)) return MM_DEFENDS;
      if (IsWrongBishopFortress(rules.m_bVerdicts)) return MM_DEFENDS;
      UpdateGlobalRegisterFlagAfterBlackMove(bCaptured, bPromoted, deepening);
    } else if (bPromoted) {
      UpdateGlobalRegisterFlagAfterBlackMove(bCaptured, bPromoted, deepening);
    }
  }
  const TSearchData* data = m_pSearchData;
  // The nesting counters must all be zero, so probes, quick deepening and node analysis do not
  // switch the heuristic.
  if (m_nMoves >= 10 && m_nPass == 1 && data && m_aFigureCounts[FC_WHITE_QUEENS] == 1 &&
      !m_aFigureCounts[FC_WHITE_ROOKS] && !m_aFigureCounts[FC_WHITE_PAWNS] &&
      (bCaptured || whiteCapturedLast || whitePromotion) && !data->m_nProbeNesting && !data->m_nQuickDeepeningNesting &&
      !data->m_nNodeAnalysisNesting)
    TrySingleQueenMateStep(bCaptured);
  return MM_MADE;
}

template uint8_t TChessboard::JudgeBlackMove<TBlackMoveForm::Search>(bool, bool);
template uint8_t TChessboard::JudgeBlackMove<TBlackMoveForm::Control>(bool, bool);
template uint8_t TChessboard::JudgeBlackMove<TBlackMoveForm::ForVariant>(bool, bool);
