// The white move maker: one body for every form, the steps it takes on the
// copy (one-colour play, counts and lists, the checker codes), and the rules
// of the material change it applies after a capture or promotion, with the
// flag that sends the search to the precalculated data.

#include <algorithm>
#include <cstdlib>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Both rule functions are declared here because the move template below calls them, while their
// bodies follow the probe code they depend on.
bool ApplyWhiteCaptureRules(TChessboard& position, int to, int capturedSquare, TFigureCode captured,
                            bool bKnightsOnlyEndings);
void ApplyWhitePromotionRules(TChessboard& position, const TMove& move);

}  // namespace

// Making the move.

namespace {

int FirstSquareHolding(const TFigureCode* board, TFigureCode figure) {
  for (int square = 0; square < 64; ++square)
    if (board[square] == figure) return square;
  return -1;
}

// Replaces a listed square by another: the first entry when it holds the
// old square, else the second.
void ReplaceListEntry(TSquare* list, int from, int to) { list[list[0] == from ? 0 : 1] = static_cast<TSquare>(to); }

// Runs before the board changes, so the from square still holds the mover and m_LastMove is still
// the previous move. Modes 1 and 2 refuse targets of one square colour. They also refuse a pawn's
// double step: e2-e4 (12 to 28) stays on its colour but passes over e3, which has the other one.
bool IsRefusedByOneColourPlay(TChessboard& position, const TMove& move, bool bRemoveSeparatedBishop) {
  const int from = move.m_From, to = move.m_To;
  if (position.m_OneColorPlayMode == 1 || position.m_OneColorPlayMode == 2) {
    if (SquareColour(to) == (position.m_OneColorPlayMode == 1 ? 0 : 1)) return true;
    return position.m_Board[from] == WHITE_PAWN && to == from + 16;
  }
  if (position.m_OneColorPlayMode != 3 || !position.m_pSearchData) return false;
  // m_nMoves has not been decremented yet, so equality with m_nRootMoves means the first move of
  // the line. The count goes down together with the board, or the later material tests would still
  // see the bishop.
  if (bRemoveSeparatedBishop && position.m_nMoves == position.m_nRootMoves) {
    // The separated bishop stays off the board for the whole line.
    const int bishop = FirstSquareHolding(position.m_Board, BLACK_BISHOP);
    if (bishop >= 0) {
      position.SetSquare(bishop, EMPTY);
      --position.m_aFigureCounts[FC_BLACK_BISHOPS];
    }
  }
  const TSearchData& data = *position.m_pSearchData;
  const TSquare target = static_cast<TSquare>(to);
  if (data.m_ClosedBishopPawns.Contains(target) || data.m_ClosedBishopRegion.m_aFlags[to]) return true;
  if (position.m_pParent && position.m_pParent->m_pParent &&
      data.m_ClosedBishopPawns.Contains(position.m_LastMove.m_From))
    return true;
  // Kings and knights cross no squares, so the target test above is enough for them. Other figures
  // are also refused when a square strictly between from and to lies in the region; a1-a4 looks at
  // a2 and a3.
  const uint8_t kind = KindOf(position.m_Board[from]);
  if (kind == KING || kind == KNIGHT) return false;
  const int step = StepTowards(from, to);
  for (int square = from + step; square != to; square += step)
    if (data.m_ClosedBishopRegion.m_aFlags[square]) return true;
  return false;
}

}  // namespace

// Returns false both when there is no bishop and when there are bishops of both colours; a single
// bishop counts as one colour. firstBishop is written only when the result is true. The list is
// read only while it is valid, otherwise the board is scanned.
bool TChessboard::AreWhiteBishopsOfOneColour(int& firstBishop) const {
  if (!m_aFigureCounts[FC_WHITE_BISHOPS] || HasWhiteBishopsOfBothColours()) return false;
  firstBishop = m_bFigureListsValid ? m_aWhiteBishops[0] : FirstSquareHolding(m_Board, WHITE_BISHOP);
  return true;
}

