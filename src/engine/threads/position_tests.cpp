// Position tests of the engine threads: whether White's material can still
// mate, White's mate threats, the black pawns that may move, sanity checks,
// the special heuristics the root preparation would choose; small problem
// operations; white moves read from text and the defence lists.

#include "engine/threads/position_tests.h"

#include <algorithm>
#include <mutex>

#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/temporary/temp_register_capacity.h"
#include "search/threads/pass_driver.h"

// Whether White's material can still mate, decided from the figure counts
// alone where that is certain and by a shallow mate test where the material
// mates only in a few known patterns.
namespace {

struct TMaterial {
  const uint8_t* m_aCounts;
  int Count(TFigureCountIndex index) const { return m_aCounts[index]; }
  int WhiteMen() const { return 1 + CountFiguresBesidesKing(m_aCounts, WHITE); }  // with the king
  int BlackFigures() const { return CountFiguresBesidesKing(m_aCounts, BLACK); }  // without the king
  bool WhiteHasHeavyOrPawn() const {
    return Count(FC_WHITE_QUEENS) || Count(FC_WHITE_ROOKS) || Count(FC_WHITE_PAWNS);
  }
  bool WhiteHasTwoKnightsOnly() const { return WhiteMen() == 3 && Count(FC_WHITE_KNIGHTS) == 2; }
};

uint8_t KnownVerdict(bool bMate) { return bMate ? KNOWN_MATE : KNOWN_NO_MATE; }

// The mate test of the precalculated-data code: mate in one at the last ply,
// else mate within three plies (a longer stipulation is asked only that).
uint8_t ShallowMateTest(TChessboard& position) {
  if (position.m_nMoves <= 1) return KnownVerdict(position.HasWhiteMateInOneForGlobalRegister());
  if (position.m_nMoves <= 3) return KnownVerdict(position.HasMateWithinThreePliesForGlobalRegister());
  TChessboard& shortened = position.CopyToNextPly();
  shortened.m_pParent = position.m_pParent;
  shortened.m_nMoves = 3;
  return KnownVerdict(shortened.HasMateWithinThreePliesForGlobalRegister());
}

}  // namespace

uint8_t TChessboard::TestMatePossibleByMaterial() {
  const TMaterial m{m_aFigureCounts};
  const int white = m.WhiteMen(), black = m.BlackFigures(), total = white + black;
  const auto mateInOne = [this] { return KnownVerdict(HasWhiteMateInOne()); };
  if (white == 1) return KNOWN_NO_MATE;
  if (total == 2) return m.WhiteHasHeavyOrPawn() ? KNOWN_UNDECIDED : KNOWN_NO_MATE;
  if (total == 3) {
    if (m.WhiteHasTwoKnightsOnly()) return mateInOne();
    if (black == 0 || m.WhiteHasHeavyOrPawn()) return KNOWN_UNDECIDED;
    if (m.Count(FC_WHITE_KNIGHTS) && m.Count(FC_BLACK_PAWNS)) return KNOWN_UNDECIDED;
    if (m.Count(FC_BLACK_QUEENS)) return KNOWN_NO_MATE;
    return mateInOne();
  }
  if (total == 4) {
    if (white == 2) {
      if (m.WhiteHasHeavyOrPawn()) return KNOWN_UNDECIDED;
      if (!m.Count(FC_BLACK_PAWNS)) return IsEdgeSquare(m_BlackKing.Square()) ? mateInOne() : KNOWN_NO_MATE;
      if (m.Count(FC_WHITE_KNIGHTS)) return KNOWN_UNDECIDED;
      if (!m.Count(FC_BLACK_QUEENS) && !m.Count(FC_BLACK_ROOKS)) return KNOWN_UNDECIDED;
      return ShallowMateTest(*this);
    }
    if (m.WhiteHasTwoKnightsOnly() && m.Count(FC_BLACK_QUEENS)) return mateInOne();
    if (m.WhiteHasTwoKnightsOnly() && m.Count(FC_BLACK_ROOKS)) return ShallowMateTest(*this);
    return KNOWN_UNDECIDED;
  }
  if (m.WhiteHasTwoKnightsOnly() && !m.Count(FC_BLACK_PAWNS) && !m.Count(FC_BLACK_BISHOPS) &&
      !m.Count(FC_BLACK_KNIGHTS))
    return mateInOne();
  return KNOWN_UNDECIDED;
}

