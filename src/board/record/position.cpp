// The position record: construction and copies, the members derived from the
// squares and their upkeep, the mirrored board, the copies into the ply stack
// with the passes played there, and the guards that lift a figure or try a
// move on the record and put it back.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "board/types.h"

namespace {

// Declared ahead because SetSquares calls it before the definition further down.
void RebuildBitboards(TChessboard& position);

}  // namespace

// Construction, copies and the search data.

TChessboard::TChessboard(bool bWithSearchData) {
  // Every position starts here (the ply copies copy one), so the attack
  // tables are ready before a position can be asked.
  InitBitboardTables();
  ClearSquares();
  m_pProblem = nullptr;
  std::fill(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares), 0xFF);
  m_pParent = nullptr;
  m_pSearchData = nullptr;
  m_LastMove = {};
  m_nMoves = 0;
  m_nRootMoves = 0;
  m_SpecialHeuristics = 0;
  m_HeurParams = 0;
  m_wFlags = 0;
  m_wFlags2 = F2_PASS_ROOT_MARK;
  m_OneColorPlayMode = 0;
  m_nWhiteFiguresCaptured = 0;
  m_nBlackFiguresCaptured = 0;
  m_UnusedBits = 0;
  m_nPass = HEURISTICS_PASS;
  // Both kings start off the board; PlaceKing gives them real squares during a recalculation.
  m_WhiteKing = {-1, -1};
  m_BlackKing = {-1, -1};
  m_WhiteKingChecker = CHECKER_NONE;
  m_BlackKingChecker = CHECKER_NONE;
  std::fill(std::begin(m_aFigureCounts), std::end(m_aFigureCounts), 0);
  std::fill(std::begin(m_aWhiteRooks), std::end(m_aWhiteRooks), NO_SQUARE);
  std::fill(std::begin(m_aWhiteBishops), std::end(m_aWhiteBishops), NO_SQUARE);
  std::fill(std::begin(m_aWhiteKnights), std::end(m_aWhiteKnights), NO_SQUARE);
  m_WhiteQueen = NO_SQUARE;
  m_bFigureListsValid = 1;
  // Made only on request: the slots of a record's ply stack are positions too, and if each brought
  // a record of its own, building one would never end.
  if (bWithSearchData) m_pSearchData = new TSearchData(this);
}

// Unlike plain assignment, which shares the source's search data pointer, this gives the copy a
// clone of its own; the ply copies use assignment so that they stay on their thread's record.
TChessboard::TChessboard(const TChessboard& source) {
  *this = source;
  m_pSearchData = source.m_pSearchData ? TSearchData::Clone(*source.m_pSearchData, this) : nullptr;
}

// The parent test has to come before the delete, because it asks the record whether the parent
// belongs to its made-up line. With the pointer nulled at the end, a second call does nothing.
void TChessboard::DeleteSearchData() {
  // A line made up by the FEN reader goes with the search data.
  if (m_pSearchData && m_pSearchData->m_SetupHistory.Holds(m_pParent)) m_pParent = nullptr;
  delete m_pSearchData;
  m_pSearchData = nullptr;
}

// The owning handle.

void TOwnedChessboard::TDeleter::operator()(TChessboard* position) const {
  // The search data go first, while the position holding the pointer to them still exists. An
  // empty handle never gets here, since unique_ptr calls no deleter for null.
  position->DeleteSearchData();
  delete position;
}

TOwnedChessboard::TOwnedChessboard() : m_pPosition(new TChessboard(true)) {}

TOwnedChessboard::TOwnedChessboard(const TChessboard& position, const TSearchData& record)
    : m_pPosition(new TChessboard) {
  *m_pPosition = position;
  // The plain copy shares the record of position, which must not go with
  // this handle should the clone fail.
  m_pPosition->m_pSearchData = nullptr;
  // If the clone throws, the handle's member is already built, so its deleter runs, finds no
  // search data and frees just the new position.
  m_pPosition->m_pSearchData = TSearchData::Clone(record, m_pPosition.get());
}