namespace {

// Keeps the flag in step with a capture. A flagged pawn that captures onto a file other than a or
// h loses the flag. Without the flag, it is set when White has only bishops of one colour besides
// pawns, the pawns share one rook file and the bishops do not control the promotion square. With
// pawns on the h-file and a bishop on f1, the bishop is light and h8 is dark, so the flag is set.
void UpdateWrongBishopFlagAfterCapture(TChessboard& position, bool bPawnMove, int to) {
  const bool flagged = position.m_wFlags2 & F2_WRONG_BISHOP_ENDING;
  if (bPawnMove && flagged) {
    if (!IsEdgeLine(FileOf(to))) position.m_wFlags2 &= ~F2_WRONG_BISHOP_ENDING;
    return;
  }
  if (flagged || position.m_aFigureCounts[FC_WHITE_ROOKS] || position.m_aFigureCounts[FC_WHITE_KNIGHTS] ||
      position.m_aFigureCounts[FC_WHITE_QUEENS])
    return;
  int pawnFile;
  if (bPawnMove) {
    pawnFile = FileOf(to);
    if (!IsEdgeLine(pawnFile)) return;
  } else {
    // Any white pawn can supply the file, because the last test demands that all of them stand on
    // one rook file.
    const int pawn = FirstSquareHolding(position.m_Board, WHITE_PAWN);
    if (pawn < 0) return;
    pawnFile = FileOf(pawn);
  }
  int firstBishop;
  if (!position.AreWhiteBishopsOfOneColour(firstBishop)) return;
  if (SquareColour(firstBishop) != SquareColour(MakeSquare(pawnFile, 7)) && position.AreWhitePawnsOnOneRookFile())
    position.m_wFlags2 |= F2_WRONG_BISHOP_ENDING;
}

}  // namespace

// Expects the board after the move, with the vacated squares already empty. The result is the
// square of a single checker, CHECKER_NONE or CHECKER_DOUBLE. The arrived figure or the castled
// rook is tried first, then the lines opened by the move. If a bishop goes from e4 to c6 against a
// king on e8 with a white rook on e1, c6 is found first, then e1 behind e4, and the answer is
// CHECKER_DOUBLE.
uint8_t TChessboard::ComputeCheckerAfterMove(uint8_t mover, int from, int to, int castlingRook,
                                             int enPassantVictim) const {
  const int king = mover == WHITE ? m_BlackKing.Square() : m_WhiteKing.Square();
  const int checking = castlingRook >= 0 ? castlingRook : to;
  uint8_t checker = IsSquareAttackedByFigureAt(king, checking) ? static_cast<uint8_t>(checking) : CHECKER_NONE;
  auto addChecker = [&](TSquare square) {
    // A figure that moved away along its own line, or the castled rook, is
    // the direct checker already found, not a second one.
    if (square == NO_SQUARE || square == to || square == checker) return;
    checker = checker == CHECKER_NONE ? square : CHECKER_DOUBLE;
  };
  if (enPassantVictim >= 0 && checker == CHECKER_NONE) addChecker(FindLineFigureBehind(mover, enPassantVictim, king));
  addChecker(FindLineFigureBehind(mover, from, king));
  return checker;
}

// Moves one unit from the pawn count to the new figure's count and keeps the square lists usable.
// The lists have room for two rooks, two knights, one queen and two bishops of different colours.
// A figure that does not fit, such as a third rook, clears m_bFigureListsValid instead of being
// stored.
void TChessboard::UpdateCountsForWhitePromotion(const TMove& move) {
  const uint8_t kind = move.PromotedKind();
  --m_aFigureCounts[FC_WHITE_PAWNS];
  const int index = FigureCountIndex(WHITE | kind);
  if (index < 0) return;
  // The count before the increment doubles as the index of the first free list entry.
  const uint8_t before = m_aFigureCounts[index]++;
  if (!m_bFigureListsValid) return;
  switch (kind) {
    case ROOK:
    case KNIGHT:
      if (before < 2) (kind == ROOK ? m_aWhiteRooks : m_aWhiteKnights)[before] = move.m_To;
      else m_bFigureListsValid = 0;
      break;
    case QUEEN:
      if (before == 0) m_WhiteQueen = move.m_To;
      else m_bFigureListsValid = 0;
      break;
    case BISHOP:
      if (before == 0) m_aWhiteBishops[0] = move.m_To;
      else if (before == 1 && SquareColour(m_aWhiteBishops[0]) != SquareColour(move.m_To)) m_aWhiteBishops[1] = move.m_To;
      else m_bFigureListsValid = 0;
      break;
  }
}