// White's mate threats: the white moves after which every black reply is
// mated, found at the shortest length that has any.
namespace {

constexpr int MOVE_BUFFER = 256;  // Black's replies

// White to move in every form a short mate test takes.
bool IsMatedAtLength(TChessboard& position, int length) {
  switch (length) {
    case 3: return position.HasWhiteMateInOne();
    case 5: {
      if (position.m_nMoves <= 1) return position.HasWhiteMateInOne();
      if (position.m_nMoves <= 3) return position.HasMateWithinThreePlies();
      TChessboard& shortened = position.CopyToNextPly();
      shortened.m_nMoves = 3;
      return shortened.HasMateWithinThreePlies();
    }
    case 7: return position.FindMateWithShortcutBelow5Plies();
    case 9: return position.FindMateWithShortcutBelow7Plies();
    default: return true;  // longer threats are not examined
  }
}

// Black to move after White's move: every legal reply leads to a mate within
// the length.
bool IsThreatOfLength(TChessboard& afterMove, int length) {
  if (length == 1) return afterMove.m_BlackKingChecker != CHECKER_NONE && !afterMove.HasBlackAnswerToCheck();
  TMove replies[MOVE_BUFFER];
  const int count = afterMove.GenerateLegalBlackMoves(replies);
  if (count == 0) return false;
  bool bPlayed = false;
  for (int i = 0; i < count; ++i) {
    TChessboard& afterReply = afterMove.CopyToNextPly();
    if (!afterReply.MakeBlackMove_Ctl(replies[i], false)) continue;
    bPlayed = true;
    if (!IsMatedAtLength(afterReply, length)) return false;
  }
  return bPlayed || afterMove.m_BlackKingChecker != CHECKER_NONE;
}

}  // namespace

int TChessboard::CollectThreats(uint16_t maxPlies, TThreatMap& threats) {
  if (m_nMoves == 0 || m_BlackKingChecker != CHECKER_NONE) return 0;
  int plies = maxPlies;
  while (plies > m_nMoves) plies -= 2;
  if (plies <= 0) return 0;
  return PlayBlackPassOnNextPly().CollectWhiteThreats(static_cast<uint16_t>(plies), threats);
}

int TChessboard::CollectWhiteThreats(uint16_t maxPlies, TThreatMap& threats) {
  if (m_pProblem)
    m_pProblem->m_tempRegister.Resize(TempRegisterCapacity(m_pProblem->GetStartChessboard()->m_nRootMoves), false);
  TMove moves[WHITE_MOVE_LIST_SIZE];
  const int count = ListWhiteMoves(*this, moves);
  const int longest = std::min<int>(maxPlies, m_nMoves);
  for (int length = 1; length <= longest; length += 2) {
    int found = 0;
    for (int i = 0; i < count; ++i) {
      TChessboard& afterMove = CopyToNextPly();
      TMove move = moves[i];
      if (!afterMove.MakeWhiteMove(move)) continue;
      const TMoveWithText threat = afterMove.GetLastMoveWithText();
      if (!IsThreatOfLength(afterMove, length)) continue;
      threats[static_cast<uint16_t>(length)].push_back(threat);
      ++found;
    }
    if (found) return found;
  }
  return 0;
}

int TChessboard::CollectThreatsAfterKeyMove(const TMove& keyMove, TThreatMap& threats) {
  if (m_nMoves <= 1) return 0;
  TChessboard& afterKey = CopyToNextPly();
  TMove move = keyMove;
  if (!afterKey.MakeWhiteMove(move) || afterKey.IsCheckmate(false)) return 0;
  return afterKey.CollectThreats(7, threats);
}

// A zugzwang target: the black pawns that may move without losing at once,
// those with a move after which White finds no mate within eleven plies
// (fewer when fewer are left).
namespace {

constexpr int PAWN_MOVE_BUFFER = 32;  // one pawn's moves

}  // namespace

TSquareSet& TChessboard::PrepareZugzwangTarget(TSquareSet& pawns) {
  m_SpecialHeuristics = 0;
  // The flights are counted with the king lifted, so that squares behind it
  // on a white line count as attacked.
  const int kingSquare = m_BlackKing.Square();
  SetSquare(kingSquare, EMPTY);
  const uint8_t flights = CountBlackKingFlightSquares();
  SetSquare(kingSquare, BLACK_KING);
  if (flights <= 1 && CountWhiteOfficers(*this) > 1) m_SpecialHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
  m_HeurParams = ComputeHeurParams();

  pawns.Clear();
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    TMove moves[PAWN_MOVE_BUFFER];
    const int count = GenerateBlackFigureMoves(square, moves);
    for (auto [afterMove, move, made] : PlayedBlackReplies(*this, count, moves)) {
      if (made == MM_MADE && afterMove.FindMateByIterativeDeepeningUpTo11Plies()) continue;
      pawns.AddUnique(static_cast<TSquare>(square));
      break;
    }
  }
  return pawns;
}

// Sanity checks of a position: derived members within their ranges, pawns
// where no pawn can stand.
namespace {

constexpr uint8_t MAX_FIGURE_COUNT = 64;
constexpr TSquare SEVERAL_SQUARES = 64;

bool IsCheckerInRange(uint8_t checker) { return checker <= CHECKER_DOUBLE || checker == CHECKER_NONE; }
bool IsKingOnBoard(const TKingSquare& king) {
  return static_cast<uint8_t>(king.m_File) < 8 && static_cast<uint8_t>(king.m_Rank) < 8;
}

}  // namespace

