#pragma once
// The vocabulary of the position record: squares and figure codes, figure
// counts, small sets of squares, the switches of the attacker lists, the bits
// of the flag words and of the special-heuristics word, and the error that
// positions and move texts throw.

#include <array>
#include <cstdint>
#include <exception>
#include <string>

// Squares and figure codes.
//
// A square is one byte 0..63, file + 8 * rank (a1 = 0, h1 = 7, a8 = 56).
// A figure code is a colour bit (0x40 white, 0x80 black) plus the kind in the
// low five bits. The queen is the bishop bit and the rook bit together, so a
// figure slides diagonally when kind & 4 and straight when kind & 8. Kinds are
// always tested by these bits, never by table; a black code is negative as a
// signed byte.

using TSquare = uint8_t;
using TFigureCode = uint8_t;

constexpr TSquare NO_SQUARE = 255;
// The squares of the first and the last rank, where the kings castle and the
// corners lie (a1 = 0, h1 = 7, a8 = 56).
constexpr TSquare SQ_A1 = 0, SQ_B1 = 1, SQ_C1 = 2, SQ_D1 = 3, SQ_E1 = 4, SQ_F1 = 5, SQ_G1 = 6, SQ_H1 = 7;
constexpr TSquare SQ_A8 = 56, SQ_B8 = 57, SQ_C8 = 58, SQ_D8 = 59, SQ_E8 = 60, SQ_F8 = 61, SQ_G8 = 62, SQ_H8 = 63;
// The answer of the finders of a promoting white pawn when none promotes:
// a1, where no white pawn of the seventh rank can stand.
constexpr TSquare NO_PROMOTING_PAWN = 0;

// The 64 squares of a position, a1 first: a board image kept apart from its record.
using TBoardImage = std::array<TFigureCode, 64>;

constexpr int FileOf(int square) { return square & 7; }
constexpr int RankOf(int square) { return square >> 3; }
constexpr int MakeSquare(int file, int rank) { return file + 8 * rank; }
constexpr bool IsOnBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }
// 0 for the dark squares (a1), 1 for the light ones.
constexpr int SquareColour(int square) { return (square + (square >> 3)) & 1; }

constexpr uint8_t WHITE = 0x40;
constexpr uint8_t BLACK = 0x80;
constexpr uint8_t COLOUR_MASK = 0xC0;
constexpr uint8_t KIND_MASK = 0x1F;

constexpr uint8_t KING = 1;
constexpr uint8_t PAWN = 2;
constexpr uint8_t BISHOP = 4;
constexpr uint8_t ROOK = 8;
constexpr uint8_t QUEEN = 12;
constexpr uint8_t KNIGHT = 16;

constexpr TFigureCode EMPTY = 0;
// Names no figure at all, where a record field is unset.
constexpr TFigureCode NO_FIGURE = 0xFF;
constexpr TFigureCode WHITE_KING = WHITE | KING;      // 0x41
constexpr TFigureCode WHITE_PAWN = WHITE | PAWN;      // 0x42
constexpr TFigureCode WHITE_BISHOP = WHITE | BISHOP;  // 0x44
constexpr TFigureCode WHITE_ROOK = WHITE | ROOK;      // 0x48
constexpr TFigureCode WHITE_QUEEN = WHITE | QUEEN;    // 0x4C
constexpr TFigureCode WHITE_KNIGHT = WHITE | KNIGHT;  // 0x50
constexpr TFigureCode BLACK_KING = BLACK | KING;      // 0x81
constexpr TFigureCode BLACK_PAWN = BLACK | PAWN;      // 0x82
constexpr TFigureCode BLACK_BISHOP = BLACK | BISHOP;  // 0x84
constexpr TFigureCode BLACK_ROOK = BLACK | ROOK;      // 0x88
constexpr TFigureCode BLACK_QUEEN = BLACK | QUEEN;    // 0x8C
constexpr TFigureCode BLACK_KNIGHT = BLACK | KNIGHT;  // 0x90

