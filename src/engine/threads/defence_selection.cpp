// Black's defence chosen without, or before, a full search: the registers,
// the precalculated endgame data, shallow mate tests and, for short
// positions, a solve of every reply. Each procedure plays Black's moves on
// copies of the position in its next ply slot.

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "engine/threads/position_tests.h"
#include "problems/problem.h"
#include "problems/solving/best_defence.h"
#include "registers/global/global_register.h"
#include "registers/move_list.h"
#include "search/root/solve_position.h"

namespace {

// Stands in for the mate length once a reply escapes. It is larger than the lengths compared with
// it, so a long mate found later does not displace the escape.
constexpr uint16_t ESCAPES = 0x7FFF;
// Means that no move is chosen; the index of a real move must therefore stay below 255.
constexpr uint8_t NO_INDEX = 255;
constexpr int BLACK_MOVE_LIST_SIZE = 256;

// Black's moves in generation order: pseudo-legal (the move makers refuse
// the illegal ones) or filtered.
int ListBlackMoves(TChessboard& position, TMove* moves, bool bLegalOnly) {
  return bLegalOnly ? position.GenerateLegalBlackMoves(moves) : position.GenerateBlackMovesOrEvasions(moves);
}

// The move on a copy in the next ply slot: MM_NOTMADE, MM_MADE or
// MM_DEFENDS (White can no longer mate after it).
uint8_t PlayBlack(const TChessboard& position, const TMove& move, TChessboard*& after) {
  // The copy lives in the one ply slot after the position, so each further call for the same
  // position overwrites the last result. Callers must finish with one reply, or play it again,
  // before using it after another.
  after = &position.CopyToNextPly();
  TMove played = move;
  return after->MakeBlackMove(played, false);
}

// White to move: a mate within three plies.
bool HasMateWithinThree(TChessboard& position) {
  if (position.m_nMoves == 1) return position.HasWhiteMateInOne();
  if (position.m_nMoves <= 3) return position.HasMateWithinThreePlies();
  // With more than three plies left, the test runs on a copy cut down to 3. The copy gets the
  // position's own parent, so that it takes the position's place in the line and does not count as
  // its successor.
  TChessboard& capped = position.CopyToNextPly();
  capped.m_pParent = position.m_pParent;
  capped.m_nMoves = 3;
  return capped.HasMateWithinThreePlies();
}

// What the temporary register knows of the white-to-move position within
// plies: REGISTER_MATE, REGISTER_NO_MATE, or REGISTER_UNKNOWN (also for a
// position its squares do not identify).
uint8_t RegisterVerdict(const TChessboard& position, uint16_t plies) {
  if (!position.m_pProblem || !position.IsDeterminedBySquares()) return REGISTER_UNKNOWN;
  // The marker is set in a copy of the squares, as the board itself must not change for a lookup.
  std::array<TFigureCode, 64> squares;
  std::copy(std::begin(position.m_Board), std::end(position.m_Board), squares.begin());
  const TSquare marker = FindBlackPassMarkerSquare(squares.data(), position.m_OneColorPlayMode);
  if (marker != NO_SQUARE) squares[marker] = BLACK_BISHOP;
  const uint8_t verdict =
      position.m_pProblem->m_tempRegister.Lookup(plies, squares.data(), position.m_SpecialHeuristics, position.m_HeurParams);
  // Other values the register may return are folded into "unknown", so callers have three cases to
  // handle.
  return verdict == REGISTER_MATE || verdict == REGISTER_NO_MATE ? verdict : REGISTER_UNKNOWN;
}

// The iterative-deepening probe that proves a mate within plies (0 or more
// than 18: none).
bool HasMateByDeepening(TChessboard& position, uint16_t plies) {
  // Rounds up to whole White moves: 5 and 6 plies both give case 3, the probe up to 5 plies; 18
  // gives case 9, and 19 falls through to none.
  switch ((plies + 1) / 2) {
    case 1: return position.HasWhiteMateInOne();
    case 2: return position.FindMateByIterativeDeepeningUpTo3Plies();
    case 3: return position.FindMateByIterativeDeepeningUpTo5Plies();
    case 4: return position.FindMateByIterativeDeepeningUpTo7Plies();
    case 5: return position.FindMateByIterativeDeepeningUpTo9Plies();
    case 6: return position.FindMateByIterativeDeepeningUpTo11Plies();
    case 7: return position.FindMateByIterativeDeepeningUpTo13Plies();
    case 8: return position.FindMateByIterativeDeepeningUpTo15Plies();
    case 9: return position.FindMateByIterativeDeepeningUpTo17Plies();
    default: return false;
  }
}

// The mate length after a black move by the registers and the shallow
// tests, UNDECIDED_LENGTH when they cannot tell; 0 no mate.
constexpr uint16_t UNDECIDED_LENGTH = 0xFFFF;

// Goes from the cheapest proof to the weakest. A register "no mate" ends it at once; then come
// mates in 1, 3 and 5. If only the register knows of a mate, the plies left are returned, which is
// an upper bound and not the exact length.
uint16_t ShallowMateLength(TChessboard& after) {
  const uint8_t verdict = RegisterVerdict(after, after.m_nMoves);
  if (verdict == REGISTER_NO_MATE) return 0;
  if (after.HasWhiteMateInOne()) return 1;
  if (HasMateWithinThree(after)) return 3;
  if (after.m_nMoves >= 5 && after.FindMateWithShortcutBelow5Plies()) return 5;
  return verdict == REGISTER_MATE ? after.m_nMoves : UNDECIDED_LENGTH;
}

bool IsStopped(const TProblem* problem) {
  return problem && problem->GetSolvingState().m_nState == SOLVING_STOP;
}

}  // namespace

