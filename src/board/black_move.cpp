// The black move maker: one body for every form, the steps it takes on the
// copy (promotions, captures of white figures, the blocked-figure list, the
// edge and key-figure marks), and the verdicts of its search form on the
// position the move reached (material cut-offs, the wrong-bishop fortress,
// the global-register flag, the single-queen-mate step).

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/material.h"
#include "board/search_data.h"

// Making the move.

namespace {

// Replaces the first blocked-figure entry equal to one square by another (or
// frees it with 0xFF); false when the square is not listed.
bool ReplaceBlockedEntry(uint8_t (&squares)[8], int square, uint8_t replacement) {
  uint8_t* entry = std::find(std::begin(squares), std::end(squares), square);
  if (entry == std::end(squares)) return false;
  *entry = replacement;
  return true;
}

}  // namespace

// A promotion takes one pawn off the counts and adds the new figure. A kind without a count slot
// (negative index) adds nothing, and PAWN is kept out so that the pawn just taken off is not
// counted again.
void TChessboard::CountBlackPromotion(const TMove& move) {
  --m_aFigureCounts[FC_BLACK_PAWNS];
  const int index = FigureCountIndex(BLACK | move.PromotedKind());
  if (index >= 0 && move.PromotedKind() != PAWN) ++m_aFigureCounts[index];
}

// A pass for Black, refused while the parent has Black in check, since the king would stay
// attacked. Without a parent the board's own checker codes are read. The pass is stored as a move
// from the king's square to itself, the from-equals-to form that MakeBlackMoveAs also treats as a
// pass.
bool TChessboard::MakeBlackNullMove() {
  const TChessboard& parent = m_pParent ? *m_pParent : *this;
  if (parent.m_BlackKingChecker != CHECKER_NONE) return false;
  const TSquare king = static_cast<TSquare>(m_BlackKing.Square());
  m_LastMove.m_From = king;
  m_LastMove.m_To = king;
  m_LastMove.m_Promotion = 0;
  --m_nMoves;
  // The ply count has already dropped, so this clears the entry of the ply now reached, not of the
  // one left.
  if (m_pSearchData) m_pSearchData->m_awFFMCutDepth[m_nMoves] = 0;
  m_WhiteKingChecker = parent.m_WhiteKingChecker;
  return true;
}

// The count of captures sits on the board and the entries in the search data. Only the first three
// captures are stored; later ones leave both untouched, which keeps the index within 0 to 2.
void TChessboard::RecordWhiteCapture(TFigureCode captured, int square) {
  if (m_nWhiteFiguresCaptured >= 3 || !m_pSearchData) return;
  m_pSearchData->m_aWhiteCapturedFigures[m_nWhiteFiguresCaptured] = captured;
  m_pSearchData->m_aWhiteCaptureSquares[m_nWhiteFiguresCaptured] = static_cast<TSquare>(square);
  ++m_nWhiteFiguresCaptured;
}

// Runs after the captured figure has left m_Board, because a rebuild of the lists must find the
// new position. White pawns only have a count to lower.
void TChessboard::UpdateListsAfterBlackCapture(TFigureCode captured, int square) {
  const int index = FigureCountIndex(captured);
  if (captured <= WHITE_PAWN) {
    --m_aFigureCounts[index];
    return;
  }
  if (m_bFigureListsValid) {
    UncountFigure(captured, static_cast<TSquare>(square));
  } else {
    // While the lists are invalid only the count is kept. Once a capture brings the figures back
    // within the limits tested below, the lists are rebuilt: with three knights and the other
    // limits met, taking one leaves two and triggers it.
    --m_aFigureCounts[index];
    if (m_aFigureCounts[FC_WHITE_QUEENS] <= 1 && m_aFigureCounts[FC_WHITE_ROOKS] <= 2 &&
        m_aFigureCounts[FC_WHITE_BISHOPS] <= 2 && m_aFigureCounts[FC_WHITE_KNIGHTS] <= 2 && !AreWhiteBishopsOnSameColour())
      RebuildFigureLists();
  }
}