// The plies are set before the text is read, because the reader may raise them by one to fit the
// side to move; the root plies are taken afterwards. Handed 4 where the side needs an odd number,
// both end as 5.
TOwnedChessboard TOwnedChessboard::FromFEN(std::string_view fen, uint16_t plies) {
  TOwnedChessboard owned;
  owned->m_nMoves = plies;
  bool bCastlingDiffers = false, bEnPassantGiven = false;
  // The nullptr turns into an empty handle, and the half-read position is freed as owned goes out
  // of scope. The two flags are only there to satisfy the reader and are dropped.
  if (!owned->SetFromFEN(fen, bCastlingDiffers, bEnPassantGiven)) return nullptr;
  owned->m_nRootMoves = owned->m_nMoves;
  return owned;
}

// The squares and the bitboards.

void TChessboard::SetSquares(const TFigureCode* codes) {
  // Takes exactly 64 codes and brings only the squares and bitboards up to date. Figure counts,
  // lists, king squares and checkers still describe the old board until one of the recalculations
  // runs.
  std::copy(codes, codes + 64, m_Board.m_abCodes);
  RebuildBitboards(*this);
}

void TChessboard::ClearSquares() {
  std::fill(std::begin(m_Board.m_abCodes), std::end(m_Board.m_abCodes), EMPTY);
  std::fill(std::begin(m_abbCodeBit), std::end(m_abbCodeBit), 0);
  m_bbOccupied = 0;
}

namespace {

// The bitboards the squares call for.
struct TBitboardsOfSquares {
  // One board per bit of the figure code: board i holds the squares whose code has bit i set.
  TBitboard m_abbCodeBit[8] = {};
  TBitboard m_bbOccupied = 0;

  explicit TBitboardsOfSquares(const TFigureCode* codes) {
    for (int square = 0; square < 64; ++square) {
      // Visits each set bit once, lowest first, as bits & (bits - 1) clears the lowest one. A code
      // of binary 1010 enters its square in boards 1 and 3.
      for (unsigned bits = codes[square]; bits; bits &= bits - 1)
        m_abbCodeBit[std::countr_zero(bits)] |= SquareBit(square);
      if (codes[square] != EMPTY) m_bbOccupied |= SquareBit(square);
    }
  }
};

// Rebuilds the bitboards from the squares.
void RebuildBitboards(TChessboard& position) {
  const TBitboardsOfSquares rebuilt(position.m_Board);
  std::copy(std::begin(rebuilt.m_abbCodeBit), std::end(rebuilt.m_abbCodeBit), position.m_abbCodeBit);
  position.m_bbOccupied = rebuilt.m_bbOccupied;
}

}  // namespace

// Compares with a fresh set built from all 64 squares and changes nothing, so it can be asked at
// any point, at the cost of a full scan.
bool TChessboard::AreBitboardsInStep() const {
  const TBitboardsOfSquares rebuilt(m_Board);
  return std::equal(std::begin(m_abbCodeBit), std::end(m_abbCodeBit), rebuilt.m_abbCodeBit) &&
         m_bbOccupied == rebuilt.m_bbOccupied;
}

// Does not return: it reports the square and its code, then ends the process.
void TChessboard::FailBitboardCheck(int square) const {
  std::fprintf(stderr, "corvanel: the bitboards disagree with square %d (code 0x%02x)\n", square, m_Board[square]);
  std::abort();
}

// The members derived from the squares.

namespace {

// Lets one recalculation body serve both kinds of caller: with bThrow it never returns, without it
// the message is dropped and the caller passes the false on.
template <bool bThrow>
bool Fail(const char* message) {
  if constexpr (bThrow) throw ChessException(message);
  return false;
}

bool IsOnPromotionOrBaseRank(int square) { return RankOf(square) == 0 || RankOf(square) == 7; }

}  // namespace