// Judges every legal reply by registers and shallow tests. One reply that escapes refutes the
// mate, and all escapes found in that pass are returned. If all lose, the replies with the longest
// mate are returned. A single reply that cannot be judged makes the whole answer unknown.
uint8_t TChessboard::PreAnalyseDefences(std::vector<TMoveWithText>& moves, bool bThorough) {
  moves.clear();
  if (m_nMoves <= 2) return REGISTER_UNKNOWN;
  TMove list[BLACK_MOVE_LIST_SIZE];
  const int count = ListBlackMoves(*this, list, false);
  std::map<uint16_t, std::vector<int>> byLength;
  bool bRefuted = false;
  // The first pass only checks that each reply can be judged and looks for escapes; the extra
  // register lookups that shorten the lengths wait for the second, which runs if all replies lose.
  for (int pass = 1; pass <= 2 && !bRefuted; ++pass) {
    for (int i = 0; i < count; ++i) {
      TChessboard* after;
      const uint8_t made = PlayBlack(*this, list[i], after);
      if (made == MM_NOTMADE) continue;
      if (made == MM_DEFENDS || !after->IsDeterminedBySquares()) return REGISTER_UNKNOWN;
      // In the second pass the bound is lowered while the register proves a mate two plies
      // shorter: from 9, with a mate known in 7 but not in 5, it ends at 7.
      uint16_t length = ShallowMateLength(*after);
      if (length == UNDECIDED_LENGTH) return REGISTER_UNKNOWN;
      while (pass == 2 && length > 3 && RegisterVerdict(*after, length - 2) == REGISTER_MATE) length -= 2;
      if (length == 0) {
        bRefuted = true;
        moves.push_back(after->GetLastMoveWithText());
      } else if (pass == 2) {
        byLength[length].push_back(i);
      }
    }
  }
  if (bRefuted) return REGISTER_NO_MATE;
  // The lengths are partly upper bounds, so the longest group has to prove itself: a reply that is
  // mated within the second-longest length after all is struck out below.
  if (byLength.size() >= 2) {
    const uint16_t longest = byLength.rbegin()->first;
    uint16_t second = std::next(byLength.rbegin())->first;
    const bool bManyMen = CountMen(*this) > 12;
    // Probing this deep is limited. Beyond 13 plies, or at 13 with more than 12 men, the thorough
    // analysis gives up, and so does the quick one if the lengths differ by 2. Otherwise the probe
    // is shortened: lengths 19 and 15 with 10 men are probed to 13, with 14 men to 11.
    if (second > 13 || (second == 13 && bManyMen)) {
      if (bThorough || longest == second + 2) return REGISTER_UNKNOWN;
      second = bManyMen ? 11 : 13;
    }
    std::vector<int>& resisting = byLength.rbegin()->second;
    std::erase_if(resisting, [&](int i) {
      TChessboard* after;
      if (PlayBlack(*this, list[i], after) == MM_NOTMADE) return false;
      // The probe runs exactly and without heuristics, so that a mate it reports does not depend
      // on defences left out.
      after->m_SpecialHeuristics = 0;
      after->m_HeurParams = 0;
      after->m_nPass = EXACT_PASS;
      return HasMateByDeepening(*after, second);
    });
    // No reply of the group resisted, so the ranking by length is refuted and the search has to
    // decide.
    if (resisting.empty()) return REGISTER_UNKNOWN;
  }
  if (!byLength.empty())
    for (int i : byLength.rbegin()->second) {
      TChessboard* after;
      if (PlayBlack(*this, list[i], after) != MM_NOTMADE) moves.push_back(after->GetLastMoveWithText());
    }
  // Without a legal reply the list is empty, and the answer is "unknown" and not "mate".
  return moves.empty() ? REGISTER_UNKNOWN : REGISTER_MATE;
}