constexpr uint8_t KindOf(TFigureCode code) { return code & KIND_MASK; }
// Queens, rooks, bishops and knights.
constexpr bool IsOfficerKind(uint8_t kind) { return kind == QUEEN || kind == ROOK || kind == BISHOP || kind == KNIGHT; }
constexpr bool IsWhite(TFigureCode code) { return code & WHITE; }
constexpr bool IsBlack(TFigureCode code) { return code & BLACK; }

// The colour bit of a side and of its opponent.
constexpr uint8_t Opponent(uint8_t colour) { return colour == WHITE ? BLACK : WHITE; }

// Line figures by bits: a rook or queen of the colour carries colour | ROOK,
// a bishop or queen colour | BISHOP.
constexpr bool HasAllBits(TFigureCode code, uint8_t mask) { return (code & mask) == mask; }
constexpr bool IsRookOrQueenOf(uint8_t colour, TFigureCode code) { return HasAllBits(code, colour | ROOK); }
constexpr bool IsBishopOrQueenOf(uint8_t colour, TFigureCode code) { return HasAllBits(code, colour | BISHOP); }

// Indices of TChessboard::m_aFigureCounts; kings are not counted.
enum TFigureCountIndex : uint8_t {
  FC_WHITE_QUEENS,
  FC_BLACK_QUEENS,
  FC_WHITE_ROOKS,
  FC_BLACK_ROOKS,
  FC_WHITE_BISHOPS,
  FC_BLACK_BISHOPS,
  FC_WHITE_KNIGHTS,
  FC_BLACK_KNIGHTS,
  FC_WHITE_PAWNS,
  FC_BLACK_PAWNS,
  FC_COUNT
};

// The count index of a queen, rook, bishop, knight or pawn code; -1 for a king,
// an empty square or any other byte.
constexpr int FigureCountIndex(TFigureCode code) {
  int base;
  switch (KindOf(code)) {
    case QUEEN: base = FC_WHITE_QUEENS; break;
    case ROOK: base = FC_WHITE_ROOKS; break;
    case BISHOP: base = FC_WHITE_BISHOPS; break;
    case KNIGHT: base = FC_WHITE_KNIGHTS; break;
    case PAWN: base = FC_WHITE_PAWNS; break;
    default: return -1;
  }
  if ((code & COLOUR_MASK) == WHITE) return base;
  if ((code & COLOUR_MASK) == BLACK) return base + 1;
  return -1;
}

// Count indices of a side: the side's colour selects the white or black entry.
constexpr int CountIndex(uint8_t colour, TFigureCountIndex whiteIndex) {
  return colour == WHITE ? whiteIndex : whiteIndex + 1;
}

// Small fixed-capacity sets of squares kept inside the records that use them,
// so no allocation takes place. Order is the order of insertion.
template <int Capacity>
struct TSquareArraySet {
  TSquare m_aSquares[Capacity];
  uint8_t m_nCount = 0;

  static constexpr int CAPACITY = Capacity;

  bool Contains(TSquare square) const {
    for (int i = 0; i < m_nCount; ++i)
      if (m_aSquares[i] == square) return true;
    return false;
  }
  // The entry of the square: the existing one, or a new one appended; null
  // when the square is new and the set is full (the square is refused).
  TSquare* AddUnique(TSquare square) {
    for (int i = 0; i < m_nCount; ++i)
      if (m_aSquares[i] == square) return &m_aSquares[i];
    if (m_nCount == Capacity) return nullptr;
    m_aSquares[m_nCount] = square;
    return &m_aSquares[m_nCount++];
  }
  void Clear() { m_nCount = 0; }
};

// Up to 23 squares followed by their count (squares/geometry.cpp).
struct TSquareSet : TSquareArraySet<23> {
  // Same count, and every square of this set is in the other.
  bool Equals(const TSquareSet& other) const;
  // Adds the squares of the other set that are not yet here, in its order.
  void Merge(const TSquareSet& other);
};