// Lets a listed figure's entry follow it to its new square; an unlisted mover ends the work at
// once. A figure with the ROOK bit that stood next to the key square and moves away also ends the
// key-square heuristic. The board must already hold the figure on its target square.
void TChessboard::MoveBlockedFigureEntry(int from, int to) {
  if (!ReplaceBlockedEntry(m_aDLFUSquares, from, static_cast<uint8_t>(to))) return;
  const TSearchData* data = m_pSearchData;
  if ((m_SpecialHeuristics & SH_KEYSQUARE) && data && SquareDistance(from, data->m_sqKeySquare) == 1 &&
      (m_Board[to] & ROOK)) {
    m_SpecialHeuristics &= ~SH_KEYSQUARE;
    m_wFlags2 &= ~F2_KEY_SQUARE_TEST;
    // The parameters are computed anew after each change of the heuristic bits here, so they don't
    // go on reflecting the dropped one.
    m_HeurParams = ComputeHeurParams();
  }
}

void TChessboard::TestKeyWhiteFigureAfterBlackKingMove(const TMove& move) {
  TSearchData& data = *m_pSearchData;
  // The search for White's answers below may make black king moves itself. This mark makes
  // MakeBlackMoveAs skip the test there, so it cannot call itself again.
  data.m_bKeyWhiteFigureTestRunning = 1;
  // PlaceKing has already run, so this is the king's new square. A king still on the figure's
  // file, rank or diagonal keeps the heuristic without a search.
  const int key = data.m_sqKeyWhiteFigure, king = m_BlackKing.Square();
  const bool onKeyLine = data.m_bKeyWhiteFigureIsRook
                             ? FileOf(key) == m_BlackKing.m_File || RankOf(key) == m_BlackKing.m_Rank
                             : ShareDiagonal(key, king);
  if (!onKeyLine) {
    // The copy is finished far enough to look at White's answers; the later
    // steps overwrite the last move and both checker codes.
    m_LastMove = move;
    m_WhiteKingChecker = ComputeCheckerAfterMove(BLACK, move.m_From, move.m_To, -1, -1);
    // White's answers are looked for one ply further on, so the count is lowered for the search
    // and raised again after it; MakeBlackMoveAs does the lasting decrement later.
    --m_nMoves;
    m_BlackKingChecker = CHECKER_NONE;
    TMove answers[MAX_SIDE_MOVES];
    // With fewer than three plies left no search is made and the heuristic is dropped, just as
    // when no answer is found.
    if (m_nMoves < 3 || FindWhiteCheckForcingRetreatWithoutRepetition(answers) == 0) {
      m_SpecialHeuristics &= ~SH_KEYWHITEFIGURE;
      m_HeurParams = ComputeHeurParams();
    }
    ++m_nMoves;
  }
  data.m_bKeyWhiteFigureTestRunning = 0;
}

