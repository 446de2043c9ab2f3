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
#include "board/move_makers/black_move_verdicts.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// What the verdicts and the global-register flag take from the black move
// just made.
struct TBlackMoveFacts {
  bool bCaptured = false;
  bool bPromoted = false;
  bool bDeepening = false;  // inside a probe that grants extra moves; the judge fills it in
};

// Declared ahead of its definition because MakeBlackMoveAs calls it as its last step, once the
// board, the counts and the checker codes describe the new position.
template <TBlackMoveForm Form>
uint8_t JudgeBlackMove(TChessboard& position, TBlackMoveFacts facts);

}  // namespace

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

// The pawn leaves its count whatever it became. A promoted kind with no count of its own (negative
// index), or PAWN, adds nothing in return.
void TChessboard::CountBlackPromotion(const TMove& move) {
  --m_aFigureCounts[FC_BLACK_PAWNS];
  const int index = FigureCountIndex(BLACK | move.PromotedKind());
  if (index >= 0 && move.PromotedKind() != PAWN) ++m_aFigureCounts[index];
}

// A pass is stored as a move from the king's square to itself. It is refused while the parent
// shows a check on the black king, since passing would leave him in it; without a parent the
// position answers for itself.
bool TChessboard::MakeBlackNullMove() {
  const TChessboard& parent = m_pParent ? *m_pParent : *this;
  if (parent.m_BlackKingChecker != CHECKER_NONE) return false;
  const TSquare king = static_cast<TSquare>(m_BlackKing.Square());
  m_LastMove.m_From = king;
  m_LastMove.m_To = king;
  m_LastMove.m_Promotion = 0;
  --m_nMoves;
  // The count is lowered first, so the entry cleared belongs to the ply now reached and not to the
  // one just left.
  if (m_pSearchData) m_pSearchData->m_awFFMCutDepth[m_nMoves] = 0;
  m_WhiteKingChecker = parent.m_WhiteKingChecker;
  return true;
}