// Changes this position in place and undoes nothing: after MM_NOTMADE the board, counts and flags
// may be half updated, so the position must be discarded. The order is board, king safety,
// captured material, checker, move counter, then the material rules, which read all of these. The
// priority byte of the caller's move is written too.
template <TWhiteMoveForm Form>
uint8_t TChessboard::MakeWhiteMoveAs(TMove& move) {
  constexpr TWhiteMoveRules rules = RulesOf(Form);
  const int from = move.m_From, to = move.m_To;
  if (m_OneColorPlayMode && IsRefusedByOneColourPlay(*this, move, rules.m_bRemoveSeparatedBishop)) return MM_NOTMADE;

  const TFigureCode mover = m_Board[from];
  const uint8_t kind = KindOf(mover);
  TFigureCode captured = m_Board[to];
  // A pawn that changes file onto an empty square can only be capturing en passant. This must be
  // decided before the board changes. The victim stands on the target's file and the mover's rank,
  // so e5-d6 removes the pawn on d5.
  const bool enPassant = kind == PAWN && captured == EMPTY && FileOf(from) != FileOf(to);
  move.m_Priority = enPassant ? 1 : 0;
  const int capturedSquare = enPassant ? MakeSquare(FileOf(to), RankOf(from)) : to;

  const uint8_t promoted = move.PromotedKind();
  if (promoted) {
    SetSquare(to, WHITE | promoted);
    UpdateCountsForWhitePromotion(move);
    if (promoted == QUEEN) m_wFlags2 |= F2_QUEEN_PROMOTED;
    // A promotion with the ROOK bit drops the flag at once. For other figures the material is
    // examined again, and only while the flag is still set.
    if (promoted & ROOK) m_wFlags &= ~F_PAWN_MATERIAL_FREE_BLACK_KING;
    else if ((m_wFlags & F_PAWN_MATERIAL_FREE_BLACK_KING) && !IsPawnMaterialWithFreeBlackKing())
      m_wFlags &= ~F_PAWN_MATERIAL_FREE_BLACK_KING;
  } else {
    SetSquare(to, mover);
  }
  // The from square must be empty before the attack tests below. Otherwise a king stepping back
  // along the line of a checking rook would be hidden behind its own old square.
  SetSquare(from, EMPTY);

  int castlingRook = -1;
  if (kind == KING) {
    // The two-file step from e1 is the only sign of castling. The crossed squares are not tested
    // for attacks here; GenerateKingMovesOf does that before it writes the move.
    if (from == SQ_E1 && std::abs(to - from) == 2) {
      const int corner = to == SQ_G1 ? SQ_H1 : SQ_A1;
      castlingRook = to == SQ_G1 ? SQ_F1 : SQ_D1;
      // The corner still holds what the parent had there.
      const TChessboard& parent = m_pParent ? *m_pParent : *this;
      // Equal contents alone would accept a rook that left and came back, or another rook that
      // arrived later, so the corner must also not be the target of a move in the chain.
      if (parent.m_Board[corner] != OwnerChessboard().m_Board[corner] ||
          parent.IsTargetOfMoveChain(static_cast<TSquare>(corner)))
        return MM_NOTMADE;
      SetSquare(castlingRook, m_Board[corner]);
      SetSquare(corner, EMPTY);
      ReplaceListEntry(m_aWhiteRooks, corner, castlingRook);
    }
    // With this heuristic the king may not leave a square listed in the search data. The refusal
    // counter lives in the shared search data, so it survives when this position is discarded.
    if (rules.m_bSingleQueenMateKingSquare && (m_SpecialHeuristics & SH_SINGLEQUEENMATE) && m_pSearchData &&
        m_pSearchData->m_aFigureSquares.Contains(static_cast<TSquare>(from))) {
      ++m_pSearchData->m_nHeuristicRefusals;
      return MM_NOTMADE;
    }
    // The board already shows the king, and a castled rook, on the new squares, while m_WhiteKing
    // still holds the old one; it is updated only once the target proves free of attack.
    if (IsSquareAttackedByBlack(FileOf(to), RankOf(to))) return MM_NOTMADE;
    m_WhiteKing = {static_cast<int8_t>(FileOf(to)), static_cast<int8_t>(RankOf(to))};
  } else {
    // For a promotion the kind is still PAWN, so no case applies; UpdateCountsForWhitePromotion
    // has already entered the new figure.
    switch (kind) {
      case BISHOP: ReplaceListEntry(m_aWhiteBishops, from, to); break;
      case ROOK: ReplaceListEntry(m_aWhiteRooks, from, to); break;
      case KNIGHT: ReplaceListEntry(m_aWhiteKnights, from, to); break;
      case QUEEN: m_WhiteQueen = static_cast<TSquare>(to); break;
    }
    // The victim leaves the board before the king safety test, and captured is replaced so that
    // the counts and rules below see a pawn taken.
    if (enPassant) {
      SetSquare(capturedSquare, EMPTY);
      captured = BLACK_PAWN;
    }
    // A king that was in check needs the full attack test. Otherwise only a vacated square can
    // expose it, which is cheaper to test. En passant vacates two: with the king on a5, pawns on
    // d5 and e5 and a black rook on h5, e5-d6 clears both squares of the rank. The result depends
    // on m_WhiteKingChecker being right for the position before the move.
    if (m_WhiteKingChecker != CHECKER_NONE) {
      if (IsSquareAttackedByBlack(m_WhiteKing.m_File, m_WhiteKing.m_Rank)) return MM_NOTMADE;
    } else if ((enPassant && WouldVacatingSquareExposeWhiteKing(FileOf(capturedSquare), RankOf(capturedSquare))) ||
               WouldVacatingSquareExposeWhiteKing(FileOf(from), RankOf(from))) {
      return MM_NOTMADE;
    }
  }

  if (captured != EMPTY) {
    --m_aFigureCounts[FigureCountIndex(captured)];
    // The first three captures of a line are recorded. The arrays belong to the shared search data
    // while the index belongs to the position, so a sibling line overwrites the entries.
    if (m_nBlackFiguresCaptured < 3 && m_pSearchData) {
      m_pSearchData->m_aBlackCapturedFigures[m_nBlackFiguresCaptured] = captured;
      m_pSearchData->m_aBlackCaptureSquares[m_nBlackFiguresCaptured] = static_cast<TSquare>(capturedSquare);
      ++m_nBlackFiguresCaptured;
    }
    // The masked bits serve as a small counter at the low end of m_wFlags2, so decrementing the
    // whole word takes 2 to 1 or 1 to 0. Zero must be kept out, because the decrement would borrow
    // from the flags above.
    const uint16_t promotedBlack = m_wFlags2 & F2_PROMOTED_BLACK_FIGURES;
    if (rules.m_bCountPromotedBlackFigures && captured != BLACK_PAWN && (promotedBlack == 1 || promotedBlack == 2) &&
        m_pParent && m_pParent->IsFigureFromBlackPawnMove(to))
      --m_wFlags2;
    const bool blackBare = !CountFiguresBesidesKing(m_aFigureCounts, BLACK);
    if (blackBare) {
      // This is also true when White has nothing but the king; the test for fewer than two bishops
      // then refuses the move.
      const bool bishopsOnly = !(m_aFigureCounts[FC_WHITE_ROOKS] + m_aFigureCounts[FC_WHITE_QUEENS] +
                                 m_aFigureCounts[FC_WHITE_PAWNS] + m_aFigureCounts[FC_WHITE_KNIGHTS]);
      int firstBishop;
      // Bishops of one colour cannot mate a bare king.
      if (rules.m_bRefuseBishopsOnlyMaterial && bishopsOnly &&
          (m_aFigureCounts[FC_WHITE_BISHOPS] < 2 || AreWhiteBishopsOfOneColour(firstBishop)))
        return MM_NOTMADE;
      m_wFlags |= F_BLACK_BARE_KING;
    }
    if (rules.m_bWrongBishopFlag) UpdateWrongBishopFlagAfterCapture(*this, kind == PAWN, to);
  }

  m_LastMove = move;
  // Needs the final board. When m_nMoves is 0 before the decrement, the checker is not computed
  // and the field keeps its previous value.
  if (m_nMoves != 0) m_BlackKingChecker = ComputeCheckerAfterMove(WHITE, from, to, castlingRook, enPassant ? capturedSquare : -1);
  --m_nMoves;
  if constexpr (rules.m_bMaterialRules) {
    // Comes after the last move, the checker and the decrement, because the rules read all three.
    // Every move limit in them therefore counts the moves left after this one.
    if (captured != EMPTY && !ApplyWhiteCaptureRules(*this, to, capturedSquare, captured, rules.m_bKnightsOnlyEndings))
      return MM_NOTMADE;
  }
  if (rules.m_bClearPassRootMark && !(move.m_Promotion & PROMOTION_MARK_ROOT)) m_wFlags2 &= ~F2_PASS_ROOT_MARK;
  if (promoted) {
    if constexpr (rules.m_bMaterialRules) ApplyWhitePromotionRules(*this, move);
    // The flag survives a promotion only with exactly one white bishop and at least one remaining
    // pawn; the counts already include the new figure.
    if (rules.m_bKeepWrongBishopOnPromotion &&
        !(m_aFigureCounts[FC_WHITE_BISHOPS] == 1 && m_aFigureCounts[FC_WHITE_PAWNS] >= 1))
      m_wFlags2 &= ~F2_WRONG_BISHOP_ENDING;
  }
  // m_nMoves is already decremented, so the index is its value before the move: with 5 moves left,
  // m_nMoves is now 4 and entry 5 is cleared.
  if (rules.m_bClearCutDepth && m_pSearchData) m_pSearchData->m_awFFMCutDepth[m_nMoves + 1] = 0;
  // The tests above have shown that the white king is not attacked, so any check that existed
  // before the move has been answered.
  m_WhiteKingChecker = CHECKER_NONE;
  return MM_MADE;
}