// Marks a king step that leaves the zone a heuristic wants it in. Strict keeping marks any square
// but a corner, plain keeping any square off the edge, and the next-to-edge form starts at
// distance 2: a king on e7 (distance 1) is marked by the first two, not by the third.
void TChessboard::MarkEdgeKingStep() {
  const uint8_t edge = BlackKingEdgeDistance();
  const bool strict = m_pSearchData && m_pSearchData->m_bKeepKingStrict;
  const bool corner = IsEdgeLine(m_BlackKing.m_File) && IsEdgeLine(m_BlackKing.m_Rank);
  if ((m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && (strict ? !corner : edge != 0)) m_wFlags2 |= F2_EDGE_KING_STEP;
  if ((m_SpecialHeuristics & SH_KEEPKINGWITHINEXTEDGE) && edge >= 2) m_wFlags2 |= F2_EDGE_KING_STEP;
  // The flag itself is tested, so a mark that was already set also renews the parameters and the
  // deferral ply.
  if (!(m_wFlags2 & F2_EDGE_KING_STEP)) return;
  m_HeurParams = ComputeHeurParams();
  if (m_pSearchData) {
    // Two plies make one full move. The lower bound of 1 also keeps a negative result from
    // wrapping in the unsigned field: 5 plies and 4 moves give -3, stored as 1.
    const int leavePly = m_nMoves - 2 * m_pSearchData->m_nDeferCheckMoves;
    m_pSearchData->m_nDeferCheckUntil = static_cast<uint16_t>(std::max(1, leavePly));
  }
}

// Covers one white pawn alone or with one bishop against a bare black king; other white material
// returns false. The counts must already be without the figure just captured.
bool TChessboard::IsBareKingPawnEndingDrawn() const {
  if (!(m_wFlags & F_BLACK_BARE_KING) || m_aFigureCounts[FC_WHITE_PAWNS] != 1 || m_aFigureCounts[FC_WHITE_KNIGHTS] ||
      m_aFigureCounts[FC_WHITE_ROOKS] || m_aFigureCounts[FC_WHITE_QUEENS])
    return false;
  switch (m_aFigureCounts[FC_WHITE_BISHOPS]) {
    case 0: return IsKingAndPawnVersusKingDrawn();
    case 1: return IsWrongBishopRookPawnDrawn();
    default: return false;
  }
}

// Carries out one black move on this board, in an order the later steps rely on: squares, counts
// and lists, legality, last move and checker codes, then the verdict. Except for the pawn-level
// refusal, MM_NOTMADE comes after squares have changed, so a refused board is not a usable
// position.
template <TBlackMoveForm Form>
uint8_t TChessboard::MakeBlackMoveAs(TMove& move, bool bKnownLegal) {
  constexpr TBlackMoveRules rules = RulesOf(Form);
  // The caller's word on legality counts only in forms whose rules trust it; otherwise the king
  // tests below run in full.
  const bool knownLegal = rules.m_bTrustKnownLegal && bKnownLegal;
  const int from = move.m_From, to = move.m_To;
  // A pass changes no square, so the legality tests and verdicts are skipped.
  if (from == to) {
    --m_nMoves;
    if (m_pSearchData) m_pSearchData->m_awFFMCutDepth[m_nMoves] = 0;
    m_LastMove = move;
    m_WhiteKingChecker = CHECKER_NONE;
    return MM_MADE;
  }

  const TFigureCode mover = m_Board[from];
  const uint8_t kind = KindOf(mover);
  // Read before the target square is overwritten; the capture steps below have no other record of
  // what stood there.
  TFigureCode captured = m_Board[to];
  const bool dontLetUnblock = m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK;
  int capturedSquare = to;
  // m_Priority serves here as the en passant mark: 0 for other moves, 1 once the pawn step below
  // is recognised. As the move is passed by reference, the caller sees it too.
  move.m_Priority = 0;
  if (kind == PAWN) {
    // At the blocked ply every pawn move is refused and counted, before any square is touched.
    if ((m_SpecialHeuristics & SH_USEBLOCKBLACKPAWNSLEVEL) && m_pSearchData &&
        m_nMoves == m_pSearchData->m_nBlockBlackPawnsPly) {
      ++m_pSearchData->m_nHeuristicRefusals;
      return MM_NOTMADE;
    }
    // A pawn that changes file onto an empty square takes en passant. The victim stands on the
    // target's file and the start's rank: e4 to d3 (28 to 19) removes the pawn on d4 (27).
    if (captured == EMPTY && FileOf(from) != FileOf(to)) {
      move.m_Priority = 1;
      captured = WHITE_PAWN;
      capturedSquare = MakeSquare(FileOf(to), RankOf(from));
      SetSquare(capturedSquare, EMPTY);
      if (dontLetUnblock) ReplaceBlockedEntry(m_aDLFUSquares, capturedSquare, 0xFF);
    }
  }
  const bool enPassant = move.m_Priority == 1;

  const uint8_t promoted = move.PromotedKind();
  const bool promotion = promoted != 0;
  if (promotion) {
    SetSquare(to, BLACK | promoted);
    CountBlackPromotion(move);
    if (m_pSearchData) m_pSearchData->m_bPromotedFigureCaptured = 0;
    // The promotions are counted in the lowest bits of the flag word. Stopping at 3 keeps the
    // increment from carrying into the next flag.
    if ((m_wFlags2 & F2_PROMOTED_BLACK_FIGURES) != 3) ++m_wFlags2;
  } else {
    SetSquare(to, mover);
  }
  SetSquare(from, EMPTY);

  int castlingRook = -1;
  // A king leaving e8 (60) by two squares is castling. To g8 (62) the rook goes from 63 to 61,
  // otherwise from 56 to 59.
  if (kind == KING && from == 60 && std::abs(to - from) == 2) {
    const int corner = to == 62 ? 63 : 56;
    castlingRook = to == 62 ? 61 : 59;
    // The corner still holds what the parent had there.
    const TChessboard& parent = m_pParent ? *m_pParent : *this;
    // The corner must hold the same figure as on the owner's board, and no move of the chain may
    // have ended there. The second test is needed because another rook could have reached the
    // corner after the first one left or was taken.
    if (parent.m_Board[corner] != OwnerChessboard().m_Board[corner] ||
        parent.IsTargetOfMoveChain(static_cast<TSquare>(corner)))
      return MM_NOTMADE;
    SetSquare(castlingRook, BLACK_ROOK);
    SetSquare(corner, EMPTY);
    if (dontLetUnblock) ReplaceBlockedEntry(m_aDLFUSquares, corner, static_cast<uint8_t>(castlingRook));
  }

  if (captured != EMPTY) {
    RecordWhiteCapture(captured, capturedSquare);
    UpdateListsAfterBlackCapture(captured, capturedSquare);
    if (captured > WHITE_PAWN) {
      if ((captured & ROOK) && (move.m_Promotion & PROMOTION_MARK_EVALUATED) &&
          (m_SpecialHeuristics & SH_SAVEQUEENROOK)) {
        // Two flags tell apart a capture made while a deferral ply is set and one made without it;
        // without search data the plain flag is used.
        m_wFlags2 |= m_pSearchData && m_pSearchData->m_nSaveQueenRookDeferUntil ? F2_SAVE_QUEEN_ROOK_CAPTURE_DEEP
                                                                          : F2_SAVE_QUEEN_ROOK_CAPTURE;
        m_HeurParams = ComputeHeurParams();
      }
      // Once set, the flag is not tested again here, and a captured pawn does not reach this test.
      if (!(m_wFlags & F_PAWN_MATERIAL_FREE_BLACK_KING) && IsPawnMaterialWithFreeBlackKing())
        m_wFlags |= F_PAWN_MATERIAL_FREE_BLACK_KING;
    }
  }

  bool drawnEnding = false;
  if (kind == KING) {
    PlaceKing(BLACK_KING, static_cast<TSquare>(to));
    // The start square is already empty, so a line figure's attack reaches through it: with a
    // white rook on e1, a king stepping from e7 to e8 is still in check.
    if (!knownLegal && IsSquareAttackedByWhite(FileOf(to), RankOf(to))) return MM_NOTMADE;
    if ((m_SpecialHeuristics & SH_KEYWHITEFIGURE) && m_pSearchData && !m_pSearchData->m_bKeyWhiteFigureTestRunning)
      TestKeyWhiteFigureAfterBlackKingMove(move);
    if (move.m_Promotion & PROMOTION_MARK_EVALUATED) MarkEdgeKingStep();
    drawnEnding = rules.m_bVerdicts && IsBareKingPawnEndingDrawn();
  } else if (!knownLegal) {
    // m_BlackKingChecker still describes the position before the move. Out of a check, the king's
    // square is tested in full. Otherwise only a line figure can be uncovered, so without white
    // rooks, bishops and queens nothing is tested; en passant empties two squares, and both are.
    if (m_BlackKingChecker != CHECKER_NONE) {
      if (IsSquareAttackedByWhite(m_BlackKing.m_File, m_BlackKing.m_Rank)) return MM_NOTMADE;
    } else if (m_aFigureCounts[FC_WHITE_ROOKS] + m_aFigureCounts[FC_WHITE_BISHOPS] + m_aFigureCounts[FC_WHITE_QUEENS] &&
               ((enPassant && WouldVacatingSquareExposeBlackKing(FileOf(capturedSquare), RankOf(capturedSquare))) ||
                WouldVacatingSquareExposeBlackKing(FileOf(from), RankOf(from)))) {
      return MM_NOTMADE;
    }
  }

  m_LastMove = move;
  m_WhiteKingChecker = ComputeCheckerAfterMove(BLACK, from, to, castlingRook, enPassant ? capturedSquare : -1);
  // From here on the count and the last move describe the position reached, which the verdicts and
  // the cut-depth entry depend on.
  --m_nMoves;
  if (dontLetUnblock) MoveBlockedFigureEntry(from, to);
  // Must wait until the legality test above has read the old code.
  m_BlackKingChecker = CHECKER_NONE;

  // A drawn bare-king ending is judged once the position is complete.
  if (drawnEnding) return MM_DEFENDS;
  if (JudgeBlackMove<Form>(captured != EMPTY, promotion) == MM_DEFENDS) return MM_DEFENDS;
  if (rules.m_bClearCutDepth && m_pSearchData) m_pSearchData->m_awFFMCutDepth[m_nMoves] = 0;
  return MM_MADE;
}

// The search form alone passes the caller's legality hint on and hands back the full result code.
// The two forms below ignore the hint and report a plain yes for anything but MM_NOTMADE.
uint8_t TChessboard::MakeBlackMove(TMove& move, bool bKnownLegal) {
  return MakeBlackMoveAs<TBlackMoveForm::Search>(move, bKnownLegal);
}
bool TChessboard::MakeBlackMove_Ctl(TMove& move, bool) {
  return MakeBlackMoveAs<TBlackMoveForm::Control>(move, false) != MM_NOTMADE;
}
bool TChessboard::MakeBlackMoveForVariant(TMove& move, bool) {
  return MakeBlackMoveAs<TBlackMoveForm::ForVariant>(move, false) != MM_NOTMADE;
}

// The verdicts on the position a black move reached.

bool TChessboard::IsMaterialCutOff(bool bCaptured, bool bWhiteCapturedLast) {
  const uint8_t* counts = m_aFigureCounts;
  const int knights = counts[FC_WHITE_KNIGHTS], bishops = counts[FC_WHITE_BISHOPS];
  // Two plies or fewer, a heavy white figure or more than two minor ones give no verdict.
  if (m_nMoves <= 2 || counts[FC_WHITE_QUEENS] || counts[FC_WHITE_ROOKS] || knights + bishops > 2) return false;
  const bool whitePawns = counts[FC_WHITE_PAWNS] != 0;
  const bool kingOnEdge = BlackKingEdgeDistance() == 0;
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;

  if (knights == 2 && !whitePawns) {
    if (!counts[FC_BLACK_PAWNS]) {
      const int officers = CountOfficers(counts, BLACK);
      const bool minors = CountMinorFigures(counts, BLACK) != 0;
      if (officers == 0) {
        // Two knights cannot force mate on a bare king. The exception left open is a king on the
        // edge right after a capture by either side, where a mate may already be at hand.
        if (!kingOnEdge || (!bCaptured && !bWhiteCapturedLast)) return true;
      } else if (!minors && !counts[FC_BLACK_ROOKS]) {
        // Black has only queens besides the king, so White must mate at once or not at all.
        if (!kingOnEdge || !HasWhiteMateInOne()) return true;
      } else if (!minors) {
        if (!kingOnEdge) return true;
        // Black has a rook and no minor figure, so a short search decides. With more than 3 plies
        // left it runs on a copy in this ply's stack slot, cut to 3 plies, and overwrites what
        // that slot held; with exactly 3 the board itself will do.
        TChessboard* probe = this;
        if (m_nMoves > 3) {
          probe = &m_pSearchData->m_pPlyStack[m_nMoves];
          *probe = *this;
          probe->m_nMoves = 3;
          probe->m_pParent = m_pParent;
        }
        if (!probe->HasMateWithinThreePlies()) return true;
      }
    }
    // The flag makes JudgeBlackMove repeat the material test on later moves that carry it, even
    // when nothing is captured.
    m_wFlags2 |= F2_MATERIAL_CUTOFF;
    return false;
  }
  // Queens and rooks were ruled out above, so White has a bare king or only pawns.
  if (knights == 0 && bishops == 0) return !whitePawns || AreWhitePawnsOutOfReach();
  if (whitePawns || knights + bishops != 1) return false;

  m_wFlags2 |= F2_MATERIAL_CUTOFF;
  int neighbours = 0;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = kingFile + fileStep, rank = kingRank + rankStep;
      if ((fileStep || rankStep) && IsOnBoard(file, rank) && IsBlack(m_Board[MakeSquare(file, rank)])) ++neighbours;
    }
  if (bishops == 1) {
    if (neighbours == 0) return true;
    const int king = m_BlackKing.Square();
    // In a corner, on b8 (57) or g8 (62), or with two own figures beside it, the king may be
    // hemmed in enough for a bishop mate, so no cut-off is claimed.
    return !IsCornerSquare(king) && neighbours < 2 && king != 62 && king != 57;
  }
  // One white knight. A lone black officer can block its own king's last
  // flight (W Kf7 Ne5, B Kh8 Nh7: Ng6#), so only a bare king or a lone pawn
  // is a sure draw here; an officer goes to the hemmed-in test below.
  const int blackFigures = CountFiguresBesidesKing(counts, BLACK);
  // A black pawn on the king's own rook file is the exception: W Kf1 Nf2, B Kh1 h2 is mate.
  if (blackFigures <= 1 && !CountOfficers(counts, BLACK) && !(IsEdgeLine(kingFile) && HasBlackPawnOnFile(kingFile)))
    return true;
  if (counts[FC_BLACK_PAWNS]) return false;
  // How tightly the king's own figures and the edge hem it in.
  const int tightness = neighbours + (kingOnEdge ? 3 : 0) + (IsCornerSquare(m_BlackKing.Square()) ? 2 : 0);
  const int kingsApart = KingDistance(*this);
  // The nearer white king lowers the limit. A king on e8 with one own figure beside it has 1 + 3 =
  // 4, a cut-off with the kings 3 apart but not with them 2 apart.
  return kingsApart > 2 ? tightness < 5 : tightness < 4;
}