namespace {

// Keeps only the first three captures and drops later ones silently. The count sits in the
// position while the two arrays sit in the search data behind its pointer, so without search data
// nothing is recorded or counted.
void RecordWhiteCapture(TChessboard& position, TFigureCode captured, int square) {
  if (position.m_nWhiteFiguresCaptured >= 3 || !position.m_pSearchData) return;
  position.m_pSearchData->m_aWhiteCapturedFigures[position.m_nWhiteFiguresCaptured] = captured;
  position.m_pSearchData->m_aWhiteCaptureSquares[position.m_nWhiteFiguresCaptured] = static_cast<TSquare>(square);
  ++position.m_nWhiteFiguresCaptured;
}

// Keeps the counts and the per-kind square lists in step with the board. Pawns have only a count
// here; for a larger figure the path depends on whether the lists are valid at the moment.
void UpdateListsAfterBlackCapture(TChessboard& position, TFigureCode captured, int square) {
  const int index = FigureCountIndex(captured);
  if (captured <= WHITE_PAWN) {
    --position.m_aFigureCounts[index];
    return;
  }
  if (position.m_bFigureListsValid) {
    position.UncountFigure(captured, static_cast<TSquare>(square));
  } else {
    --position.m_aFigureCounts[index];
    // The lists became invalid because there were too many figures of a kind or bishops of the
    // same colour. Once a capture brings the material back within the limits, for example from
    // three knights to two, they can be built again.
    if (position.m_aFigureCounts[FC_WHITE_QUEENS] <= 1 && position.m_aFigureCounts[FC_WHITE_ROOKS] <= 2 &&
        position.m_aFigureCounts[FC_WHITE_BISHOPS] <= 2 && position.m_aFigureCounts[FC_WHITE_KNIGHTS] <= 2 &&
        !position.AreWhiteBishopsOnSameColour())
      position.RebuildFigureLists();
  }
}

// Runs after the board has changed, so the figure is already on its new square. A mover that is
// not listed changes nothing; a listed one takes its entry along.
void MoveBlockedFigureEntry(TChessboard& position, int from, int to) {
  if (!ReplaceBlockedEntry(position.m_aDLFUSquares, from, static_cast<uint8_t>(to))) return;
  const TSearchData* data = position.m_pSearchData;
  // The key-square heuristic ends when a listed figure with the ROOK bit leaves a square next to
  // the key square. The test flag goes with it, and the parameters are computed anew because the
  // set of heuristics changed.
  if ((position.m_SpecialHeuristics & SH_KEYSQUARE) && data && SquareDistance(from, data->m_sqKeySquare) == 1 &&
      (position.m_Board[to] & ROOK)) {
    position.m_SpecialHeuristics &= ~SH_KEYSQUARE;
    position.m_wFlags2 &= ~F2_KEY_SQUARE_TEST;
    position.m_HeurParams = position.ComputeHeurParams();
  }
}

// Decides whether the key-white-figure heuristic still makes sense after a king move. It stays
// while the king is on a line of the key figure (file or rank for a rook, otherwise a diagonal),
// or while White still has a fitting check among his answers.
void TestKeyWhiteFigureAfterBlackKingMove(TChessboard& position, const TMove& move) {
  TSearchData& data = *position.m_pSearchData;
  // Guards against re-entry: MakeBlackMoveAs skips this test while the flag is set, so king moves
  // made during the search for answers below do not start it again. It must be cleared on the way
  // out.
  data.m_bKeyWhiteFigureTestRunning = 1;
  const int key = data.m_sqKeyWhiteFigure, king = position.m_BlackKing.Square();
  const bool onKeyLine = data.m_bKeyWhiteFigureIsRook
                             ? FileOf(key) == position.m_BlackKing.m_File || RankOf(key) == position.m_BlackKing.m_Rank
                             : ShareDiagonal(key, king);
  if (!onKeyLine) {
    // The copy is finished far enough to look at White's answers; the later
    // steps overwrite the last move and both checker codes.
    position.m_LastMove = move;
    position.m_WhiteKingChecker = position.ComputeCheckerAfterMove(BLACK, move.m_From, move.m_To, -1, -1);
    // The search for answers needs the count as it stands after the move. It is raised again
    // afterwards because the caller lowers it itself later.
    --position.m_nMoves;
    position.m_BlackKingChecker = CHECKER_NONE;
    TMove answers[MAX_SIDE_MOVES];
    // With fewer than three plies left the search is not even started, and the heuristic is
    // dropped just as when no answer is found.
    if (position.m_nMoves < 3 || position.FindWhiteCheckForcingRetreatWithoutRepetition(answers) == 0) {
      position.m_SpecialHeuristics &= ~SH_KEYWHITEFIGURE;
      position.m_HeurParams = position.ComputeHeurParams();
    }
    ++position.m_nMoves;
  }
  data.m_bKeyWhiteFigureTestRunning = 0;
}

// Marks a king step that breaks one of the two edge heuristics. Under the first, strict mode
// accepts only a corner and normal mode any edge square; the second tolerates one line further in
// and objects from distance 2 on.
void MarkEdgeKingStep(TChessboard& position) {
  const uint8_t edge = position.BlackKingEdgeDistance();
  const bool strict = position.m_pSearchData && position.m_pSearchData->m_bKeepKingStrict;
  const bool corner = IsEdgeLine(position.m_BlackKing.m_File) && IsEdgeLine(position.m_BlackKing.m_Rank);
  if ((position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && (strict ? !corner : edge != 0))
    position.m_wFlags2 |= F2_EDGE_KING_STEP;
  if ((position.m_SpecialHeuristics & SH_KEEPKINGWITHINEXTEDGE) && edge >= 2) position.m_wFlags2 |= F2_EDGE_KING_STEP;
  if (!(position.m_wFlags2 & F2_EDGE_KING_STEP)) return;
  position.m_HeurParams = position.ComputeHeurParams();
  if (position.m_pSearchData) {
    // The count still includes the move being made. With 9 plies and 2 deferred moves the limit is
    // 9 - 4 = 5; with 3 plies it would be -1, and the lower bound of 1 keeps the unsigned field
    // from wrapping.
    const int leavePly = position.m_nMoves - 2 * position.m_pSearchData->m_nDeferCheckMoves;
    position.m_pSearchData->m_nDeferCheckUntil = static_cast<uint16_t>(std::max(1, leavePly));
  }
}

// Sorts out the endings with a known rule: a bare black king against one white pawn, alone or with
// one bishop. Other material gives false, which means undecided and not won.
bool IsBareKingPawnEndingDrawn(const TChessboard& position) {
  if (!(position.m_wFlags & F_BLACK_BARE_KING) || position.m_aFigureCounts[FC_WHITE_PAWNS] != 1 ||
      position.m_aFigureCounts[FC_WHITE_KNIGHTS] || position.m_aFigureCounts[FC_WHITE_ROOKS] ||
      position.m_aFigureCounts[FC_WHITE_QUEENS])
    return false;
  switch (position.m_aFigureCounts[FC_WHITE_BISHOPS]) {
    case 0: return position.IsKingAndPawnVersusKingDrawn();
    case 1: return position.IsWrongBishopRookPawnDrawn();
    default: return false;
  }
}

}  // namespace

// Changes this position in place, step by step, and tests legality midway. MM_NOTMADE can
// therefore leave a half-changed board that must be discarded. MM_DEFENDS means the move was made
// and a verdict already holds for Black. The caller's move is written to as well: its priority
// becomes 1 for en passant and 0 otherwise.
template <TBlackMoveForm Form>
uint8_t TChessboard::MakeBlackMoveAs(TMove& move, bool bKnownLegal) {
  constexpr TBlackMoveRules rules = RulesOf(Form);
  const bool knownLegal = rules.m_bTrustKnownLegal && bKnownLegal;
  const int from = move.m_From, to = move.m_To;
  // Equal squares mean a pass: no figure moves, no legality test and no verdict follows, and the
  // white king is recorded as not in check.
  if (from == to) {
    --m_nMoves;
    if (m_pSearchData) m_pSearchData->m_awFFMCutDepth[m_nMoves] = 0;
    m_LastMove = move;
    m_WhiteKingChecker = CHECKER_NONE;
    return MM_MADE;
  }

  const TFigureCode mover = m_Board[from];
  const uint8_t kind = KindOf(mover);
  // Both figures are read before the squares are overwritten; the later steps work from these
  // copies.
  TFigureCode captured = m_Board[to];
  const bool dontLetUnblock = m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK;
  int capturedSquare = to;
  // Cleared so that 1 can only mean en passant. WhiteCannotMateByMaterial later reads it from the
  // last move, because the target square alone would show no capture.
  move.m_Priority = 0;
  if (kind == PAWN) {
    // At this one ply the heuristic refuses every pawn move and counts the refusal. The test comes
    // before the first change to the board.
    if ((m_SpecialHeuristics & SH_USEBLOCKBLACKPAWNSLEVEL) && m_pSearchData &&
        m_nMoves == m_pSearchData->m_nBlockBlackPawnsPly) {
      ++m_pSearchData->m_nHeuristicRefusals;
      return MM_NOTMADE;
    }
    // A pawn that changes file onto an empty square takes en passant. The victim stands on the
    // target's file and the start's rank: e4xd3 removes the pawn on d4. It has to be cleared here,
    // since placing the mover on d3 does not touch d4.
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
    // The promotion count occupies the low bits of the flag word, so adding 1 to the word raises
    // it. Stopping at 3 keeps a carry from running into the neighbouring flags.
    if ((m_wFlags2 & F2_PROMOTED_BLACK_FIGURES) != 3) ++m_wFlags2;
  } else {
    SetSquare(to, mover);
  }
  SetSquare(from, EMPTY);

  int castlingRook = -1;
  // A king step of two squares from e8 is castling: to g8 the rook goes from h8 to f8, to c8 it
  // goes from a8 to d8.
  if (kind == KING && from == SQ_E8 && std::abs(to - from) == 2) {
    const int corner = to == SQ_G8 ? SQ_H8 : SQ_A8;
    castlingRook = to == SQ_G8 ? SQ_F8 : SQ_D8;
    // The corner still holds what the parent had there.
    const TChessboard& parent = m_pParent ? *m_pParent : *this;
    // The rook must be the one that stood there at the start. Comparing boards finds a missing
    // rook, and asking the move chain finds one that left and returned, such as a8-b8-a8, where
    // both boards look alike.
    if (parent.m_Board[corner] != OwnerChessboard().m_Board[corner] ||
        parent.IsTargetOfMoveChain(static_cast<TSquare>(corner)))
      return MM_NOTMADE;
    SetSquare(castlingRook, BLACK_ROOK);
    SetSquare(corner, EMPTY);
    if (dontLetUnblock) ReplaceBlockedEntry(m_aDLFUSquares, corner, static_cast<uint8_t>(castlingRook));
  }

  if (captured != EMPTY) {
    RecordWhiteCapture(*this, captured, capturedSquare);
    UpdateListsAfterBlackCapture(*this, captured, capturedSquare);
    if (captured > WHITE_PAWN) {
      // Taking a figure with the ROOK bit by an evaluated move concerns the queen-and-rook
      // heuristic. Which of two marks is set depends on whether a deferral is stored in the search
      // data.
      if ((captured & ROOK) && (move.m_Promotion & PROMOTION_MARK_EVALUATED) &&
          (m_SpecialHeuristics & SH_SAVEQUEENROOK)) {
        m_wFlags2 |= m_pSearchData && m_pSearchData->m_nSaveQueenRookDeferUntil ? F2_SAVE_QUEEN_ROOK_CAPTURE_DEEP
                                                                          : F2_SAVE_QUEEN_ROOK_CAPTURE;
        m_HeurParams = ComputeHeurParams();
      }
      // Once set, the flag is not tested again here. Only the capture of something larger than a
      // pawn leads to the test, since that is what can remove the last figure standing in its way.
      if (!(m_wFlags & F_PAWN_MATERIAL_FREE_BLACK_KING) && IsPawnMaterialWithFreeBlackKing())
        m_wFlags |= F_PAWN_MATERIAL_FREE_BLACK_KING;
    }
  }

  bool drawnEnding = false;
  if (kind == KING) {
    PlaceKing(BLACK_KING, static_cast<TSquare>(to));
    // The start square is already empty, so a line figure is seen through it: with a white rook on
    // e1, the step from e5 to e6 is still recognised as illegal.
    if (!knownLegal && IsSquareAttackedByWhite(FileOf(to), RankOf(to))) return MM_NOTMADE;
    if ((m_SpecialHeuristics & SH_KEYWHITEFIGURE) && m_pSearchData && !m_pSearchData->m_bKeyWhiteFigureTestRunning)
      TestKeyWhiteFigureAfterBlackKingMove(*this, move);
    if (move.m_Promotion & PROMOTION_MARK_EVALUATED) MarkEdgeKingStep(*this);
    drawnEnding = rules.m_bVerdicts && IsBareKingPawnEndingDrawn(*this);
  } else if (!knownLegal) {
    // A king in check needs the full attack test. Otherwise only a vacated square can expose him,
    // and only to a rook, bishop or queen. The counts already exclude the captured figure, so
    // taking White's last line figure skips the test.
    if (m_BlackKingChecker != CHECKER_NONE) {
      if (IsSquareAttackedByWhite(m_BlackKing.m_File, m_BlackKing.m_Rank)) return MM_NOTMADE;
    } else if (m_aFigureCounts[FC_WHITE_ROOKS] + m_aFigureCounts[FC_WHITE_BISHOPS] + m_aFigureCounts[FC_WHITE_QUEENS] &&
               ((enPassant && WouldVacatingSquareExposeBlackKing(FileOf(capturedSquare), RankOf(capturedSquare))) ||
                WouldVacatingSquareExposeBlackKing(FileOf(from), RankOf(from)))) {
      return MM_NOTMADE;
    }
  }

  m_LastMove = move;
  // Castling and en passant involve a further square from which or through which a check may come,
  // so it is passed along; -1 means there is none.
  m_WhiteKingChecker = ComputeCheckerAfterMove(BLACK, from, to, castlingRook, enPassant ? capturedSquare : -1);
  // From here on the count is the number of plies left with White to move, which is how the
  // verdicts below read it.
  --m_nMoves;
  if (dontLetUnblock) MoveBlockedFigureEntry(*this, from, to);
  // The move has passed as legal or was known to be so, hence the black king cannot be in check
  // any more.
  m_BlackKingChecker = CHECKER_NONE;

  // A drawn bare-king ending is judged once the position is complete.
  if (drawnEnding) return MM_DEFENDS;
  if (JudgeBlackMove<Form>(*this, {.bCaptured = captured != EMPTY, .bPromoted = promotion}) == MM_DEFENDS) return MM_DEFENDS;
  if (rules.m_bClearCutDepth && m_pSearchData) m_pSearchData->m_awFFMCutDepth[m_nMoves] = 0;
  return MM_MADE;
}

uint8_t TChessboard::MakeBlackMove(TMove& move, bool bKnownLegal) {
  return MakeBlackMoveAs<TBlackMoveForm::Search>(move, bKnownLegal);
}
// The second argument is ignored and legality is always tested. A verdict for Black still counts
// as a move made, so only a refusal gives false.
bool TChessboard::MakeBlackMove_Ctl(TMove& move, bool) {
  return MakeBlackMoveAs<TBlackMoveForm::Control>(move, false) != MM_NOTMADE;
}
bool TChessboard::MakeBlackMoveForVariant(TMove& move, bool) {
  return MakeBlackMoveAs<TBlackMoveForm::ForVariant>(move, false) != MM_NOTMADE;
}

// The verdicts on the position a black move reached.

namespace {

// The captures of the last two plies.
struct TRecentCaptures {
  bool bBlackCaptured = false;      // by the black move just made
  bool bWhiteCapturedLast = false;  // by the white move before it
};

// True means White can no longer mate. False leaves the question open, and some of these paths
// also set a mark so that JudgeBlackMove asks again after later moves without a capture. With two
// plies or fewer left nothing is decided here.
bool IsMaterialCutOff(TChessboard& position, TRecentCaptures captures) {
  const uint8_t* counts = position.m_aFigureCounts;
  const int knights = counts[FC_WHITE_KNIGHTS], bishops = counts[FC_WHITE_BISHOPS];
  if (position.m_nMoves <= 2 || counts[FC_WHITE_QUEENS] || counts[FC_WHITE_ROOKS] || knights + bishops > 2)
    return false;
  const bool whitePawns = counts[FC_WHITE_PAWNS] != 0;
  const bool kingOnEdge = position.BlackKingEdgeDistance() == 0;
  const int kingFile = position.m_BlackKing.m_File, kingRank = position.m_BlackKing.m_Rank;

  // Two knights cannot force mate on a king without pawns, so only an immediate mate matters. That
  // needs the king on the edge; how closely it is looked for depends on Black's remaining figures,
  // and with black minor figures the matter stays open.
  if (knights == 2 && !whitePawns) {
    if (!counts[FC_BLACK_PAWNS]) {
      const int officers = CountOfficers(counts, BLACK);
      const bool minors = CountMinorFigures(counts, BLACK) != 0;
      if (officers == 0) {
        if (!kingOnEdge || (!captures.bBlackCaptured && !captures.bWhiteCapturedLast)) return true;
      } else if (!minors && !counts[FC_BLACK_ROOKS]) {
        if (!kingOnEdge || !position.HasWhiteMateInOne()) return true;
      } else if (!minors) {
        if (!kingOnEdge) return true;
        TChessboard* probe = &position;
        // The probe may look only three plies ahead (White, Black, White). A longer position is
        // copied into a slot of the ply stack and shortened there, so that its own count stays
        // intact; at exactly three it serves as its own probe.
        if (position.m_nMoves > 3) {
          probe = &position.m_pSearchData->m_pPlyStack[position.m_nMoves];
          *probe = position;
          probe->m_nMoves = 3;
          probe->m_pParent = position.m_pParent;
        }
        if (!probe->HasMateWithinThreePlies()) return true;
      }
    }
    position.m_wFlags2 |= F2_MATERIAL_CUTOFF;
    return false;
  }
  // Without knights and bishops only pawns can help White, and they count only if one can promote
  // or reach the king in time. Bare kings are drawn at once.
  if (knights == 0 && bishops == 0) return !whitePawns || position.AreWhitePawnsOutOfReach();
  if (whitePawns || knights + bishops != 1) return false;

  position.m_wFlags2 |= F2_MATERIAL_CUTOFF;
  // Counts the black figures next to the king: with a single white minor figure, mate depends on
  // Black's own figures taking away flight squares.
  int neighbours = 0;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = kingFile + fileStep, rank = kingRank + rankStep;
      if ((fileStep || rankStep) && IsOnBoard(file, rank) && IsBlack(position.m_Board[MakeSquare(file, rank)]))
        ++neighbours;
    }
  // A bishop cannot mate a king with free surroundings. One neighbour can be enough in the corner:
  // W Kf7 Bd4, B Kh8 and pawn h7 is mate. Corners, b8, g8 and two or more neighbours therefore
  // stay open.
  if (bishops == 1) {
    if (neighbours == 0) return true;
    const int king = position.m_BlackKing.Square();
    return !IsCornerSquare(king) && neighbours < 2 && king != SQ_G8 && king != SQ_B8;
  }
  // One white knight. A lone black officer can block its own king's last
  // flight (W Kf7 Ne5, B Kh8 Nh7: Ng6#), so only a bare king or a lone pawn
  // is a sure draw here; an officer goes to the hemmed-in test below.
  const int blackFigures = CountFiguresBesidesKing(counts, BLACK);
  // A lone pawn on the king's own edge file is the exception: W Kc2 Nb3, B Ka1 and pawn a2 is
  // mate.
  if (blackFigures <= 1 && !CountOfficers(counts, BLACK) &&
      !(IsEdgeLine(kingFile) && position.HasBlackPawnOnFile(kingFile)))
    return true;
  if (counts[FC_BLACK_PAWNS]) return false;
  // How tightly the king's own figures and the edge hem it in.
  const int tightness = neighbours + (kingOnEdge ? 3 : 0) + (IsCornerSquare(position.m_BlackKing.Square()) ? 2 : 0);
  const int kingsApart = KingDistance(position);
  return kingsApart > 2 ? tightness < 5 : tightness < 4;
}

}  // namespace