uint8_t TChessboard::MakeWhiteMove(TMove& move) { return MakeWhiteMoveAs<TWhiteMoveForm::Search>(move); }
uint8_t TChessboard::MakeWhiteMove_Ctl(TMove& move) { return MakeWhiteMoveAs<TWhiteMoveForm::Control>(move); }
uint8_t TChessboard::MakeWhiteMoveNoRegister(TMove& move) { return MakeWhiteMoveAs<TWhiteMoveForm::NoRegister>(move); }
uint8_t TChessboard::MakeWhiteMoveForText(TMove& move) { return MakeWhiteMoveAs<TWhiteMoveForm::ForText>(move); }
uint8_t TChessboard::MakeWhiteMoveForVariant(TMove& move) { return MakeWhiteMoveAs<TWhiteMoveForm::ForVariant>(move); }

// The rules of the material change and the global-register flag.

TRegisterTestVariant TChessboard::GlobalRegisterTestVariant() const {
  // Deepening needs both a running probe and extra moves for it; without search data the variant
  // is Search.
  const TSearchData* data = m_pSearchData;
  const bool bDeepening = data && data->m_nProbeNesting && data->m_shProbeExtraMoves;
  return bDeepening ? TRegisterTestVariant::Deepening : TRegisterTestVariant::Search;
}