// Up to 64 squares followed by their count.
struct TSquareList64 : TSquareArraySet<64> {};

static_assert(sizeof(TSquareSet) == 24);
static_assert(sizeof(TSquareList64) == 65);

// Compile-time switches of the attacker lists of a square:
// whether the side's own king is listed, whether a figure pinned to its king
// is listed with a mark or left out, and whether line figures standing behind
// another attacker on the same line are listed too.
enum TAttackerKing : bool { NoKing = false, King = true };
enum TAttackerPins : bool { SkipPinned = false, MarkPinned = true };
enum TAttackerXRay : bool { NoXRay = false, XRay = true };
// The follow-up test of TChessboard::TestAfterMoveInPlace.
enum class TInPlaceFollowUp : uint8_t {
  SAFE_BLACK_FIGURE_MOVE,        // a black figure can guard square where White cannot take it: 0/1
  COUNTED_OFFICER_TEST,          // such guarding moves of black officers that threaten a white officer: the count
  UNATTACKED_BLACK_OFFICER_NEXT_TO_KING,  // a black officer beside its king White does not attack: 0/1
  WHITE_FIGURE_WINS_BLACK_OFFICER,        // the white figure on square wins a black officer: 0/1
};

// Marks of an attacker list entry, added to the attacker's square.
constexpr uint8_t ATTACKER_PINNED = 64;
constexpr uint8_t ATTACKER_XRAY = 128;
// An entry with neither mark: a figure free to take on the square at once.
constexpr bool IsUnmarkedAttacker(uint8_t entry) { return !(entry & (ATTACKER_PINNED | ATTACKER_XRAY)); }

// The ways White's captures onto one square are generated: from the white
// figure lists or along the rays (both unchecked), from the list of unpinned
// attackers, or legal captures only.
enum class TCaptureSource : uint8_t { PieceLists, RayScan, AttackerList, Legal };

// The pass kinds (m_nPass of a position, the pass loop's state at the root):
// the quick pass settles first moves from the register and shallow mate
// tests; the passes under special heuristics may prune (a doubtful answer
// stays open); the exact final pass searches without them and decides.
constexpr uint8_t QUICK_PASS = 0;
constexpr uint8_t HEURISTICS_PASS = 1;
constexpr uint8_t EXACT_PASS = 2;

// The threat tests of the forced-mate candidate lists, shallowest first:
// after a black pass White mates in one; or has a mating check; or mates
// within three plies; within five; by the shortcut searches below five or
// seven plies; by one try of up to nine plies.
// The forms of a forced-mate candidate list: at the root of a search, with
// the moves to squares two black line pieces hit, or deeper; at the root of a
// forced-mate pass, the root form with the moves that pass the follow-up test
// and the first move under analysis when it threatens mate.
constexpr int FFM_PLY_DEEPER = 0;
constexpr int FFM_PLY_ROOT = 1;
constexpr int FFM_PLY_PASS_ROOT = 2;

// The kinds of the mate search's nodes (nBlackNodeKind of the white and the
// black node, their retries and probes, and the plain levels): which black
// node answers White's moves.
constexpr int NODE_KIND_SOLVING = 0;  // the solving passes
// Black's-defence analysis at the analysed position: the black node measures
// what each reply costs White and reports the refutations and the best defence.
constexpr int NODE_KIND_DEFENCE_REPORT = 1;
// Black's-defence analysis below the analysed position: the white nodes count
// the positions of each proof.
constexpr int NODE_KIND_DEFENCE_PROOF = 2;