// Keeps the wrong-bishop flag in step with the material and, only when asked for the fortress,
// says whether the black king already holds it.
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
  // The count guarantees a pawn, so the scan ends. Running upward from square 0, it finds the
  // rearmost one.
  int pawn = 0;
  while (m_Board[pawn] != WHITE_PAWN) ++pawn;
  if (!(m_wFlags2 & F2_WRONG_BISHOP_ENDING)) {
    const int pawnFile = FileOf(pawn);
    // The bishop is the wrong one when it cannot cover the promotion corner: with h-pawns that is
    // h8, a dark square, so a light-squared bishop qualifies.
    if ((pawnFile != 0 && pawnFile != 7) || SquareColour(firstBishop) == SquareColour(MakeSquare(pawnFile, 7)))
      return false;
    m_wFlags2 |= F2_WRONG_BISHOP_ENDING;
  }
  if (!bFortressTest) return false;
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  // For an h-pawn this leaves g7, h7, g8 and h8.
  if (kingRank < 6 || LineDistance(kingFile, FileOf(pawn)) > 1) return false;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = kingFile + fileStep, rank = kingRank + rankStep;
      if ((fileStep || rankStep) && IsOnBoard(file, rank) && IsBlack(m_Board[MakeSquare(file, rank)])) return false;
    }
  // A capture would take the pawn off the rook file and break the fortress.
  if (CanWhitePawnCapture()) return false;
  return !(kingRank == 7 && counts[FC_BLACK_PAWNS] >= 2 && HasBlackPawnPairAheadOfSquare(pawn));
}