uint16_t TChessboard::FindDefenceByGlobalRegister(std::vector<TMoveWithText>& moves, bool bThorough) {
  // With more than seven men the registers are asked only if search data exists and its queen
  // target setting is not -1.
  if (CountMen(*this) > 7 && (!m_pSearchData || m_pSearchData->m_chSingleQueenChooseTargets == -1))
    return REGISTER_LENGTH_UNKNOWN;
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  return FindDefenceByRegisterAnswers(*this, moves, bThorough, [container](const TChessboard& after) -> uint16_t {
    TGlobalRegister* reg = container ? container->GetRegisterOfPositionForSearch(after) : nullptr;
    // A missing register, or castling or en passant rights, which the register answer would not
    // cover, leave this reply unanswered; the ranking then knows that its picture is incomplete.
    if (!reg || !after.HasNoCastlingOrEnPassantRights()) return NO_REGISTER_ANSWER;
    const uint16_t length = static_cast<uint16_t>(reg->IsMateByIndex(after));
    TGlobalRegister::TouchLastUse(container, reg, false);
    return length;
  });
}

// Ranks the replies by the mate length the callback gives, 0 meaning no mate. The result is 0 if a
// reply escapes, otherwise the longest length, and the best move comes first in the list. In the
// thorough mode it is followed by the other replies that outlast the plies left.
uint16_t FindDefenceByRegisterAnswers(TChessboard& position, std::vector<TMoveWithText>& moves, bool bThorough,
                                      const std::function<uint16_t(const TChessboard& after)>& mateLengthAfter) {
  TMove list[BLACK_MOVE_LIST_SIZE];
  const int count = ListBlackMoves(position, list, true);
  if (count == 0) return REGISTER_LENGTH_UNKNOWN;
  int32_t best = -1;
  int bestIndex = NO_INDEX;
  bool bAllKnown = true;
  std::map<int, bool> kept;  // move index -> outlasts the plies left
  // Each escape replaces the one before as best move, so the last one found is shown, whereas
  // among equal mate lengths the first stays. In the thorough mode replies kept earlier remain in
  // the list.
  const auto escape = [&](int i) {
    if (!bThorough && best != ESCAPES) kept.clear();
    best = ESCAPES;
    kept[i] = true;
    bestIndex = i;
  };
  for (int i = 0; i < count; ++i) {
    TChessboard* after;
    const uint8_t made = PlayBlack(position, list[i], after);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) {
      escape(i);
      continue;
    }
    const uint16_t answer = mateLengthAfter(*after);
    const int32_t length = answer;
    if (answer == NO_REGISTER_ANSWER || answer == REGISTER_LENGTH_UNKNOWN) {
      bAllKnown = false;
    } else if (length == 0) {
      escape(i);
    } else if (length == best) {
      // With 12 plies left, a reply mated in 13 outlasts them and is kept as a defence; one mated
      // in 11 is not.
      kept[i] = position.m_nMoves < length;
    } else if (length > best) {
      if (!bThorough) kept.clear();
      best = length;
      kept[i] = position.m_nMoves < length;
      bestIndex = i;
    } else if (bThorough && position.m_nMoves < length) {
      kept[i] = true;
    }
  }
  // An unanswered reply might last longer than the best one, so the ranking is valid only if all
  // are known. An escape needs no such proof, as nothing can be better.
  if ((best != ESCAPES && !bAllKnown) || bestIndex == NO_INDEX) return REGISTER_LENGTH_UNKNOWN;
  TChessboard* after;
  // Played again because the ply slot holds whichever reply was tried last.
  PlayBlack(position, list[bestIndex], after);
  moves.push_back(after->GetLastMoveWithText());
  if (bThorough)
    for (const auto& [i, bOutlasts] : kept)
      if (i != bestIndex && bOutlasts && PlayBlack(position, list[i], after) != MM_NOTMADE)
        moves.push_back(after->GetLastMoveWithText());
  return best == ESCAPES ? 0 : static_cast<uint16_t>(best);
}

