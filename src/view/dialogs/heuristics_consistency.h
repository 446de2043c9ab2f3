#pragma once
// The check of the heuristics dialog: turns the dialog's fields into the
// special heuristics of the root position, its search data and its problem.
// Each setting is written as soon as its step has passed; the first refused
// entry shows its message and ends the check (the earlier settings stay).

#include <cstddef>
#include <cstdint>
#include <string>

#include "view/dialogs/dialog_fields.h"

class TChessboard;

// The control ids of the heuristics dialog; each control carries its id as its
// object name.
namespace HeuristicsControl {
enum : int {
  Ok = 1,
  Cancel = 2,
  SolvingMode = 222,
  DontLetKingMove = 1010,
  AllowExceptions = 1015,
  KeepOnEdge = 1020,
  EdgeInclCorner = 1025,
  ExtEdge = 1030,
  MoveUnlessOnEdge = 1031,
  KingNearCorner = 1041,
  CornerDistance = 1042,
  CornerSquares = 1043,
  CornerMoves = 1044,
  Surrounded = 1040,
  SurroundedStrict = 1046,
  RelaxOnAdvancedPawn = 1407,
  RelaxOnCaptures = 1420,
  RelaxInclPawns = 1416,
  DeferMoves = 1440,
  RelaxExtEdgeOnly = 1445,
  SkipDefer = 1450,
  AutoDynRelax = 1452,
  SweepingRook = 1211,
  DontRecede = 1060,
  KingsNear = 1050,
  SaveQueenRook = 1070,
  DontLoseFigures = 1080,
  LoseInclPawns = 1082,
  LoseInclPromotable = 1084,
  MainDiagonal = 1090,
  MainDiagonalFigure = 1091,
  Promoted = 1100,
  PromotedQueen = 1102,
  PromotedAny = 1104,
  PromotedStrict = 1106,
  QueenCheckTwice = 1110,
  Unblock = 1120,
  UnblockFirst = 1131,  // 1131..1138
  UnblockDynamic = 1139,
  Reduction = 1178,
  ThreeMoves = 1180,
  SingleQueen = 1170,
  SingleQueenSquares = 1172,
  SkipWorst = 1174,
  OneColor = 1210,
  KeyFigure = 1190,
  KeyFigureSquare = 1200,
  KeyLine = 1300,
  KeyLineFile = 1310,
  KeyDiagonal = 1320,
  KeyDiagonal1 = 1330,
  KeyDiagonal2 = 1340,
  Zugzwang = 1370,
  ZugzwangMoves = 1371,
  CaptureKnight = 1350,
  SeaSnake = 1360,
  SeaSnakeApproach = 1362,
  SeaSnakeTurnBack = 1366,
  SeaSnakePendulum1 = 1375,
  SeaSnakePendulum2 = 1376,
  SeaSnakeOnlyAfter = 1377,
  ForcedMate = 1600,
  FFMLevel2 = 1601,
  FFMLevel3 = 1602,
  FFMLevel4 = 1603,
  FFMLevel5 = 1604,
  FFMLevel6 = 1605,
  FFMLevel7 = 1611,
  FFMLevel8 = 1612,
  FFMLevel9 = 1614,
  FFMKingZoneCaptures = 1606,
  VerifyYes = 1620,
  VerifyNo = 1621,
  VerifyPartially = 1622,
  VerifyPartiallyEdge = 1623,
  FFMRelaxations = 1631,
  FFMCycleTwice = 1615,
  RelaxHeuristics = 1608,
  Show = 1256,
  RunPass2 = 1610,
  Fallback = 1609,
  QuickerMate = 1626,
  SortIndications = 1255,
  // The captions and the group box that no code reads.
  ExtEdgeCaption = 1032,
  MainDiagonalFigureLabel = 1092,
  ZugzwangAfterLabel = 1372,
  SeaSnakeApproachLabel = 1364,
  SeaSnakeTurnBackLabel = 1368,
  SeaSnakePendulumLabel = 1373,
  SeaSnakePendulumDash = 1374,
  SeaSnakeOnlyAfterLabel = 1369,
  RelaxOnCapturesLabel = 1410,
  RelaxOnCapturesOffNote = 1415,
  DeferMovesLabel = 1430,
  DeferMovesUnit = 1435,
  QuickerMateLabel = 1625,
  ForcedMateGroup = 1613,
  VerifyLabel = 1619,
  FFMRelaxationsLabel = 1630,
  FFMRelaxationsUnit = 1632,
};
}

// The square of a square field: 0..63, 255 for an empty field when empty is
// allowed, or 254 after it showed "Invalid piece (name)". Three characters
// lose the first (a piece letter: "Rb7" reads b7); two must be a file and a
// rank, in either case.
uint8_t ReadSquareField(TDialogFields& fields, int id, const std::string& name, bool bEmptyAllowed);

// ---- The zugzwang positions ----
// The zugzwang field holds at most this many characters.
constexpr size_t ZUGZWANG_FIELD_MAX_LENGTH = 1023;
std::string ZugzwangFieldText(const TDialogFields& fields);
// The moves of the problem's zugzwang positions as the field shows them: the
// check takes a field that reads so as no change, and searches nothing.
std::string ZugzwangMovesText(const TChessboard& position);
// The check would search: the heuristic is on and its moves differ from
// the positions the problem keeps.
bool NeedsZugzwangSearch(const TChessboard& position, const TDialogFields& fields);
// Makes the problem's zugzwang positions those the moves of the text reach,
// each searched for the black pawns that may move without a quick mate;
// false, the problem keeping none, on a move that cannot be played.
bool KeepZugzwangMoves(TChessboard& position, const std::string& text);
// What the check says of a zugzwang move that cannot be played.
const char* InvalidZugzwangMoveText();

// Applies the dialog's fields to the root position; true when every step passed.
bool CheckHeuristicsConsistency(TChessboard& position, TDialogFields& fields);