// Recovers from the boards of the parent and its parent what the move maker knows directly, namely
// whether the last two plies captured. Where that chain is too short, no capture is assumed.
bool WhiteCannotMateByMaterial(TChessboard& position) {
  const TChessboard* parent = position.m_pParent;
  const TMove blackMove = position.m_LastMove;
  const bool captured = parent && !blackMove.IsPass() &&
                        (parent->m_Board[blackMove.m_To] != EMPTY || blackMove.m_Priority == 1);
  const bool whiteMoveKnown = parent && parent->m_pParent;
  const TMove whiteMove = whiteMoveKnown ? parent->m_LastMove : TMove{};
  const bool whiteCapturedLast = whiteMoveKnown && !whiteMove.IsPass() &&
                                 parent->m_pParent->m_Board[whiteMove.m_To] != EMPTY;
  return IsMaterialCutOff(position, {.bBlackCaptured = captured, .bWhiteCapturedLast = whiteCapturedLast});
}

namespace {

// Besides answering, this keeps the wrong-bishop mark up to date: it is removed when the material
// no longer fits and set when it does. Without the fortress test only the mark is maintained and
// the result is false.
bool IsWrongBishopFortress(TChessboard& position, bool bFortressTest) {
  const uint8_t* counts = position.m_aFigureCounts;
  int firstBishop = -1;
  const bool bishopMaterial = !counts[FC_WHITE_KNIGHTS] && !counts[FC_WHITE_ROOKS] && !counts[FC_WHITE_QUEENS] &&
                              counts[FC_WHITE_PAWNS] && position.AreWhiteBishopsOfOneColour(firstBishop) &&
                              position.AreWhitePawnsOnOneRookFile();
  if (!bishopMaterial) {
    position.m_wFlags2 &= ~F2_WRONG_BISHOP_ENDING;
    return false;
  }
  // The material test above requires a white pawn, so the scan ends. As all of them share a file,
  // this is the rearmost one.
  int pawn = 0;
  while (position.m_Board[pawn] != WHITE_PAWN) ++pawn;
  // The mark saves repeating the colour test. The ending qualifies only if the bishop cannot
  // control the promotion corner: h8 is dark, so h-pawns need a light-squared bishop.
  if (!(position.m_wFlags2 & F2_WRONG_BISHOP_ENDING)) {
    const int pawnFile = FileOf(pawn);
    if ((pawnFile != 0 && pawnFile != 7) || SquareColour(firstBishop) == SquareColour(MakeSquare(pawnFile, 7)))
      return false;
    position.m_wFlags2 |= F2_WRONG_BISHOP_ENDING;
  }
  if (!bFortressTest) return false;
  const int kingFile = position.m_BlackKing.m_File, kingRank = position.m_BlackKing.m_Rank;
  // The king must hold the last two ranks within one file of the pawns, for example on g7 against
  // h-pawns.
  if (kingRank < 6 || LineDistance(kingFile, FileOf(pawn)) > 1) return false;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = kingFile + fileStep, rank = kingRank + rankStep;
      if ((fileStep || rankStep) && IsOnBoard(file, rank) && IsBlack(position.m_Board[MakeSquare(file, rank)]))
        return false;
    }
  // A capture would take a pawn off the rook file, and the fortress rests on all of them staying
  // there.
  if (position.CanWhitePawnCapture()) return false;
  return !(kingRank == 7 && counts[FC_BLACK_PAWNS] >= 2 && position.HasBlackPawnPairAheadOfSquare(pawn));
}