// Settles the flag in one of three ways: false outright, by a register's verdict, or from memory
// when no lookup is made or it yields nothing.
void TChessboard::UpdateGlobalRegisterFlagAfterBlackMove(const TBlackMoveFacts& move) {
  const auto [bCaptured, bPromoted, bDeepening] = move;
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
      // Above five figures a lookup needs the single-queen-mate heuristic, or a locked position at
      // the root or right after a capture or promotion.
      skipped = !(m_SpecialHeuristics & SH_SINGLEQUEENMATE) &&
                !(changed && (IsLockedExceptWhiteQueen(0) || IsLockedExceptWhiteQueen(1)));
      if (!skipped && m_nMoves != m_nRootMoves) {
        const TSquare to = m_LastMove.m_To;
        const bool fixedFigureTaken = bCaptured && m_pSearchData && m_pSearchData->m_aFigureSquares.Contains(to) &&
                                      !m_pSearchData->m_aPawnSquares.Contains(to);
        // Away from the root, the loss of the white queen or of a listed figure that is no listed
        // pawn settles the flag as false.
        if (!m_aFigureCounts[FC_WHITE_QUEENS] || fixedFigureTaken) {
          SetGlobalRegisterFlag(false);
          return;
        }
      }
    }
    if (!skipped && TakeGlobalRegisterVerdict(FindGlobalRegister(bDeepening), !bDeepening)) return;
  }
  SetGlobalRegisterFlagFromMemory();
}