// Keeps count and list in step for one figure being put on the board. The count before the
// increment is also the free list slot. Black figures are counted but not listed.
void TChessboard::CountAndListFigure(TFigureCode code, TSquare square) {
  int index = FigureCountIndex(code);
  // The recalculation hands in empty squares as well; codes without a counter are dropped here.
  if (index < 0) return;
  uint8_t listed = m_aFigureCounts[index]++;
  // Once the lists are invalid only the counting goes on; this method never makes them valid
  // again.
  if (!m_bFigureListsValid) return;
  auto append = [&](TSquare* list) {
    // A list has two slots. A third knight finds listed at 2, so the count becomes 3 and the lists
    // are declared invalid instead of being overrun.
    if (listed < 2) list[listed] = square;
    else m_bFigureListsValid = 0;
  };
  switch (code) {
    case WHITE_ROOK: append(m_aWhiteRooks); break;
    case WHITE_KNIGHT: append(m_aWhiteKnights); break;
    case WHITE_BISHOP:
      // Two listed bishops stand on squares of different colours; a second one on the first one's
      // colour invalidates the lists.
      if (listed == 1 && SquareColour(m_aWhiteBishops[0]) == SquareColour(square)) m_bFigureListsValid = 0;
      else append(m_aWhiteBishops);
      break;
    case WHITE_QUEEN:
      if (listed == 0) m_WhiteQueen = square;
      else m_bFigureListsValid = 0;
      break;
  }
}

// The reverse of CountAndListFigure. Lists that have become invalid stay so, even when the count
// falls back to two.
void TChessboard::UncountFigure(TFigureCode code, TSquare square) {
  int index = FigureCountIndex(code);
  if (index < 0) return;
  uint8_t listed = m_aFigureCounts[index]--;
  if (!m_bFigureListsValid || listed != 2) return;
  TSquare* list = code == WHITE_ROOK     ? m_aWhiteRooks
                  : code == WHITE_BISHOP ? m_aWhiteBishops
                  : code == WHITE_KNIGHT ? m_aWhiteKnights
                                         : nullptr;
  // Keeps the remaining figure in slot 0. Taking the rook from a1 out of {a1, h1} leaves {h1, h1}
  // with count 1: entries beyond the count are stale, so a reader must go by the count.
  if (list && list[0] == square) list[0] = list[1];
}

void TChessboard::PlaceKing(TFigureCode king, TSquare square) {
  TKingSquare& kingSquare = king == WHITE_KING ? m_WhiteKing : m_BlackKing;
  kingSquare = {static_cast<int8_t>(FileOf(square)), static_cast<int8_t>(RankOf(square))};
  if (king == BLACK_KING) SetBlackKingEdgeDistance();
}

// Reads m_BlackKing, so the king must be placed first. The distance is or-ed in unmasked and has
// to fit its bit field, or it would spill into neighbouring flags.
void TChessboard::SetBlackKingEdgeDistance() {
  int distance = EdgeDistance(m_BlackKing.Square());
  m_wFlags2 = static_cast<uint16_t>((m_wFlags2 & ~F2_BLACK_KING_EDGE_DISTANCE) |
                                    (distance << F2_BLACK_KING_EDGE_DISTANCE_SHIFT));
}