// Tries a lookup first and falls back on the flag from memory. The lookup runs only if memory is
// allotted to the data, and then only inside a deepening probe or with more than ten plies left.
void UpdateGlobalRegisterFlagAfterBlackMove(TChessboard& position, const TBlackMoveFacts& move) {
  const auto [bCaptured, bPromoted, bDeepening] = move;
  const bool lookUp = g_nMaxMemRatioForPrecalculatedData != 0 && (bDeepening || position.m_nMoves > 10);
  if (lookUp) {
    int figures = 0;
    for (int index = 0; index < FC_COUNT; ++index) figures += position.m_aFigureCounts[index];
    if (figures == 0) {
      position.SetGlobalRegisterFlag(false);
      return;
    }
    bool skipped = false;
    // Up to five counted figures are looked up directly. With six or more, it takes the
    // single-queen mode, or a locked position at the root or just after a capture or promotion.
    if (figures > 5) {
      const bool changed = position.m_nMoves == position.m_nRootMoves || bCaptured || bPromoted;
      skipped = !(position.m_SpecialHeuristics & SH_SINGLEQUEENMATE) &&
                !(changed && (position.IsLockedExceptWhiteQueen(0) || position.IsLockedExceptWhiteQueen(1)));
      if (!skipped && position.m_nMoves != position.m_nRootMoves) {
        const TSquare to = position.m_LastMove.m_To;
        // Losing the queen or one of the figures on the listed squares, pawns excepted, ends the
        // case for such a larger position, so the flag is cleared without a lookup.
        const bool fixedFigureTaken = bCaptured && position.m_pSearchData &&
                                      position.m_pSearchData->m_aFigureSquares.Contains(to) &&
                                      !position.m_pSearchData->m_aPawnSquares.Contains(to);
        if (!position.m_aFigureCounts[FC_WHITE_QUEENS] || fixedFigureTaken) {
          position.SetGlobalRegisterFlag(false);
          return;
        }
      }
    }
    if (!skipped && position.TakeGlobalRegisterVerdict(position.FindGlobalRegister(bDeepening), !bDeepening)) return;
  }
  position.SetGlobalRegisterFlagFromMemory();
}