// The depth forms of the forced-mate search (the last template argument of
// its cells, m_shLookForQuickerMateDepth): which probe a node runs before its
// list. BY_POSITION weighs the position for it (the passes of levels 0 to
// 6), DEEP_LEVELS probes at most 11 plies (levels 7 to 9, and the levels 2
// and 3 they call), QUICKER_MATE probes as the problem's quicker-mate depth
// asks (every level, when the problem sets one). The heuristics fallback of
// the deep levels' roots names the negated form of the searches its replies
// go to; the pattern evaluator's bounded searches run without a probe or
// with one short probe.
constexpr int FFM_DEPTH_BY_POSITION = 9;
constexpr int FFM_DEPTH_DEEP_LEVELS = 11;
constexpr int FFM_DEPTH_QUICKER_MATE = 0x7fff;
constexpr int FFM_DEPTH_FALLBACK_DEEP_LEVELS = -FFM_DEPTH_DEEP_LEVELS;
constexpr int FFM_DEPTH_FALLBACK_QUICKER_MATE = -FFM_DEPTH_QUICKER_MATE;
constexpr int FFM_DEPTH_EVALUATOR_NO_PROBE = 0;
constexpr int FFM_DEPTH_EVALUATOR_SHORT_PROBE = 3;

// The VerifyHeuristics modes of the forced-mate search (the search data's
// m_chVerifyHeuristics and the template argument of the forced-mate
// families), as the heuristics dialog names them: "Yes", "No" and
// "Partially". The candidate lists are built in the forms YES and NO only.
constexpr int8_t VERIFY_HEURISTICS_YES = 1;
constexpr int8_t VERIFY_HEURISTICS_NO = 0;
constexpr int8_t VERIFY_HEURISTICS_PARTIALLY = -1;

// One cell of the forced-mate search, the one template argument of its
// instances (TChessboard::FindForcedMate and its multithreading level): the
// level (0 to 9), the VerifyHeuristics mode, the log switch, the
// register-probe switch, the queen-move cap and the depth form.
struct TForcedMateCell {
  int m_nLevel, m_nVerify, m_bLog, m_bProbe, m_bCap, m_nDepth;
  constexpr bool operator==(const TForcedMateCell&) const = default;
};

enum class TThreatTest : uint8_t {
  MateInOne,
  MateOrMatingCheck,
  MateAfterBlackPass,
  MateWithinFivePlies,
  MateWithShortcutBelow5Plies,
  MateWithShortcutBelow7Plies,
  MateWithinNinePlies,
};

// The figures of one side that can take on one square, at most: a knight
// square or a line towards the square each holds one.
constexpr int MAX_SAFE_CAPTURERS = 18;
// The figures of one side, the king included, at most: promotions only
// replace pawns.
constexpr int MAX_FIGURES_OF_A_SIDE = 16;

// A figure's value and its square; (0, NO_SQUARE) names none.
struct TValueAndSquare {
  uint8_t m_nValue = 0;
  TSquare m_Square = NO_SQUARE;
};

// A promotion judged by the exchange on its square: whether the pawn may
// promote there, and the net gain in pawn units; (0, 0) names none.
struct TPromotionOutcome {
  uint8_t m_bPossible = 0;
  uint8_t m_nGain = 0;
  bool operator==(const TPromotionOutcome&) const = default;
};

// Bits of the two flag words of the position record. The special-heuristics
// selection writes the whole of m_wFlags for the position it prepares; the
// move makers, node analysis and candidate generation adjust single bits, and
// the ply copy carries both words to every later ply.