namespace {

// The recalculation behind the four public forms.
template <bool bThrow, bool bInChain>
bool RecalculateDerivedMembers(TChessboard& position, bool bResetHeuristics) {
  // Comes first so that everything below, the search for checkers included, works with bitboards
  // that match the squares.
  RebuildBitboards(position);
  std::fill(std::begin(position.m_aFigureCounts), std::end(position.m_aFigureCounts), 0);
  std::fill(std::begin(position.m_aWhiteRooks), std::end(position.m_aWhiteRooks), NO_SQUARE);
  std::fill(std::begin(position.m_aWhiteBishops), std::end(position.m_aWhiteBishops), NO_SQUARE);
  std::fill(std::begin(position.m_aWhiteKnights), std::end(position.m_aWhiteKnights), NO_SQUARE);
  position.m_WhiteQueen = NO_SQUARE;
  // Must be raised before the scan, since CountAndListFigure can only lower it.
  position.m_bFigureListsValid = 1;
  int whiteKings = 0, blackKings = 0;
  for (int square = 0; square < 64; ++square) {
    TFigureCode code = position.m_Board[square];
    if (code == WHITE_KING || code == BLACK_KING) {
      (code == WHITE_KING ? whiteKings : blackKings)++;
      position.PlaceKing(code, static_cast<TSquare>(square));
    } else if ((code == WHITE_PAWN || code == BLACK_PAWN) && IsOnPromotionOrBaseRank(square)) {
      // A failure here or below leaves the position partly recalculated: the counts stop at this
      // square and the checkers are still the old ones. After a false result the derived members
      // must not be used.
      return Fail<bThrow>("Pawns cannot occupy 1st nor 8th line of the chessboard.");
    } else {
      position.CountAndListFigure(code, static_cast<TSquare>(square));
    }
  }
  // Tested before the checkers are sought, because that search needs a real square for each king.
  // With two kings of one colour, only the last one scanned would be remembered.
  if (whiteKings != 1 || blackKings != 1) return Fail<bThrow>("Illegal number of kings.");

  position.m_WhiteKingChecker =
      position.FindBlackCheckersOfSquare(position.m_WhiteKing.m_File, position.m_WhiteKing.m_Rank, nullptr, nullptr);
  position.m_BlackKingChecker =
      position.FindWhiteCheckersOfSquare(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank, nullptr, nullptr);
  // The captured counts belong to the line played so far, so the chain forms keep them when there
  // is a parent; otherwise they start from zero.
  if (!bInChain || !position.m_pParent) {
    position.m_nWhiteFiguresCaptured = 0;
    position.m_nBlackFiguresCaptured = 0;
  }
  // Read as signed bytes, values from 128 up turn negative and do not count as a checking square.
  // One king in check passes; both at once cannot arise in a legal game.
  if (static_cast<int8_t>(position.m_WhiteKingChecker) >= 0 && static_cast<int8_t>(position.m_BlackKingChecker) >= 0)
    return Fail<bThrow>("Both kings attacked.");
  if (bResetHeuristics) {
    // Only m_wFlags is cleared: m_wFlags2 carries the black king's edge distance that PlaceKing
    // has just stored.
    position.m_wFlags = 0;
    position.m_SpecialHeuristics = 0;
  }
  return true;
}

}  // namespace

bool TChessboard::RecalculateFromSquares(bool bResetHeuristics) {
  return RecalculateDerivedMembers</*bThrow=*/true, /*bInChain=*/false>(*this, bResetHeuristics);
}
bool TChessboard::TryRecalculateFromSquares(bool bResetHeuristics) {
  return RecalculateDerivedMembers</*bThrow=*/false, /*bInChain=*/false>(*this, bResetHeuristics);
}
bool TChessboard::RecalculateFromSquaresInChain(bool bResetHeuristics) {
  return RecalculateDerivedMembers</*bThrow=*/true, /*bInChain=*/true>(*this, bResetHeuristics);
}
bool TChessboard::TryRecalculateFromSquaresInChain(bool bResetHeuristics) {
  return RecalculateDerivedMembers</*bThrow=*/false, /*bInChain=*/true>(*this, bResetHeuristics);
}

// Records the pass as a move from the king's square to itself and uses up one ply, so at least one
// must be left. Whether White is in check is not asked; MakeWhiteNullMove does that.
bool TChessboard::MakeWhitePassInPlace() {
  TSquare kingSquare = static_cast<TSquare>(m_WhiteKing.Square());
  m_LastMove.m_From = kingSquare;
  m_LastMove.m_To = kingSquare;
  m_LastMove.m_Promotion = 0;
  --m_nMoves;
  // Indexed after the decrement, so the entry cleared is that of the plies left after the pass.
  if (m_pSearchData) m_pSearchData->m_awFFMCutDepth[m_nMoves] = 0;
  // A pass moves no figure, so whatever checked the black king in the parent still does.
  if (m_pParent) m_BlackKingChecker = m_pParent->m_BlackKingChecker;
  return true;
}

bool TChessboard::MakeWhiteNullMove() {
  // In a ply copy the parent is the position before the pass, so its check decides; a position
  // without a parent asks itself. A refusal changes nothing.
  const TChessboard& before = m_pParent ? *m_pParent : *this;
  if (before.m_WhiteKingChecker != CHECKER_NONE) return false;
  return MakeWhitePassInPlace();
}