bool TChessboard::IsSquareTakenByFreeBlackPawn(int square) const {
  const int file = FileOf(square), rank = RankOf(square);
  // Black pawns take downward, so the taker stands one rank higher on a neighbouring file: for d4
  // that is c5 or e5. From rank index 6 up it would need the last rank, where no pawn stands.
  if (!m_aFigureCounts[FC_BLACK_PAWNS] || rank >= 6) return false;
  for (int side : {-1, +1}) {
    const int pawnFile = file + side;
    if (pawnFile < 0 || pawnFile > 7) continue;
    const int pawn = MakeSquare(pawnFile, rank + 1);
    if (m_Board[pawn] == BLACK_PAWN && !IsFigurePinnedForMove<BLACK>(pawn, square)) return true;
  }
  return false;
}

// Tries to enter the single-queen-mate heuristic. The caller must ensure search data and exactly
// one white queen, as both are used below without a test.
void TChessboard::TrySingleQueenMateStep(bool bCaptured) {
  if (m_SpecialHeuristics & SH_SINGLEQUEENMATE) {
    UpdateGlobalRegisterFlagAfterBlackMove({.bCaptured = bCaptured});
    return;
  }
  if (m_SpecialHeuristics & SH_FINDFORCEDMATE) return;
  const int minors = CountMinorFigures(m_aFigureCounts, WHITE);
  if (minors >= 2) return;
  TSquare liftedSquare = NO_SQUARE;
  TFigureCode lifted = EMPTY;
  if (minors == 1) {
    // The lone minor figure is taken off for the test, so that TrySetSingleQueenMate sees the
    // queen alone. If none could be lifted, there is nothing to put back.
    lifted = LiftLoneWhiteMinorFigure(liftedSquare);
    if (lifted == EMPTY) return;
  }
  if (TrySetSingleQueenMate()) {
    if (lifted == EMPTY) {
      SplitFigureAndBlackPawnSquareLists(m_pSearchData->m_aFigureSquares, m_pSearchData->m_aPawnSquares);
      UpdateGlobalRegisterFlagAfterBlackMove({.bCaptured = bCaptured});
      m_HeurParams = ComputeHeurParams();
    } else {
      // The minor figure returns to the board, so the heuristic just set no longer fits; only the
      // finding is kept, as a flag.
      m_SpecialHeuristics &= ~SH_SINGLEQUEENMATE;
      m_wFlags2 |= F2_SINGLE_QUEEN_MATE_MINOR_LIFTED;
      int queen = 0;
      while (m_Board[queen] != WHITE_QUEEN) ++queen;
      if (!(IsSquareTakenByFreeBlackPawn(queen) && IsSquareTakenByFreeBlackPawn(liftedSquare))) {
        m_SpecialHeuristics |= SH_DONTLOSEANYFIGURES;
        m_HeurParams = ComputeHeurParams();
      }
    }
  }
  // Reached whether or not the heuristic was set, so the lifted figure comes back in both cases.
  if (lifted != EMPTY) {
    SetSquare(liftedSquare, lifted);
    // The value before the increment is the free list slot, 0 for a lone figure.
    const uint8_t count = m_aFigureCounts[lifted == WHITE_BISHOP ? FC_WHITE_BISHOPS : FC_WHITE_KNIGHTS]++;
    TSquare* list = lifted == WHITE_BISHOP ? m_aWhiteBishops : m_aWhiteKnights;
    if (m_bFigureListsValid && count < 2) list[count] = liftedSquare;
    else m_bFigureListsValid = 0;
  }
}