// m_wFlags: position-class flags.
constexpr uint16_t F_SELECTION_CLASS_BITS = 0x0001 | 0x0004 | 0x0010 | 0x0040 | 0x0080 | 0x0100 | 0x4000;
constexpr uint16_t F_SELECTION_MATERIAL_CLASS = 0x0100;   // the selection's material class routine reported a class
constexpr uint16_t F_SCREENING_CLASS = 0x0010;            // read by the defence screening
// Quick searches allow 14 plies instead of 12. The node analysis reads and
// sets the same bit as "no white pawn of the sixth or seventh rank decides by
// promoting" (or the question was settled at the root).
constexpr uint16_t F_QUICK_SEARCH_DEEPER = 0x0002;
// A selection bit the node analysis reads only together with
// F_QUICK_SEARCH_DEEPER: both set, the queen's trap is worth asking about.
constexpr uint16_t F_SELECTION_BIT_4 = 0x0004;
constexpr uint16_t F_QUEEN_TRAP_CLASS = F_QUICK_SEARCH_DEEPER | F_SELECTION_BIT_4;
constexpr uint16_t F_PAWN_MATERIAL_FREE_BLACK_KING = 0x0008;
constexpr uint16_t F_DEEP_POSITION = 0x0020;              // at least 12 figures other than pawns
// Two connected passed black pawns (the left one's file in the search data):
// the node analysis keeps White's moves in the corridor in front of them.
constexpr uint16_t F_PASSED_PAWN_PAIR_CORRIDOR = 0x0040;
constexpr uint16_t F_ROOT_PREPARATION_MARK = 0x0200;      // root move preparation, queen-pins-rook test
constexpr uint16_t F_BLACK_BARE_KING = 0x0400;            // Black has only its king
constexpr uint16_t F_GLOBAL_REGISTER_PROBE = 0x0800;      // precalculated data exists for the material
constexpr uint16_t F_CANDIDATE_CAPTURE_RECORDED = 0x1000; // marks of white candidate generation
constexpr uint16_t F_CANDIDATE_SEASNAKE_MARK = 0x2000;
// Root flags of the special-heuristics selection.
constexpr uint16_t F_QUIET_MOVE_MAP_CLASS = 0x0001;          // quiet first moves leave few defences, or Black's material weighs
constexpr uint16_t F_CONNECTED_PASSED_BLACK_PAWNS = 0x0040;  // White has no heavy figure against them
constexpr uint16_t F_LONE_WHITE_BISHOP = 0x0080;             // White's only figure besides the king is one bishop
constexpr uint16_t F_KING_WALK_CLASS = 0x4000;               // Black immobile against two officers with a heavy one

// m_wFlags2: second flag word.
constexpr uint16_t F2_PROMOTED_BLACK_FIGURES = 0x0003;    // promoted black figures on the board, 0..3 (3 sticks)
constexpr uint16_t F2_PASS_ROOT_MARK = 0x0004;            // root of a pass, until a move without mark 0x80
constexpr uint16_t F2_BLACK_KING_EDGE_DISTANCE = 0x0018;  // black king's distance to the nearest edge, 0..3
constexpr int F2_BLACK_KING_EDGE_DISTANCE_SHIFT = 3;
constexpr uint16_t F2_SAVE_QUEEN_ROOK_CAPTURE_DEEP = 0x0020;  // Black took a rook or queen under SH_SAVEQUEEN/ROOK,
constexpr uint16_t F2_SAVE_QUEEN_ROOK_CAPTURE = 0x0040;       // with and without a save-queen depth
constexpr uint16_t F2_QUEEN_PROMOTED = 0x0080;            // a white pawn promoted to a queen on this line
constexpr uint16_t F2_EDGE_KING_STEP = 0x0100;            // marked black king step under the edge heuristics
constexpr uint16_t F2_NODE_ANALYSIS_SUBSEARCH = 0x0200;   // record under a sub-search of node analysis
constexpr uint16_t F2_MATERIAL_CUTOFF = 0x0400;           // the material cut-off tests applied
constexpr uint16_t F2_WRONG_BISHOP_ENDING = 0x0800;
// The single-queen mate lifted a minor figure; the first-pass choice of the
// node analysis reads the same bit as a selection mark that skips the
// estimate pass.
constexpr uint16_t F2_SINGLE_QUEEN_MATE_MINOR_LIFTED = 0x1000;
constexpr uint16_t F2_WHITE_OFFICER_LOST = 0x2000;        // Black took a white officer under SH_DONTLOSEANYFIGURES
// The root's key-square test held; in the node analysis the same bit says
// the white king walks toward the black king.
constexpr uint16_t F2_KEY_SQUARE_TEST = 0x4000;
constexpr uint16_t F2_CANDIDATE_MARK = 0x8000;            // mark of white candidate generation