// Counts the replies after which no quick mate is found and gives up at the second. The first
// survivor is written to reply before that is known, so the caller may use it only when the result
// is true.
bool TChessboard::FindOnlyReplyPreventingShortMate(TMove& reply) {
  TMove list[BLACK_MOVE_LIST_SIZE];
  const int count = ListBlackMoves(*this, list, false);
  int survivors = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* after;
    const uint8_t made = PlayBlack(*this, list[i], after);
    if (made == MM_NOTMADE) continue;
    if (made != MM_DEFENDS) {
      // Beyond mate in one, only mates shorter than the plies left count as quick: with 7 plies
      // left, mates within 3 and 5 are tested, but not within 7.
      const uint16_t plies = after->m_nMoves;
      if (after->HasWhiteMateInOne()) continue;
      if (plies > 3 && HasMateWithinThree(*after)) continue;
      if ((plies > 5 && after->FindMateWithShortcutBelow5Plies()) ||
          (plies > 7 && after->FindMateWithShortcutBelow7Plies()))
        continue;
    }
    if (++survivors == 2) return false;
    reply = list[i];
  }
  return survivors == 1;
}

bool TChessboard::IsMateInRegisterAfterBlackMove(const TMove& move) {
  TChessboard* after;
  // Only an ordinary legal move is looked up; an illegal one, or one after which White can no
  // longer mate, gives false.
  return PlayBlack(*this, move, after) == MM_MADE && after->IsMateInTemporaryRegister();
}

// Strikes out replies that are mated soonest, stage by stage, until one remains or the tests run
// out. The last candidate is never struck out, so a position with a legal move always yields one,
// even if every reply loses.
TMove TChessboard::SelectDefenceByShortMates(bool bWarn) {
  TMove list[BLACK_MOVE_LIST_SIZE];
  const int count = ListBlackMoves(*this, list, true);
  if (count == 0) return TMove{};
  if (count == 1) return list[0];
  std::vector<int> candidates(count);
  for (int i = 0; i < count; ++i) candidates[i] = i;
  // With 8 plies left the stages are 1, 3, 5 and 7. Above 14 they end at 13, which leaves longer
  // mates to the register.
  const int deepest = m_nMoves >= 1 && m_nMoves <= 14 ? m_nMoves - 1 : 13;
  const auto removeMated = [&](auto&& isMated) -> std::optional<TMove> {
    for (auto it = candidates.begin(); it != candidates.end() && candidates.size() > 1;) {
      TChessboard* after;
      const uint8_t made = PlayBlack(*this, list[*it], after);
      // White cannot mate at all after this move, so it is returned at once without comparing the
      // rest.
      if (made == MM_DEFENDS) return list[*it];
      if (made == MM_NOTMADE || isMated(*after))
        it = candidates.erase(it);
      else
        ++it;
    }
    return std::nullopt;
  };
  for (int stage = 1; stage <= deepest && candidates.size() > 1; stage += 2) {
    std::optional<TMove> refused = removeMated([stage](TChessboard& after) {
      if (stage == 1) return after.HasWhiteMateInOne();
      if (stage == 3) return HasMateWithinThree(after);
      // Cutting the plies limits the search to this stage; the change affects only the copy in the
      // ply slot.
      after.m_nMoves = static_cast<uint16_t>(stage);
      return after.FindMate<NODE_KIND_SOLVING, 0, 1>(false) == RESULT_MATE;
    });
    if (refused) return *refused;
  }
  bool bRegisterData = false;
  if (candidates.size() > 1) {
    std::optional<TMove> refused = removeMated([&](TChessboard& after) {
      if (after.m_nRootMoves <= 9 || after.m_nMoves < 3) return false;
      const uint8_t verdict = RegisterVerdict(after, after.m_nMoves);
      if (verdict == REGISTER_UNKNOWN) return false;
      bRegisterData = true;
      return verdict == REGISTER_MATE;
    });
    if (refused) return *refused;
  }
  // Up to 14 plies the stages reach every possible mate length, so the warning is needed only
  // above that, when the register had no verdict to add either.
  if (!bRegisterData && m_nMoves > 14 && bWarn)
    CurrentHost().MessageBox(
        SelectLangText("Ostrzeżenie", "Warning", "Увага"),
        SelectLangText("Brak danych w rejestrze tymczasowym.\n\nObrona czarnych, która zostanie wskazana, może być "
                       "niepoprawna.",
                       "No data in temporary register.\n\nDefence by black that will be presented may be incorrect.",
                       "Немає даних у тимчасовому реєстрі.\n\nЗахист чорними, який буде представлений, може бути "
                       "неправильним."),
        TMessageButtons::Ok, TMessageAnswer::Ok);
  return list[candidates.front()];
}

