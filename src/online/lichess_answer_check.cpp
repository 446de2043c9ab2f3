#include "online/lichess_answer_check.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"

namespace {

// Plies left of the checked position: room for the child slot of a move.
constexpr uint16_t CHECK_PLIES = 4;

// How the game stands for the side to move on the board.
enum class TBoardEnd : uint8_t { Play, Mate, Stalemate };

struct TLegalMove {
  TMove m_Move;
  TBoardEnd m_After;  // for the side to move after it
  bool m_bListed = false;
};

bool IsWhiteToMove(const TChessboard& position) { return position.m_nMoves & 1; }

uint8_t GenerateLegalMoves(TChessboard& position, TMove* moves) {
  if (IsWhiteToMove(position))
    return position.FilterLegalWhiteMoves(moves, position.GenerateWhiteMovesOrEvasions(moves));
  return position.FilterLegalBlackMoves(moves, position.GenerateBlackMovesOrEvasions(moves));
}

TBoardEnd BoardEndOf(TChessboard& position) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  if (GenerateLegalMoves(position, moves) != 0) return TBoardEnd::Play;
  const uint8_t checker = IsWhiteToMove(position) ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  return checker != CHECKER_NONE ? TBoardEnd::Mate : TBoardEnd::Stalemate;
}

// The move makers without the search's rules: every legal move is made.
TBoardEnd BoardEndAfter(TChessboard& position, TMove move) {
  TChessboard& child = position.CopyToNextPly();
  const bool bMade = IsWhiteToMove(position) ? child.MakeWhiteMoveForText(move) == MM_MADE
                                             : child.MakeBlackMoveForVariant(move, false);
  return bMade ? BoardEndOf(child) : TBoardEnd::Play;
}

std::vector<TLegalMove> ListLegalMoves(TChessboard& position) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateLegalMoves(position, moves);
  std::vector<TLegalMove> legal;
  for (uint8_t i = 0; i < count; ++i) legal.push_back({moves[i], BoardEndAfter(position, moves[i])});
  return legal;
}

// Where the game stands after each entry of the answer, when the entries are
// the legal moves, each once. An entry's promotion byte holds the promoted
// kind and nothing else.
std::optional<std::vector<TBoardEnd>> MatchLegalMoves(std::vector<TLegalMove>& legal, const TLichessAnswer& answer) {
  if (answer.m_Moves.size() != legal.size()) return std::nullopt;
  std::vector<TBoardEnd> after;
  for (const TLichessMoveEntry& entry : answer.m_Moves) {
    const auto move = std::find_if(legal.begin(), legal.end(), [&](const TLegalMove& candidate) {
      return candidate.m_Move.m_From == entry.m_From && candidate.m_Move.m_To == entry.m_To &&
             candidate.m_Move.PromotedKind() == entry.m_Promotion;
    });
    if (move == legal.end() || move->m_bListed) return std::nullopt;
    move->m_bListed = true;
    after.push_back(move->m_After);
  }
  return after;
}

bool HasDtm(int16_t dtm) { return dtm != LICHESS_NO_DTM; }

// A reported mate is a loss at distance 0; a stalemate is a draw.
bool AgreesWithBoard(int8_t result, int16_t dtm, TBoardEnd end) {
  switch (end) {
    case TBoardEnd::Mate: return (result == LICHESS_LOSS || result == LICHESS_UNKNOWN) && (!HasDtm(dtm) || dtm == 0);
    case TBoardEnd::Stalemate: return result == LICHESS_DRAW || result == LICHESS_UNKNOWN;
    case TBoardEnd::Play: return !(result == LICHESS_LOSS && dtm == 0);
  }
  return false;
}

bool AgreesWithBoard(const TLichessAnswer& answer, TBoardEnd end, const std::vector<TBoardEnd>& after) {
  if (!AgreesWithBoard(answer.m_nResult, answer.m_shDtm, end)) return false;
  for (size_t i = 0; i < answer.m_Moves.size(); ++i)
    if (!AgreesWithBoard(answer.m_Moves[i].m_nResult, answer.m_Moves[i].m_shDtm, after[i])) return false;
  return true;
}

// A win is at a positive distance, a loss at one of at most 0.
bool HasDistanceOfItsResult(int8_t result, int16_t dtm) {
  if (!HasDtm(dtm)) return true;
  if (result == LICHESS_WIN) return dtm > 0;
  if (result == LICHESS_LOSS) return dtm <= 0;
  return true;
}

// The distances of the moves with the given result, as plies to the mate,
// and whether every move has that result and a distance.
struct TMoveDistances {
  std::vector<int> m_Plies;
  bool m_bAllKnown = true;
};

TMoveDistances DistancesOfMovesTo(const TLichessAnswer& answer, int8_t result) {
  TMoveDistances distances;
  for (const TLichessMoveEntry& move : answer.m_Moves) {
    if (move.m_nResult == result && HasDtm(move.m_shDtm))
      distances.m_Plies.push_back(std::abs(int{move.m_shDtm}));
    else if (move.m_nResult == result || move.m_nResult == LICHESS_UNKNOWN)
      distances.m_bAllKnown = false;
  }
  return distances;
}