// The special-heuristics word that a position carries (m_SpecialHeuristics):
// one bit per pruning heuristic, chosen by the special-heuristics selection and
// relaxed pass by pass.
using TSpecialHeuristics = uint32_t;

constexpr TSpecialHeuristics SH_AREKINGSNEAR = 0x1;
constexpr TSpecialHeuristics SH_SWEEPINGWHITEROOK = 0x2;
constexpr TSpecialHeuristics SH_KEEPKINGONTHEEDGE = 0x4;
constexpr TSpecialHeuristics SH_ONECOLORPLAYPOSSIBLE = 0x8;
constexpr TSpecialHeuristics SH_ZUGZWANGTRIANGLES = 0x10;
constexpr TSpecialHeuristics SH_DONTLEAVEMAINDIAGONAL = 0x20;
constexpr TSpecialHeuristics SH_KEEPKINGWITHINEXTEDGE = 0x40;
constexpr TSpecialHeuristics SH_DONTLETFIGUREUNBLOCK = 0x80;
constexpr TSpecialHeuristics SH_FINDFORCEDMATE = 0x200;
constexpr TSpecialHeuristics SH_DONTRECEDEBLACKKING = 0x400;
constexpr TSpecialHeuristics SH_DONTLETPROMOTEDQUEENMOVE = 0x800;
constexpr TSpecialHeuristics SH_KEYLINE = 0x1000;
constexpr TSpecialHeuristics SH_KEYDIAGONAL = 0x2000;
constexpr TSpecialHeuristics SH_SAVEQUEENROOK = 0x4000;
constexpr TSpecialHeuristics SH_DONTLOSEANYFIGURES = 0x8000;
constexpr TSpecialHeuristics SH_DONTLETBLACKQUEENCHECKTWICE = 0x10000;
constexpr TSpecialHeuristics SH_USEBLOCKBLACKPAWNSLEVEL = 0x20000;
constexpr TSpecialHeuristics SH_KEYSQUARE = 0x40000;
constexpr TSpecialHeuristics SH_ASSERTBLACKKINGSURROUNDED = 0x80000;
constexpr TSpecialHeuristics SH_SINGLEQUEENMATE = 0x100000;
constexpr TSpecialHeuristics SH_3MOVESTOMATE = 0x200000;
constexpr TSpecialHeuristics SH_KEYWHITEFIGURE = 0x400000;
constexpr TSpecialHeuristics SH_CAPTUREKNIGHT = 0x800000;
constexpr TSpecialHeuristics SH_SKIPWORSTWHITEMOVES = 0x1000000;
constexpr TSpecialHeuristics SH_DONTLETPROMOTEDFIGUREMOVE = 0x2000000;
constexpr TSpecialHeuristics SH_KEEPKINGNEARCORNER = 0x4000000;
constexpr TSpecialHeuristics SH_SEASNAKE = 0x8000000;
// Marks the positions of the black-queen check trial of the selection, so
// that the trial's register entries never pass for those of a real search.
constexpr TSpecialHeuristics SH_QUEENCHECKTRIAL = 0x20000000;
constexpr TSpecialHeuristics SH_REDUCTIONTOGLOBREGPOS = 0x40000000;
constexpr TSpecialHeuristics SH_ZUGZWANG = 0x80000000;

// ChessException: the error of positions and move texts. It is thrown by
// value and caught by reference; the command handlers show its text.
class ChessException : public std::exception {
 public:
  explicit ChessException(const char* message) : m_sMessage(message) {}
  explicit ChessException(std::string message) : m_sMessage(std::move(message)) {}

  const std::string& Message() const noexcept { return m_sMessage; }
  const char* what() const noexcept override { return m_sMessage.c_str(); }

 private:
  std::string m_sMessage;
};