void TChessboard::SetGlobalRegisterFlag(bool bSet) {
  if (bSet) m_wFlags |= F_GLOBAL_REGISTER_PROBE;
  else m_wFlags &= ~F_GLOBAL_REGISTER_PROBE;
}

namespace {

// Decides whether a position with more than five figures is worth a register lookup, with the
// cheap tests first. Away from the root only a capture on the target square or a promotion
// qualifies; an en passant capture does not count as one on the target. Then two black officers
// and exactly one white queen are required, and finally a blocked position.
bool PassesRegisterReductionTest(TChessboard& position, bool bCapturedOnTarget, TRegisterTestVariant variant) {
  const bool deepening = variant == TRegisterTestVariant::Deepening;
  if (position.m_SpecialHeuristics & SH_SINGLEQUEENMATE) return true;
  const bool promoted = position.m_LastMove.PromotedKind() != 0;
  if (position.m_nMoves != position.m_nRootMoves && !bCapturedOnTarget && !promoted) return false;
  if ((deepening && position.m_nMoves <= 7) || CountBlackOfficers(position) < 2 ||
      position.m_aFigureCounts[FC_WHITE_QUEENS] != 1)
    return false;
  TSquareSet squares;
  // The scan has no upper bound; it ends because the test above left exactly one white queen on
  // the board.
  int queen = 0;
  while (position.m_Board[queen] != WHITE_QUEEN) ++queen;
  {
    // The guard lives only for this block: the blockade is judged with the queen lifted, and the
    // last test runs after the guard is gone.
    TLiftedFigure liftedQueen(position, static_cast<TSquare>(queen));
    if (position.AreBlackFiguresBlocked(squares) && position.AreWhiteFiguresBlockedByGuardedBlackPawns()) return true;
    if (deepening) {
      // The first blockade test may have filled the set, so it is emptied before it is used again.
      squares.Clear();
      return position.AreBlackFiguresPermanentlyBlocked(squares) &&
             position.AreWhiteFiguresBlockedByGuardedBlackPawns();
    }
  }
  return position.IsLockedExceptWhiteQueen(1);
}

}  // namespace