// Black pawns capture downwards, so a square on e4 is checked for pawns on d5 and f5. One that is
// pinned against this capture does not count.
bool IsSquareTakenByFreeBlackPawn(const TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  if (!position.m_aFigureCounts[FC_BLACK_PAWNS] || rank >= 6) return false;
  for (int side : {-1, +1}) {
    const int pawnFile = file + side;
    if (pawnFile < 0 || pawnFile > 7) continue;
    const int pawn = MakeSquare(pawnFile, rank + 1);
    if (position.m_Board[pawn] == BLACK_PAWN && !position.IsFigurePinnedForMove<BLACK>(pawn, square)) return true;
  }
  return false;
}

// The caller guarantees one white queen, no white rooks or pawns, and search data. If the mode is
// already on, only the register flag is refreshed; otherwise the mode is tried, with a lone minor
// figure taken off the board for the attempt.
void TrySingleQueenMateStep(TChessboard& position, bool bCaptured) {
  if (position.m_SpecialHeuristics & SH_SINGLEQUEENMATE) {
    UpdateGlobalRegisterFlagAfterBlackMove(position, {.bCaptured = bCaptured});
    return;
  }
  if (position.m_SpecialHeuristics & SH_FINDFORCEDMATE) return;
  const int minors = CountMinorFigures(position.m_aFigureCounts, WHITE);
  if (minors >= 2) return;
  TSquare liftedSquare = NO_SQUARE;
  TFigureCode lifted = EMPTY;
  if (minors == 1) {
    lifted = position.LiftLoneWhiteMinorFigure(liftedSquare);
    if (lifted == EMPTY) return;
  }
  if (position.TrySetSingleQueenMate()) {
    if (lifted == EMPTY) {
      position.SplitFigureAndBlackPawnSquareLists(position.m_pSearchData->m_aFigureSquares,
                                                  position.m_pSearchData->m_aPawnSquares);
      UpdateGlobalRegisterFlagAfterBlackMove(position, {.bCaptured = bCaptured});
      position.m_HeurParams = position.ComputeHeurParams();
    } else {
      // The mode was reached only with the minor figure absent, so it is withdrawn and a mark kept
      // instead. White is then told not to lose figures, unless free black pawns attack both the
      // queen and the minor figure's square.
      position.m_SpecialHeuristics &= ~SH_SINGLEQUEENMATE;
      position.m_wFlags2 |= F2_SINGLE_QUEEN_MATE_MINOR_LIFTED;
      int queen = 0;
      while (position.m_Board[queen] != WHITE_QUEEN) ++queen;
      if (!(IsSquareTakenByFreeBlackPawn(position, queen) && IsSquareTakenByFreeBlackPawn(position, liftedSquare))) {
        position.m_SpecialHeuristics |= SH_DONTLOSEANYFIGURES;
        position.m_HeurParams = position.ComputeHeurParams();
      }
    }
  }
  // The lifted figure returns whether or not the attempt succeeded. The count before the increment
  // is the index of its list slot; where the lists are invalid or full they remain marked invalid.
  if (lifted != EMPTY) {
    position.SetSquare(liftedSquare, lifted);
    const uint8_t count = position.m_aFigureCounts[lifted == WHITE_BISHOP ? FC_WHITE_BISHOPS : FC_WHITE_KNIGHTS]++;
    TSquare* list = lifted == WHITE_BISHOP ? position.m_aWhiteBishops : position.m_aWhiteKnights;
    if (position.m_bFigureListsValid && count < 2) list[count] = liftedSquare;
    else position.m_bFigureListsValid = 0;
  }
}