// Checks the lists against the squares and refills only those that no longer fit. It relies on
// correct counts of at most two per listed kind, and a refilled list runs from a1 to h8, whatever
// its order was before.
void TChessboard::RepairWhiteFigureLists() {
  // The range test comes first, so that NO_SQUARE is never used as an index.
  auto holds = [&](TSquare square, TFigureCode figure) { return square < 64 && m_Board[square] == figure; };
  auto repair = [&](TSquare* list, TFigureCode figure, uint8_t count) {
    if (count == 0) return;
    bool broken = !holds(list[0], figure);
    // The same square twice, as UncountFigure leaves it, counts as broken once two figures are
    // expected.
    if (count == 2) broken = broken || list[1] == list[0] || !holds(list[1], figure);
    if (!broken) return;
    list[0] = list[1] = NO_SQUARE;
    for (int square = 0, found = 0; square < 64 && found < 2; ++square)
      if (m_Board[square] == figure) list[found++] = static_cast<TSquare>(square);
  };
  repair(m_aWhiteKnights, WHITE_KNIGHT, m_aFigureCounts[FC_WHITE_KNIGHTS]);
  repair(m_aWhiteBishops, WHITE_BISHOP, m_aFigureCounts[FC_WHITE_BISHOPS]);
  repair(m_aWhiteRooks, WHITE_ROOK, m_aFigureCounts[FC_WHITE_ROOKS]);
  if (m_aFigureCounts[FC_WHITE_QUEENS] && !holds(m_WhiteQueen, WHITE_QUEEN)) {
    m_WhiteQueen = NO_SQUARE;
    for (int square = 0; square < 64; ++square)
      if (m_Board[square] == WHITE_QUEEN) {
        m_WhiteQueen = static_cast<TSquare>(square);
        break;
      }
  }
}

// The board mirrored, colours exchanged.

void TChessboard::MirrorBoardSwappingColours() {
  // A separate buffer is needed: a2 takes the figure of a7 and a7 that of a2, so writing in place
  // would destroy figures not yet read. Empty squares are kept apart, as they have no colour to
  // exchange.
  TFigureCode mirrored[64];
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[MakeSquare(FileOf(square), 7 - RankOf(square))];
    // The colour bits change places; the kind and the bit between stay.
    mirrored[square] =
        code == EMPTY ? EMPTY : static_cast<TFigureCode>((code & ~COLOUR_MASK) | (IsWhite(code) ? BLACK : WHITE));
  }
  // Counts, king squares and checkers still belong to the unmirrored board; the caller has to
  // recalculate.
  SetSquares(mirrored);
}

// Copies into the child slot of the ply stack, and the passes played there.

TChessboard& TChessboard::CopyToNextPly() const {
  // Needs search data, and overwrites the sibling copied here before, so references to that one
  // now see the new child. The child keeps the same plies left until a move or pass lowers them;
  // copying it onward earlier would pick its own slot and make it its own parent.
  TChessboard& child = m_pSearchData->m_pPlyStack[m_nMoves];
  child = *this;
  child.m_pParent = const_cast<TChessboard*>(this);
  return child;
}

TChessboard& TChessboard::PlayBlackPassOnNextPly() const {
  TChessboard& child = CopyToNextPly();
  // In check Black cannot pass: the child then stays an unmoved copy with its plies unchanged, and
  // nothing tells the caller. HasWhiteMateInOneAfterBlackPass therefore tests for check first.
  if (m_BlackKingChecker == CHECKER_NONE) child.MakeBlackNullMove();
  return child;
}

TChessboard& TChessboard::PlayWhitePassOnNextPly() const {
  TChessboard& child = CopyToNextPly();
  child.MakeWhitePassInPlace();
  return child;
}

bool TChessboard::HasWhiteMateInOneAfterBlackPass() const {
  if (m_BlackKingChecker != CHECKER_NONE) return false;
  return PlayBlackPassOnNextPly().HasWhiteMateInOne();
}