// Settles the probe flag on every path. No figures besides the kings clears it, up to five go
// straight to the lookup, and more must first pass the reduction test. Where no lookup is made or
// it gives no verdict, the flag is taken from memory.
void TChessboard::ProbeGlobalRegisterAfterWhiteMove(bool bCapturedOnTarget, int to, TRegisterTestVariant variant) {
  const bool deepening = variant == TRegisterTestVariant::Deepening;
  if (g_nMaxMemRatioForPrecalculatedData == 0 || (!deepening && m_nMoves < 11)) {
    SetGlobalRegisterFlagFromMemory();
    return;
  }
  const int figures = CountFiguresBesidesKings(m_aFigureCounts);
  if (figures == 0) {
    SetGlobalRegisterFlag(false);
    return;
  }
  if (figures <= 5) {
    if (!TakeGlobalRegisterVerdict(FindGlobalRegister(deepening), !deepening)) SetGlobalRegisterFlagFromMemory();
    return;
  }
  if (!PassesRegisterReductionTest(*this, bCapturedOnTarget, variant)) {
    SetGlobalRegisterFlagFromMemory();
    return;
  }
  if (m_nMoves != m_nRootMoves) {
    const bool fixedFigureTaken = bCapturedOnTarget && m_pSearchData &&
                                  m_pSearchData->m_aFigureSquares.Contains(static_cast<TSquare>(to)) &&
                                  !m_pSearchData->m_aPawnSquares.Contains(static_cast<TSquare>(to));
    // A missing queen can get this far only through the single queen mate heuristic, since the
    // reduction test otherwise demands one.
    if (!m_aFigureCounts[FC_WHITE_QUEENS] || fixedFigureTaken) {
      SetGlobalRegisterFlag(false);
      return;
    }
  }
  if (!TakeGlobalRegisterVerdict(FindGlobalRegister(deepening), !deepening)) SetGlobalRegisterFlagFromMemory();
}