namespace {

// Solves the white-to-move position for plies on itself, as the selections
// do; the position and its search state are as before afterwards. The
// result of the solving driver and the keys.
int8_t SolveAside(TChessboard& position, uint16_t plies, TMoveList& keys) {
  // A plain copy, put back last: the position keeps its search data, whose
  // state is saved apart.
  const TChessboardRestorer restorer(&position);
  const TSearchState state = position.m_pSearchData->CopyConstructState();
  keys.m_bRefuseDuplicates = true;
  try {
    // The search state is put back whether the solve returns or throws, for a stop may end it
    // midway and the caller goes on using the same search data.
    const int8_t result = position.SolveProblemPosition<0>(plies, &keys, TChessboard::TSolvePositionOptions{});
    position.m_pSearchData->AssignState(state);
    return result;
  } catch (...) {
    position.m_pSearchData->AssignState(state);
    throw;
  }
}

// The problem's run mode with every key found, and no progress callback,
// for the length of a selection.
class TAllKeysRun {
 public:
  explicit TAllKeysRun(TProblem* problem) : m_pProblem(problem) {
    if (!problem) return;
    m_nMode = problem->m_nRequestedSolveMode;
    m_Progress = std::move(problem->m_pfnProgress);
    // Cleared explicitly, since a moved-from callback need not be empty; without it the keys of
    // these side solves would be reported as moves found by the run.
    problem->m_pfnProgress = nullptr;
    problem->m_nRequestedSolveMode = SOLVE_ALL_SOLUTIONS;
  }
  ~TAllKeysRun() {
    if (!m_pProblem) return;
    m_pProblem->m_nRequestedSolveMode = m_nMode;
    m_pProblem->m_pfnProgress = std::move(m_Progress);
  }
  TAllKeysRun(const TAllKeysRun&) = delete;
  TAllKeysRun& operator=(const TAllKeysRun&) = delete;

 private:
  TProblem* m_pProblem;
  uint8_t m_nMode = 0;
  TProgressCallback m_Progress;
};

}  // namespace