// The verdicts on the position a black move reached (MM_DEFENDS or MM_MADE):
// material cut-offs, the wrong-bishop ending, the global-register flag and
// the single-queen-mate step, as far as the form runs them.
template <TBlackMoveForm Form>
uint8_t JudgeBlackMove(TChessboard& position, TBlackMoveFacts facts) {
  constexpr TBlackMoveRules rules = RulesOf(Form);
  // White's last move led to the parent.
  const TChessboard* parent = position.m_pParent;
  // Two ancestors are needed: the parent holds White's move, and only the board before it shows
  // whether that move captured.
  const bool whiteMoveKnown = parent && parent->m_pParent;
  const TMove whiteMove = whiteMoveKnown ? parent->m_LastMove : TMove{};
  const bool whiteCapturedLast = whiteMoveKnown && !whiteMove.IsPass() &&
                                 parent->m_pParent->m_Board[whiteMove.m_To] != EMPTY;
  const uint8_t whitePromotion = whiteMove.PromotedKind();
  if constexpr (rules.m_bMaterialFlags) {
    // A mark from an earlier ply keeps the material rules running without a new capture. A white
    // promotion to bishop or knight also counts, as it can create the very material they deal
    // with.
    const bool materialChanged = (position.m_wFlags2 & (F2_MATERIAL_CUTOFF | F2_WRONG_BISHOP_ENDING)) || facts.bCaptured ||
                                 whitePromotion == BISHOP || whitePromotion == KNIGHT;
    facts.bDeepening = position.m_pSearchData && position.m_pSearchData->m_nProbeNesting &&
                       position.m_pSearchData->m_shProbeExtraMoves;
    if (materialChanged) {
      // Cut-offs come first, so the lookup is spared when the position is already decided. Forms
      // without verdicts still call the fortress function, but only to maintain its mark.
      if (rules.m_bVerdicts && IsMaterialCutOff(position, {.bBlackCaptured = facts.bCaptured, .bWhiteCapturedLast = whiteCapturedLast})) return MM_DEFENDS;
      if (IsWrongBishopFortress(position, rules.m_bVerdicts)) return MM_DEFENDS;
      UpdateGlobalRegisterFlagAfterBlackMove(position, facts);
    } else if (facts.bPromoted) {
      UpdateGlobalRegisterFlagAfterBlackMove(position, facts);
    }
  }
  const TSearchData* data = position.m_pSearchData;
  // The attempt is reserved for the heuristics pass, with at least ten plies left, outside nested
  // probes, and only when a capture or white promotion in the last two plies may have created the
  // material.
  if (position.m_nMoves >= 10 && position.m_nPass == HEURISTICS_PASS && data &&
      position.m_aFigureCounts[FC_WHITE_QUEENS] == 1 && !position.m_aFigureCounts[FC_WHITE_ROOKS] &&
      !position.m_aFigureCounts[FC_WHITE_PAWNS] && (facts.bCaptured || whiteCapturedLast || whitePromotion) &&
      !data->m_nProbeNesting && !data->m_nQuickDeepeningNesting && !data->m_nNodeAnalysisNesting)
    TrySingleQueenMateStep(position, facts.bCaptured);
  return MM_MADE;
}

}  // namespace