namespace {

// Tells whether Black cannot take the checking white figure. It needs a real square, so a double
// check must be sorted out by the caller. If the king stands next to the checker, it is lifted for
// a moment so that white lines through its square count as protection, and it is put back before
// either return.
bool IsBlackCheckerSafelyProtected(TChessboard& position, int checker) {
  const int file = FileOf(checker), rank = RankOf(checker);
  if (AreAdjacentOrEqual(checker, position.m_BlackKing.Square())) {
    const int king = position.m_BlackKing.Square();
    position.SetSquare(king, EMPTY);
    const bool protectedChecker = position.IsSquareAttackedByWhiteByRays(file, rank);
    position.SetSquare(king, BLACK_KING);
    if (!protectedChecker) return false;
  }
  uint8_t taker;
  return !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker);
}

// The capture and promotion rules of the material change (the rule of
// knights-only endings only with bKnightsOnlyEndings); false refuses the move.
bool ApplyWhiteCaptureRules(TChessboard& position, int to, int capturedSquare, TFigureCode captured,
                            bool bKnightsOnlyEndings) {
  TSearchData* data = position.m_pSearchData;
  if (position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) {
    // The captured figure no longer needs watching, so its entry becomes 0xFF, which matches no
    // board square.
    uint8_t* entry = std::find(std::begin(position.m_aDLFUSquares), std::end(position.m_aDLFUSquares), capturedSquare);
    if (entry != std::end(position.m_aDLFUSquares)) {
      *entry = 0xFF;
      if ((position.m_SpecialHeuristics & SH_KEYSQUARE) && data && SquareDistance(to, data->m_sqKeySquare) == 1 &&
          (captured & ROOK)) {
        position.m_SpecialHeuristics &= ~SH_KEYSQUARE;
        position.m_wFlags2 &= ~F2_KEY_SQUARE_TEST;
        // m_HeurParams is computed from the position's heuristics, so it must be refreshed after
        // each change to those bits, here and below.
        position.m_HeurParams = position.ComputeHeurParams();
      }
    }
  }

  // The comparison is false for en passant, where the victim did not stand on the target square.
  position.ProbeGlobalRegisterAfterWhiteMove(capturedSquare == to, to, position.GlobalRegisterTestVariant());

  const uint8_t* counts = position.m_aFigureCounts;
  if (bKnightsOnlyEndings && position.m_nMoves >= 2 && !counts[FC_WHITE_PAWNS] && !counts[FC_BLACK_PAWNS] &&
      counts[FC_WHITE_KNIGHTS] <= 2 && !counts[FC_WHITE_BISHOPS] && !counts[FC_WHITE_ROOKS] &&
      !counts[FC_WHITE_QUEENS]) {
    // Knights mate only a king held in its corner or on its edge.
    const bool inCheck = position.m_BlackKingChecker != CHECKER_NONE;
    const int officers = CountOfficers(counts, BLACK);
    const bool hasFlight =
        position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank);
    // Against a bare king the move passes only if it already mates on the edge with two knights.
    // If Black has only rooks or queens, a suitable corner position or a check that can be neither
    // fled nor ended by taking the checker is enough. A black bishop or knight skips the test.
    if (officers == 0) {
      if (!(counts[FC_WHITE_KNIGHTS] == 2 && position.BlackKingEdgeDistance() == 0 && inCheck && !hasFlight))
        return false;
    } else if (!counts[FC_BLACK_BISHOPS] && !counts[FC_BLACK_KNIGHTS]) {
      const bool corner = IsCornerSquare(position.m_BlackKing.Square());
      const bool accepted = counts[FC_BLACK_ROOKS] ? corner && !hasFlight : corner && inCheck;
      const bool checkerStays = position.m_BlackKingChecker == CHECKER_DOUBLE ||
                                (inCheck && IsBlackCheckerSafelyProtected(position, position.m_BlackKingChecker));
      if (!accepted && !(inCheck && !hasFlight && checkerStays)) return false;
    }
  }

  // Taking a figure other than a pawn may loosen the king restrictions. This needs more than 9
  // moves left, a white queen or rook, Black reduced to at most one minor figure, and no black
  // pawn on squares 8 to 15, one step from promotion.
  if (data && data->m_bAutoDynamicRelax && captured != BLACK_PAWN) {
    const TSpecialHeuristics edgeBits = SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED;
    if (position.m_SpecialHeuristics & edgeBits) {
      const bool surrounded = position.m_SpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED;
      const int blackOfficers = CountOfficers(counts, BLACK);
      const bool whiteQueen = counts[FC_WHITE_QUEENS] != 0;
      const bool blackWeak = blackOfficers == 0 ||
                             (blackOfficers == 1 && CountMinorFigures(counts, BLACK) == 1 && whiteQueen);
      const bool pathOne =
          !surrounded && (whiteQueen || (counts[FC_BLACK_PAWNS] < 5 && position.CountBlackPawnsNearBlackKing() < 3));
      const bool pathTwo = data->m_nBlackHeavyFigures != 0 &&
                           (CountOfficers(counts, WHITE) >= 2 || (whiteQueen && KingDistance(position) <= 3));
      const bool blackPawnOnSecondRank = std::count(position.m_Board + 8, position.m_Board + 16, BLACK_PAWN) != 0;
      if (position.m_nMoves > 9 &&
          (!data->m_bKeepKingStrict || !(position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE)) &&
          (whiteQueen || counts[FC_WHITE_ROOKS]) && blackWeak && data->m_nMobileBlackOfficers != 0 &&
          (pathOne || pathTwo) && !position.CanBlackCaptureOtherWhiteHeavyFigure(NO_SQUARE) && !blackPawnOnSecondRank) {
        // The surrounding rule is dropped outright, while the edge rule is only weakened to the
        // wider edge zone. If White has a single heavy figure left, a rule to save it is added.
        if (surrounded) {
          position.m_SpecialHeuristics &= ~SH_ASSERTBLACKKINGSURROUNDED;
        } else {
          position.m_SpecialHeuristics &= ~SH_KEEPKINGONTHEEDGE;
          position.m_SpecialHeuristics |= SH_KEEPKINGWITHINEXTEDGE;
        }
        if (CountHeavyFigures(counts, WHITE) == 1) position.m_SpecialHeuristics |= SH_SAVEQUEENROOK;
        position.m_HeurParams = position.ComputeHeurParams();
      }
    } else if ((position.m_SpecialHeuristics & SH_CAPTUREKNIGHT) && captured == BLACK_KNIGHT) {
      position.m_SpecialHeuristics &= ~(SH_KEEPKINGWITHINEXTEDGE | SH_CAPTUREKNIGHT);
      position.m_HeurParams = position.ComputeHeurParams();
    }
  }
  return true;
}