// Among losing replies, prefers those that leave White the fewest keys, that is, the fewest first
// moves that mate within mateDepth. Candidates with equal counts are all returned. An empty move
// means that no comparison came about, because of a stop or because a reply turned out not to
// lose.
TMove TChessboard::FindBestLookingDefence(uint16_t mateDepth, const TMove* reference,
                                          std::vector<TDefenceCandidate>* candidates) {
  TProblem* problem = m_pProblem;
  const uint8_t savedDefenceRun = problem ? problem->m_bAuxiliaryAnalysis : 0;
  if (problem) problem->m_bAuxiliaryAnalysis = 1;
  // Puts the flag back on every way out, including the exception thrown on a stop.
  struct TRestore {
    TProblem* problem;
    uint8_t value;
    ~TRestore() {
      if (problem) problem->m_bAuxiliaryAnalysis = value;
    }
  } restore{problem, savedDefenceRun};

  TMove list[BLACK_MOVE_LIST_SIZE];
  const int count = ListBlackMoves(*this, list, false);
  if (candidates) candidates->clear();
  std::vector<TDefenceCandidate> working;
  int fewestKeys = 255;
  int bestIndex = NO_INDEX;
  bool bAnyFollowsThreat = false;
  // A further sweep runs only if the last chose nothing, and admits replies mated sooner: the
  // three-ply filter ends after sweep 3, the five-ply one after sweep 5. Depth 9 gives sweeps 1,
  // 3, 5 and 7; depth 1 gives a single one.
  for (uint16_t sweep = 1; (sweep < mateDepth || (mateDepth == 1 && sweep == 1)) && !IsStopped(problem);
       sweep += 2) {
    for (int j = 0; j < count; ++j) {
      if (IsStopped(problem)) throw std::runtime_error("Thread stopped");
      TChessboard* after;
      const uint8_t made = PlayBlack(*this, list[j], after);
      if (made == MM_NOTMADE) continue;
      if (made == MM_DEFENDS) {
        bestIndex = NO_INDEX;
        break;
      }
      if (after->m_nMoves > 1 && after->HasWhiteMateInOne()) continue;
      if (sweep == 1 && mateDepth > 1 && after->HasWhiteMateInOne()) continue;
      if (sweep <= 3 && mateDepth > 3 && HasMateWithinThree(*after)) continue;
      if (sweep <= 5 && mateDepth > 5 && after->FindMateWithShortcutBelow5Plies()) continue;
      TMoveList keys;
      // No key within the depth contradicts the assumption that every reply loses in time, so this
      // sweep is abandoned.
      if (SolveAside(*after, mateDepth, keys) <= DRIVER_DONE || keys.empty()) {
        bestIndex = NO_INDEX;
        break;
      }
      int keyCount = static_cast<int>(keys.size());
      // Must be worked out before the count is changed below, as it asks for exactly one key.
      const bool bFollowsThreat = keyCount == 1 && reference && keys[0].IsSameMove(*reference);
      bAnyFollowsThreat |= bFollowsThreat;
      // A single key followed by a unique main line counts as 0 and so ranks ahead of an ordinary
      // single key: of replies with 2, 1 and 1 keys, the one with the unique line wins.
      if (after->m_nMoves > 4 && keyCount == 1 && after->IsUniqueMainLineAfterWhiteMove(keys[0])) keyCount = 0;
      if (keyCount < fewestKeys) {
        fewestKeys = keyCount;
        bestIndex = j;
        working.clear();
      }
      if (keyCount == fewestKeys) working.push_back({after->GetLastMoveWithText(), uint8_t{bFollowsThreat}});
    }
    if (bestIndex != NO_INDEX) break;
  }
  if (bestIndex == NO_INDEX) {
    if (candidates) *candidates = working;
    return TMove{};
  }
  // The flag may stem from a reply dropped since, so the remaining ones are checked as well. The
  // stable sort puts replies that allow the threat last and keeps the generation order otherwise;
  // the caller's split index relies on this.
  if (bAnyFollowsThreat && std::any_of(working.begin(), working.end(), [](auto& c) { return c.m_bFollowsThreat; })) {
    std::stable_sort(working.begin(), working.end(),
                     [](const TDefenceCandidate& a, const TDefenceCandidate& b) { return a.m_bFollowsThreat < b.m_bFollowsThreat; });
    if (candidates) *candidates = working;
    return working.front().m_Move.m_Move;
  }
  if (candidates) *candidates = working;
  return list[bestIndex];
}

// Calls HasBlackReplyWithUniqueMainLine(), which calls back here for the next key. Each round uses
// up two plies, so the recursion ends at the latest with one ply left. A move that cannot be made
// gives false.
bool TChessboard::IsUniqueMainLineAfterWhiteMove(const TMove& move) {
  TAllKeysRun allKeys(m_pProblem);
  TChessboard& after = CopyToNextPly();
  TMove played = move;
  return after.MakeWhiteMove(played) && after.HasBlackReplyWithUniqueMainLine();
}