// The figure guards: a figure lifted, a move tried, each put back when the
// guard ends.

namespace {

bool IsKing(TFigureCode code) { return code == WHITE_KING || code == BLACK_KING; }

// The figure a move leaves on its target square.
TFigureCode PlacedFigure(TFigureCode moving, TSquare to, uint8_t promotedKind) {
  // Zero stands for a queen. The kind matters only for a pawn reaching its last rank; for other
  // moves it is ignored.
  uint8_t kind = promotedKind ? promotedKind : QUEEN;
  if (moving == WHITE_PAWN && RankOf(to) == 7) return WHITE | kind;
  if (moving == BLACK_PAWN && RankOf(to) == 0) return BLACK | kind;
  return moving;
}

// Moves a king's file and rank without its edge distance.
void SetKingSquare(TChessboard& position, TFigureCode king, TSquare square) {
  // During a trial the edge distance in m_wFlags2 thus stays that of the black king's original
  // square.
  TKingSquare& kingSquare = king == WHITE_KING ? position.m_WhiteKing : position.m_BlackKing;
  kingSquare = {static_cast<int8_t>(FileOf(square)), static_cast<int8_t>(RankOf(square))};
}

}  // namespace

// The figure is remembered before its square is emptied. A lifted king keeps its recorded file and
// rank, and the checker members are not recalculated here.
TLiftedFigure::TLiftedFigure(TChessboard& position, TSquare square)
    : m_Position(position), m_Square(square), m_Figure(position.m_Board[square]) {
  m_Position.SetSquare(square, EMPTY);
  m_Position.UncountFigure(m_Figure, square);
}

// Guards on the same position must end in the reverse order of their start. The list order may
// change: lifting a1 from {a1, h1} and putting it back gives {h1, a1}.
TLiftedFigure::~TLiftedFigure() {
  m_Position.SetSquare(m_Square, m_Figure);
  if (IsKing(m_Figure)) m_Position.PlaceKing(m_Figure, m_Square);
  else m_Position.CountAndListFigure(m_Figure, m_Square);
}

// Everything is read from the position before the body changes it. Only the two squares named are
// touched, so a castling rook or a pawn taken en passant is not moved.
TTrialMove::TTrialMove(TChessboard& position, TSquare from, TSquare to, uint8_t promotedKind)
    : m_Position(position),
      m_From(from),
      m_To(to),
      m_Moving(position.m_Board[from]),
      m_Captured(position.m_Board[to]),
      m_Placed(PlacedFigure(m_Moving, to, promotedKind)),
      m_bListsWereValid(position.m_bFigureListsValid) {
  m_Position.SetSquare(from, EMPTY);
  // Uncounted before the placed figure is counted: with two knights the count goes 2, 1, 2. The
  // other way round it would reach 3 and invalidate the lists.
  m_Position.UncountFigure(m_Moving, from);
  m_Position.UncountFigure(m_Captured, to);
  m_Position.SetSquare(to, m_Placed);
  m_Position.CountAndListFigure(m_Placed, to);
  if (IsKing(m_Moving)) SetKingSquare(m_Position, m_Moving, to);
}

TTrialMove::~TTrialMove() {
  // Undoes the move backwards, again taking a figure out before putting one in, so that the counts
  // do not overshoot.
  m_Position.UncountFigure(m_Placed, m_To);
  m_Position.SetSquare(m_To, m_Captured);
  m_Position.CountAndListFigure(m_Captured, m_To);
  m_Position.SetSquare(m_From, m_Moving);
  m_Position.CountAndListFigure(m_Moving, m_From);
  if (IsKing(m_Moving)) SetKingSquare(m_Position, m_Moving, m_From);
  // A promotion to a second white queen, for example, lowers the flag during the trial. While it
  // is down, list changes are skipped, so entries may be stale when it is raised again and are
  // checked against the restored squares. Lists invalid beforehand stay invalid.
  if (m_Position.m_bFigureListsValid != m_bListsWereValid) {
    m_Position.m_bFigureListsValid = m_bListsWereValid;
    if (m_bListsWereValid) m_Position.RepairWhiteFigureLists();
  }
}