bool AnyMoveTo(const TLichessAnswer& answer, int8_t result) {
  return std::any_of(answer.m_Moves.begin(), answer.m_Moves.end(),
                     [result](const TLichessMoveEntry& move) { return move.m_nResult == result; });
}

// A won position: some move leaves the opponent lost (unless a result is
// unknown), none lost quicker than one ply less than the position's distance,
// and one exactly so when every such move has its distance.
bool AgreesAsWin(const TLichessAnswer& answer) {
  if (!AnyMoveTo(answer, LICHESS_LOSS) && !AnyMoveTo(answer, LICHESS_UNKNOWN)) return false;
  if (!HasDtm(answer.m_shDtm)) return true;
  const TMoveDistances lost = DistancesOfMovesTo(answer, LICHESS_LOSS);
  if (lost.m_Plies.empty()) return true;
  const int quickest = *std::min_element(lost.m_Plies.begin(), lost.m_Plies.end());
  const int expected = answer.m_shDtm - 1;
  return quickest >= expected && (quickest == expected || !lost.m_bAllKnown);
}

// A lost position: every move leaves the opponent won, none later than one
// ply less than the position's distance, and the longest exactly so when
// every move has its distance.
bool AgreesAsLoss(const TLichessAnswer& answer) {
  if (AnyMoveTo(answer, LICHESS_LOSS) || AnyMoveTo(answer, LICHESS_DRAW)) return false;
  if (!HasDtm(answer.m_shDtm) || answer.m_Moves.empty()) return true;
  const TMoveDistances won = DistancesOfMovesTo(answer, LICHESS_WIN);
  if (won.m_Plies.empty()) return true;
  const int longest = *std::max_element(won.m_Plies.begin(), won.m_Plies.end());
  const int expected = -answer.m_shDtm - 1;
  return longest <= expected && (longest == expected || !won.m_bAllKnown);
}

// A drawn position: no move leaves the opponent lost, and some move keeps
// the draw (or is unknown) unless there is none.
bool AgreesAsDraw(const TLichessAnswer& answer) {
  if (AnyMoveTo(answer, LICHESS_LOSS)) return false;
  return answer.m_Moves.empty() || AnyMoveTo(answer, LICHESS_DRAW) || AnyMoveTo(answer, LICHESS_UNKNOWN);
}

bool VerdictsAgree(const TLichessAnswer& answer) {
  if (!HasDistanceOfItsResult(answer.m_nResult, answer.m_shDtm)) return false;
  for (const TLichessMoveEntry& move : answer.m_Moves)
    if (!HasDistanceOfItsResult(move.m_nResult, move.m_shDtm)) return false;
  switch (answer.m_nResult) {
    case LICHESS_WIN: return AgreesAsWin(answer);
    case LICHESS_LOSS: return AgreesAsLoss(answer);
    case LICHESS_DRAW: return AgreesAsDraw(answer);
    default: return true;
  }
}

}  // namespace

TLichessAnswerFault FindLichessAnswerFault(std::string_view key, const TLichessAnswer& answer) {
  if (!IsPlausibleLichessAnswer(answer)) return TLichessAnswerFault::Implausible;
  std::string fen(key);
  std::replace(fen.begin(), fen.end(), '_', ' ');
  TOwnedChessboard position = nullptr;
  try {
    position = TOwnedChessboard::FromFEN(fen, CHECK_PLIES);
  } catch (const ChessException&) {
  } catch (const std::string&) {
  }
  if (!position) return TLichessAnswerFault::NoPosition;
  std::vector<TLegalMove> legal = ListLegalMoves(*position);
  const std::optional<std::vector<TBoardEnd>> after = MatchLegalMoves(legal, answer);
  if (!after) return TLichessAnswerFault::MovesDiffer;
  if (!AgreesWithBoard(answer, BoardEndOf(*position), *after)) return TLichessAnswerFault::BoardDisagrees;
  if (!VerdictsAgree(answer)) return TLichessAnswerFault::VerdictsDisagree;
  return TLichessAnswerFault::None;
}

const char* DescribeLichessAnswerFault(TLichessAnswerFault fault) {
  switch (fault) {
    case TLichessAnswerFault::None: return "it fits its position";
    case TLichessAnswerFault::Implausible: return "its values are out of range";
    case TLichessAnswerFault::NoPosition: return "its key names no position";
    case TLichessAnswerFault::MovesDiffer: return "its moves are not the position's legal moves";
    case TLichessAnswerFault::BoardDisagrees: return "a mate or stalemate it reports is not the one on the board";
    case TLichessAnswerFault::VerdictsDisagree: return "its results and mate distances contradict one another";
  }
  return "";
}