bool TChessboard::AreDerivedFieldsConsistent() const {
  for (int index = FC_WHITE_QUEENS; index <= FC_BLACK_KNIGHTS; ++index)
    if (m_aFigureCounts[index] > MAX_FIGURE_COUNT) return false;
  return IsKingOnBoard(m_WhiteKing) && IsKingOnBoard(m_BlackKing) && IsCheckerInRange(m_WhiteKingChecker) &&
         IsCheckerInRange(m_BlackKingChecker) && m_bFigureListsValid <= 1;
}

TSquare FindPawnOnPromotionRank(const TFigureCode* squares) {
  TSquare found = NO_SQUARE;
  const auto look = [&](int square, TFigureCode pawn) {
    if (squares[square] != pawn) return false;
    if (found != NO_SQUARE) return true;
    found = static_cast<TSquare>(square);
    return false;
  };
  for (int square = 0; square < 8; ++square)
    if (look(square, BLACK_PAWN)) return SEVERAL_SQUARES;
  for (int square = 56; square < 64; ++square)
    if (look(square, WHITE_PAWN)) return SEVERAL_SQUARES;
  return found;
}

// The special heuristics the root preparation chooses for a position, asked
// without a search (the window shows them before a run).
namespace {

// Below this many plies the root preparation chooses no heuristics.
constexpr uint16_t MIN_PLIES_FOR_HEURISTICS = 4;

void ReadyProblemForPreparation(TProblem& problem) {
  {
    std::lock_guard lock(problem.m_spinSolvingState);
    problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
  }
  problem.m_tempRegister.Resize(TempRegisterCapacity(problem.GetStartChessboard()->m_nRootMoves), false);
  problem.m_vKeyMovesFound.clear();
  problem.m_pCurrentChessboard = problem.m_pStartChessboard;
}

}  // namespace

std::pair<TSpecialHeuristics, uint8_t> TChessboard::GetPositionHeuristics(bool bClearRegisters) {
  if (m_BlackKingChecker != CHECKER_NONE) return {0, 0};
  TProblem& problem = *m_pProblem;
  ReadyProblemForPreparation(problem);
  TMove moves[WHITE_MOVE_LIST_SIZE];
  const uint8_t count = static_cast<uint8_t>(ListWhiteMoves(*this, moves));
  m_nPass = HEURISTICS_PASS;
  if (m_nMoves >= MIN_PLIES_FOR_HEURISTICS) {
    m_pSearchData->m_bRootPreparationOnly = 1;
    uint8_t keys = 0;
    PrepareRootMoveList(count, moves, keys);
    m_pSearchData->m_bRootPreparationOnly = 0;
  }
  if (bClearRegisters) {
    problem.m_tempRegister.Clear(TEMPREG_CLEAR_ALL);
    if (TGlobalRegisterContainer* container = g_pGlobalRegisterContainer) container->ReleaseRegisters(false);
  }
  return {m_SpecialHeuristics, problem.m_bSafeMode};
}

// The stipulation and the thread count of a problem, as the engine threads
// change and read them.
void TProblem::AddMovesToStipulation(int moves) {
  const int plies = std::clamp(int{m_nPlies} + 2 * moves, 1, MAX_STIPULATION_PLIES);
  m_nPlies = m_nPliesAsRead = static_cast<uint16_t>(plies);
  if (m_pStartChessboard) m_pStartChessboard->m_nRootMoves = m_pStartChessboard->m_nMoves = m_nPlies;
}

uint32_t TProblem::GetPreviousThreadCount() const {
  const TMultithreadedRootChessboard* root = GetMultithreadedRoot();
  return root ? root->m_nPreviousThreads : 0;
}

// White moves read from text, and the lists of Black's-defence analysis.
TMoveList ParseWhiteMoveList(std::string_view text, bool bRefuseDuplicates) {
  TMoveList moves;
  moves.m_bRefuseDuplicates = bRefuseDuplicates;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
    const std::string word = TrimBlanks(text.substr(start, end - start));
    if (!word.empty()) moves.Add(String2Move(word, true));
    start = end + 1;
  }
  return moves;
}

TDefenceList::const_iterator FindDefence(const TDefenceList& list, const TDefenceEntry& entry) {
  return std::find_if(list.begin(), list.end(), [&](const TDefenceEntry& listed) {
    return listed.m_Move.IsSameMove(entry.m_Move) && listed.m_nFlag == entry.m_nFlag;
  });
}

size_t CountUnflaggedDefences(const TDefenceList& list) {
  return size_t(std::count_if(list.begin(), list.end(), [](const TDefenceEntry& e) { return e.m_nFlag == 0; }));
}

size_t CountDepthsBeyondShortcuts(const TSearchedDepths& depths) {
  return size_t(std::count_if(depths.begin(), depths.end(),
                              [](uint16_t plies) { return plies != 1 && plies != 3 && plies != 5 && plies != 7; }));
}