template <TBlackMoveForm Form>
uint8_t TChessboard::JudgeBlackMove(bool bCaptured, bool bPromoted) {
  constexpr TBlackMoveRules rules = RulesOf(Form);
  // White's last move led to the parent.
  const TChessboard* parent = m_pParent;
  // White's capture shows only on the board before White's move, so both the parent and its parent
  // are needed; otherwise the move counts as unknown and not as a capture.
  const bool whiteMoveKnown = parent && parent->m_pParent;
  const TMove whiteMove = whiteMoveKnown ? parent->m_LastMove : TMove{};
  const bool whiteCapturedLast = whiteMoveKnown && !whiteMove.IsPass() &&
                                 parent->m_pParent->m_Board[whiteMove.m_To] != EMPTY;
  const uint8_t whitePromotion = whiteMove.PromotedKind();
  if constexpr (rules.m_bMaterialFlags) {
    const bool materialChanged = (m_wFlags2 & (F2_MATERIAL_CUTOFF | F2_WRONG_BISHOP_ENDING)) || bCaptured ||
                                 whitePromotion == BISHOP || whitePromotion == KNIGHT;
    const bool deepening = m_pSearchData && m_pSearchData->m_nProbeNesting && m_pSearchData->m_shProbeExtraMoves;
    if (materialChanged) {
      if (rules.m_bVerdicts && IsMaterialCutOff(bCaptured, whiteCapturedLast)) return MM_DEFENDS;
      // Called in forms without verdicts as well, for the flag it maintains; there it returns
      // false.
      if (IsWrongBishopFortress(rules.m_bVerdicts)) return MM_DEFENDS;
      UpdateGlobalRegisterFlagAfterBlackMove({.bCaptured = bCaptured, .bPromoted = bPromoted, .bDeepening = deepening});
    } else if (bPromoted) {
      UpdateGlobalRegisterFlagAfterBlackMove({.bCaptured = bCaptured, .bPromoted = bPromoted, .bDeepening = deepening});
    }
  }
  const TSearchData* data = m_pSearchData;
  // Tried only with at least 10 plies left, a lone white queen without rooks or pawns, a capture
  // or white promotion just made, and no nested search running.
  if (m_nMoves >= 10 && m_nPass == 1 && data && m_aFigureCounts[FC_WHITE_QUEENS] == 1 &&
      !m_aFigureCounts[FC_WHITE_ROOKS] && !m_aFigureCounts[FC_WHITE_PAWNS] &&
      (bCaptured || whiteCapturedLast || whitePromotion) && !data->m_nProbeNesting && !data->m_nQuickDeepeningNesting &&
      !data->m_nNodeAnalysisNesting)
    TrySingleQueenMateStep(bCaptured);
  return MM_MADE;
}

// The template body is defined here, so each form is instantiated here for callers in other source
// files.
template uint8_t TChessboard::JudgeBlackMove<TBlackMoveForm::Search>(bool, bool);
template uint8_t TChessboard::JudgeBlackMove<TBlackMoveForm::Control>(bool, bool);
template uint8_t TChessboard::JudgeBlackMove<TBlackMoveForm::ForVariant>(bool, bool);