// One reply is enough: it must leave White exactly one key, and that key must again lead to a
// unique line, unless it is the last ply. No legal reply, or one that escapes the mate, gives
// false.
bool TChessboard::HasBlackReplyWithUniqueMainLine() {
  const TSearchState state = m_pSearchData->CopyConstructState();
  struct TRestore {
    TSearchData* data;
    const TSearchState& state;
    ~TRestore() { data->AssignState(state); }
  } restore{m_pSearchData, state};
  TMove list[BLACK_MOVE_LIST_SIZE];
  const int count = ListBlackMoves(*this, list, false);
  for (int i = 0; i < count; ++i) {
    TChessboard* after;
    const uint8_t made = PlayBlack(*this, list[i], after);
    if (made == MM_NOTMADE) continue;
    if (made == MM_DEFENDS) return false;
    if (m_pProblem) {
      const TSolvingState solving = m_pProblem->GetSolvingState();
      // A stop concerns this search only if it is addressed to all workers or to this one; the
      // line then counts as not unique.
      if (solving.m_nState == SOLVING_STOP &&
          (solving.m_shOwner == SOLVING_OWNER_ALL || solving.m_shOwner == m_pSearchData->m_shWorkerId))
        return false;
    }
    TMoveList keys;
    if (SolveAside(*after, after->m_nMoves, keys) != DRIVER_DONE && keys.size() == 1 &&
        (after->m_nMoves == 1 || after->IsUniqueMainLineAfterWhiteMove(keys[0])))
      return true;
  }
  return false;
}

// Plays out one White move and every reply by hand and leaves the rest to the seven-ply test: 1 +
// 1 + 7 = 9 plies. The first reply that is not mated discards the White move.
bool TChessboard::HasWhiteMateBelow9Plies() {
  TMove whiteMoves[BLACK_MOVE_LIST_SIZE];
  const int whiteCount = GenerateWhiteMovesOrEvasions(whiteMoves);
  for (int w = 0; w < whiteCount; ++w) {
    TChessboard& afterWhite = CopyToNextPly();
    TMove played = whiteMoves[w];
    if (!afterWhite.MakeWhiteMove(played)) continue;
    TMove replies[BLACK_MOVE_LIST_SIZE];
    const int replyCount = afterWhite.GenerateBlackMovesOrEvasions(replies);
    bool bAnyLegal = false;
    bool bAllMated = true;
    for (int r = 0; r < replyCount && bAllMated; ++r) {
      TChessboard* afterReply;
      const uint8_t made = PlayBlack(afterWhite, replies[r], afterReply);
      if (made == MM_NOTMADE) continue;
      bAnyLegal = true;
      if (made == MM_DEFENDS || !afterReply->FindMateWithShortcutBelow7Plies()) bAllMated = false;
    }
    // If Black has no legal reply, only a check makes it mate; without one it is stalemate, which
    // must not count as success.
    if (bAllMated && (bAnyLegal || afterWhite.m_BlackKingChecker != CHECKER_NONE)) return true;
  }
  return false;
}

// Swaps a queen promotion to the front if the first candidate is an under-promotion between the
// same squares. The list must not be empty, and the result refers to its first element.
const TChessboard::TDefenceCandidate& PreferQueenPromotion(std::vector<TChessboard::TDefenceCandidate>& candidates) {
  TChessboard::TDefenceCandidate& first = candidates.front();
  const TMove& move = first.m_Move.m_Move;
  if (candidates.size() < 2 || move.PromotedKind() == 0 || move.PromotedKind() == QUEEN) return first;
  for (size_t i = 1; i < candidates.size(); ++i) {
    const TMove& other = candidates[i].m_Move.m_Move;
    // A first candidate that does not follow the threat is not displaced by one that does; the
    // reverse is allowed.
    if (other.m_From == move.m_From && other.m_To == move.m_To && other.PromotedKind() == QUEEN &&
        (first.m_bFollowsThreat || candidates[i].m_bFollowsThreat == first.m_bFollowsThreat)) {
      std::swap(candidates.front(), candidates[i]);
      break;
    }
  }
  return candidates.front();
}

// Moves the candidate with the greatest recorded effort to the front, passing over those that
// follow the threat or have no record. If none qualifies, the order stays. The list must not be
// empty.
const TChessboard::TDefenceCandidate& PreferMostSearchedDefence(std::vector<TChessboard::TDefenceCandidate>& candidates,
                                                                const std::map<uint32_t, int64_t>& effort) {
  size_t best = candidates.size();
  int64_t bestEffort = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i].m_bFollowsThreat) continue;
    const auto found = effort.find(DefenceKey(candidates[i].m_Move.m_Move));
    if (found == effort.end()) continue;
    // The first test lets a recorded effort of 0 qualify; the strict comparison keeps the earlier
    // of equals, so 50, 80, 80 picks the second.
    if (best == candidates.size() || found->second > bestEffort) {
      best = i;
      bestEffort = found->second;
    }
  }
  if (best != candidates.size() && best != 0) std::swap(candidates.front(), candidates[best]);
  return candidates.front();
}