// The target already holds the new figure here, so the parent's board tells whether something was
// taken. A capturing promotion is probed twice, and this later probe settles the flag.
void ApplyWhitePromotionRules(TChessboard& position, const TMove& move) {
  const int to = move.m_To;
  position.ProbeGlobalRegisterAfterWhiteMove(position.m_pParent && position.m_pParent->m_Board[to] != EMPTY, to,
                                             position.GlobalRegisterTestVariant());
  if (move.PromotedKind() != QUEEN || !position.m_pSearchData) return;
  const TSearchData& data = *position.m_pSearchData;
  const TSpecialHeuristics kingBits = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;
  if (!(position.m_SpecialHeuristics & kingBits)) return;
  if (data.m_bKeepKingStrict &&
      !(position.m_SpecialHeuristics & (SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED)))
    return;
  if (CountWhiteOfficers(position) < 2 || data.m_bWhitePawnPromotesUnstoppably) return;
  // The new queen must be the only checker and must check along a file or rank; a diagonal or
  // double check leaves the king restrictions in place.
  if (position.m_BlackKingChecker != to ||
      (FileOf(to) != position.m_BlackKing.m_File && RankOf(to) != position.m_BlackKing.m_Rank))
    return;
  if (!IsBlackCheckerSafelyProtected(position, to)) return;
  position.m_SpecialHeuristics &= ~kingBits;
  position.m_HeurParams = position.ComputeHeurParams();
}

}  // namespace
