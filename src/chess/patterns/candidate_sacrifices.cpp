// Sacrifice and single-escape tests of the candidate sub-search: whether a
// white candidate that gives material away is a plain loss or a sacrifice
// with compensation (a capture Black cannot afford, a safe check or a
// recapture that keeps the black officers frozen, a black pawn that runs
// instead, a rook lift onto the seventh rank), and the positions after which
// Black has exactly one reply that escapes a short mate.

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "chess/patterns/candidate_analysis.h"

namespace {

constexpr uint8_t CAPTURE_AFFORDABLE = 0;   // Black takes and gives nothing away
constexpr uint8_t CAPTURE_COSTS_A_PIN = 1;  // the checking capture leaves a white figure pinned
constexpr uint8_t CAPTURE_IMPOSSIBLE = 2;   // the capture is refused or walks into mate in one

bool IsOfficer(TFigureCode code) { return KindOf(code) != KING && KindOf(code) != PAWN && code != EMPTY; }

// A white figure stands first on a line from the white king with a black line
// piece of that line's kind right behind it.
bool IsWhiteFigurePinnedToKing(const TChessboard& position) {
  const int king = position.m_WhiteKing.Square();
  for (const auto& step : g_abQueenDirections) {
    const TSquare first = FirstOccupiedOnRay(position.m_bbOccupied, king, step[0], step[1]);
    if (first == NO_SQUARE || !IsWhite(position.m_Board[first])) continue;
    const TSquare behind = FirstOccupiedOnRay(position.m_bbOccupied, first, step[0], step[1]);
    const uint8_t kind = step[0] && step[1] ? BISHOP : ROOK;
    if (behind != NO_SQUARE && IsBlack(position.m_Board[behind]) && (position.m_Board[behind] & kind)) return true;
  }
  return false;
}

int CountBlackOfficersNearKing(const TChessboard& position, int radius) {
  int count = 0;
  for (int square = 0; square < 64; ++square)
    if (IsBlack(position.m_Board[square]) && IsOfficer(position.m_Board[square]) &&
        SquareDistance(square, position.m_BlackKing.Square()) <= radius)
      ++count;
  return count;
}

int SumDistance(int a, int b) { return FileDistance(a, b) + RankDistance(a, b); }

}  // namespace

TCandidateMoveAnalysis& TChessboard::InitCandidateRecord(TCandidateMoveAnalysis& record, const TMove& move) {
  record = TCandidateMoveAnalysis{};
  record.m_move = move;
  return record;
}

uint8_t TChessboard::ClassifyBlackCaptureOfCandidate(int target, int capturer) {
  const bool bPromotes = m_Board[capturer] == BLACK_PAWN && RankOf(target) == 0;
  TMove capture{TSquare(capturer), TSquare(target), uint8_t(bPromotes ? QUEEN : 0), 0};
  TChessboard& child = CopyToChildSlot(*this);
  const uint8_t made = child.MakeBlackMove(capture, false);
  if (made == MM_NOTMADE) return CAPTURE_IMPOSSIBLE;
  if (made != MM_MADE) return CAPTURE_AFFORDABLE;
  if (child.HasWhiteMateInOne()) return CAPTURE_IMPOSSIBLE;
  if (child.m_WhiteKingChecker == CHECKER_NONE) return CAPTURE_AFFORDABLE;
  return IsWhiteFigurePinnedToKing(child) ? CAPTURE_COSTS_A_PIN : CAPTURE_AFFORDABLE;
}

bool TChessboard::DoesEveryBlackMoveOntoSquareAllowSafeCheck(int square) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackMovesOntoSquare(square, moves);
  for (auto [child, reply, made] : PlayedBlackReplies(*this, count, moves)) {
    if (made != MM_MADE || !child.HasWhiteSafeCheck()) return false;
  }
  return true;
}

namespace {

bool HasMobileBlackOfficerPair(TChessboard& position) {
  int mobile = 0;
  for (int square = 0; square < 64 && mobile < 2; ++square)
    if (IsBlack(position.m_Board[square]) && IsOfficer(position.m_Board[square]) &&
        position.CanBlackFigureMove(FileOf(square), RankOf(square)))
      ++mobile;
  return mobile >= 2;
}

bool IsRecaptureKeepingBind(TChessboard& position, const TMove& recapture) {
  const int square = recapture.m_To;
  TChessboard& after = CopyToChildSlot(position);
  TMove move = recapture;
  if (after.MakeWhiteMove(move) != MM_MADE) return false;
  if (!CountHeavyFigures(after.m_aFigureCounts, WHITE) || CountWhiteOfficers(after) <= 3) return false;
  // Black must not win the recapturing figure back at once.
  const int king = after.m_BlackKing.Square();
  const bool bKingTakes =
      SquareDistance(square, king) == 1 && !after.IsSquareAttackedByWhite(FileOf(square), RankOf(square));
  const uint8_t checker = after.m_BlackKingChecker;
  if (checker == CHECKER_NONE || checker == square) {
    uint8_t taker;
    if (bKingTakes || after.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), taker))
      return false;
  } else if (bKingTakes) {
    return false;
  }
  if (after.CountWhiteNonPawnFiguresControllingBlackKingZone<NoKing>() <= 2) return false;
  for (int officer = 0; officer < 64; ++officer)
    if (IsBlack(after.m_Board[officer]) && IsOfficer(after.m_Board[officer]) &&
        after.CanBlackFigureMove(FileOf(officer), RankOf(officer)))
      return false;
  return true;
}

}  // namespace

bool TChessboard::CanWhiteRecaptureKeepingBind(int square) {
  const TFigureCode figure = m_Board[square];
  const bool bEighth = RankOf(square) == 7;
  if (CountWhiteOfficers(*this) - IsOfficer(figure) + bEighth <= 3) return false;
  const int heavies = CountHeavyFigures(m_aFigureCounts, WHITE);
  const bool bHeavyOrKnight = (figure & ROOK) || KindOf(figure) == KNIGHT;
  if (!bEighth && ((heavies == 0 && !bHeavyOrKnight) || (heavies == 1 && bHeavyOrKnight))) return false;
  if (bEighth && heavies == 0 && bHeavyOrKnight) return false;
  if (HasMobileBlackOfficerPair(*this)) return false;

  TMove captures[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackMovesOntoSquare(square, captures);
  for (auto [reply, move, made] : PlayedBlackReplies(*this, count, captures)) {
    if (made != MM_MADE) return false;
    TMove recaptures[SIDE_MOVE_LIST_SIZE];
    const uint8_t recaptureCount = reply.GenerateLegalWhiteMovesToSquare(square, recaptures);
    bool bAnswered = false;
    for (uint8_t r = 0; r < recaptureCount && !bAnswered; ++r) bAnswered = IsRecaptureKeepingBind(reply, recaptures[r]);
    if (!bAnswered) return false;
  }
  return true;
}

namespace {

bool IsSeventhRankRookLiftAfterPawnCapture(const TChessboard& position, const TChessboard& after, int target) {
  const int king = position.m_BlackKing.Square();
  if (RankOf(king) != 7 || RankOf(target) >= 6 || !position.m_aFigureCounts[FC_WHITE_ROOKS] ||
      CountWhiteOfficers(position) < 3 || !after.m_aFigureCounts[FC_BLACK_PAWNS])
    return false;
  // A black pawn diagonally above the target must be free to take it; the
  // file of the left one, when there is one, is the file the lift uses.
  int pawnFile = -1;
  bool bCanTake = false;
  for (int fileStep : {-1, +1}) {
    const int file = FileOf(target) + fileStep;
    if (!IsOnBoard(file, RankOf(target) + 1)) continue;
    const int pawn = MakeSquare(file, RankOf(target) + 1);
    if (after.m_Board[pawn] != BLACK_PAWN) continue;
    if (pawnFile < 0) pawnFile = file;
    bCanTake |= !after.IsFigurePinnedForMove<BLACK>(pawn, target);
  }
  if (!bCanTake) return false;
  // Once the pawn has taken, the first figure down its file from the square
  // below it, a white rook or queen, comes up to the seventh rank and checks
  // along it.
  const int below = MakeSquare(pawnFile, RankOf(target));
  const TSquare heavy =
      position.m_Board[below] != EMPTY ? TSquare(below) : FirstOccupiedOnRay(position.m_bbOccupied, below, 0, -1);
  if (heavy == NO_SQUARE || !IsRookOrQueenOf(WHITE, position.m_Board[heavy]) || FileOf(heavy) == FileOf(king))
    return false;
  const int lift = MakeSquare(pawnFile, 6), besideKing = MakeSquare(FileOf(king), 6);
  if (Between(lift, besideKing) & position.m_bbOccupied) return false;
  if (after.IsSquareAttackedByBlack(pawnFile, 6)) return false;
  uint8_t taker;
  return after.FindBlackAttackerOfSquare<King, SkipPinned>(FileOf(target), RankOf(target), taker);
}

// Steps of the sacrifice tests: the far and near cases of a candidate's
// material loss, the rook lift onto the seventh rank after a black pawn takes
// the candidate, a white recapture that keeps the bind, and two black
// officers with a legal move.
void ClassifyFarCandidateLoss(TChessboard& position, TCandidateMoveAnalysis& record, TChessboard& after) {
  const int target = record.m_move.m_To, king = position.m_BlackKing.Square();
  uint8_t attackers[MAX_FIGURES_OF_A_SIDE];
  const uint8_t count =
      after.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(FileOf(target), RankOf(target), attackers);
  if (count == 0) return;
  if (count >= 2) {
    // A queen promotion far from the king: it pays when the one black figure
    // that can take stands nearer to the king than the new queen.
    if (record.m_move.PromotedKind() != QUEEN) return;
    int direct = -1, directCount = 0;
    for (uint8_t i = 0; i < count; ++i)
      if (attackers[i] < 64) direct = attackers[i], ++directCount;
    if (directCount == 1 && direct != king && SumDistance(target, king) > SumDistance(direct, king))
      record.m_bHasCompensation = true;
    return;
  }
  // A single capturer pinned to its king or behind another cannot take.
  if (attackers[0] >= 64) return;
  const int capturer = attackers[0];
  const bool bAttackedBefore = position.IsSquareAttackedByWhite(FileOf(capturer), RankOf(capturer));
  const bool bAttackedAfter = after.IsSquareAttackedByWhite(FileOf(capturer), RankOf(capturer));
  if (SquareDistance(capturer, king) <= 3 && !bAttackedBefore && bAttackedAfter &&
      CountMaterialPoints(position.m_aFigureCounts, WHITE) > 19 &&
      CountMaterialPoints(position.m_aFigureCounts, BLACK) > 19 && CountBlackOfficers(position) > 0 &&
      CountBlackOfficersNearKing(position, 3) == 1)
    record.m_bHasCompensation = true;
  if (record.m_bHasCompensation || bAttackedBefore || !bAttackedAfter) return;
  switch (after.ClassifyBlackCaptureOfCandidate(target, capturer)) {
    case CAPTURE_IMPOSSIBLE: record.m_bGivesMaterialAway = false; break;
    case CAPTURE_COSTS_A_PIN: record.m_bHasCompensation = true; break;
    default: break;
  }
}

void ClassifyNearCandidateLoss(TChessboard& position, TCandidateMoveAnalysis& record, TChessboard& after,
                               int reference) {
  const int target = record.m_move.m_To, king = position.m_BlackKing.Square();
  const auto compensate = [&] {
    record.m_bGivesMaterialAway = false;
    record.m_bHasCompensation = true;
  };
  if (!IsBlack(position.m_Board[target])) return;
  const bool bStrongAttack =
      position.m_aFigureCounts[FC_WHITE_QUEENS] &&
      !(position.m_Board[record.m_move.m_From] == WHITE_QUEEN && position.m_aFigureCounts[FC_WHITE_QUEENS] == 1) &&
      CountWhiteOfficers(position) > 3;
  if (bStrongAttack) {
    TBitboard flights = g_abbKingAttacks[king] & ~position.FiguresOf(BLACK);
    bool bCoveredFlight = false;
    while (flights && !bCoveredFlight) {
      const int square = PopLowestSquare(flights);
      bCoveredFlight = position.IsSquareAttackedByWhite(FileOf(square), RankOf(square));
    }
    bool bSafeCheckTest = false;
    if (bCoveredFlight) {
      bSafeCheckTest = !record.m_chCallerTag && SquareDistance(target, king) == 1 && !after.m_LastMove.IsPass() &&
                       after.CollectWhiteFiguresControllingBlackKingZone() >= 5;
    } else {
      if (RankOf(target) == 1 && !position.IsZoneBelowSquareClear(FileOf(target), RankOf(target))) {
        for (int fileStep : {-1, +1}) {
          const int file = FileOf(target) + fileStep;
          if (!IsOnBoard(file, 2) || position.m_Board[MakeSquare(file, 2)] != BLACK_PAWN) continue;
          if (position.IsZoneBelowSquareClear(file, 2)) return compensate();
          break;
        }
      }
      bSafeCheckTest = !record.m_chCallerTag;
    }
    if (bSafeCheckTest && after.DoesEveryBlackMoveOntoSquareAllowSafeCheck(reference)) return compensate();
  }
  if (record.m_bGivesMaterialAway && after.CanWhiteRecaptureKeepingBind(reference)) compensate();
}

}  // namespace

void TChessboard::ClassifyMaterialLossOfCandidate(TCandidateMoveAnalysis& record, TChessboard& after) {
  const int target = record.m_move.m_To;
  const uint8_t gain = after.GetBlackGainAfterWhiteMove(false);
  record.m_bGivesMaterialAway = gain >= 2;
  const TSquare winnable = m_pSearchData->m_sqWinnableFigure;
  const int reference = winnable != NO_SQUARE ? winnable : target;
  const int distance = SquareDistance(target, m_BlackKing.Square());
  if (distance >= 5) return ClassifyFarCandidateLoss(*this, record, after);
  if (!record.m_bGivesMaterialAway) return;
  if (distance <= 2) return ClassifyNearCandidateLoss(*this, record, after, reference);
  if (IsSeventhRankRookLiftAfterPawnCapture(*this, after, target)) {
    record.m_bGivesMaterialAway = false;
    record.m_bHasCompensation = true;
  }
}

void TChessboard::CollectSingleEscapePositions(std::vector<TBoardImage>& images, bool bMateInOneOnly) {
  if (m_nMoves <= 1) return;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    const uint8_t replyCount = GenerateBlackReplyList(child, replies);
    int escapes = 0, lastEscape = -1;
    bool bLastPlayed = false;
    for (uint8_t j = 0; j < replyCount; ++j) {
      TChessboard& reply = CopyToChildSlot(child);
      const uint8_t made = reply.MakeBlackMove(replies[j], false);
      if (made == MM_NOTMADE) continue;
      const bool bEscapes =
          made != MM_MADE || !(bMateInOneOnly ? reply.HasWhiteMateInOne() : reply.HasMateWithinThreePliesCapped());
      if (!bEscapes) continue;
      ++escapes;
      lastEscape = j;
      bLastPlayed = made == MM_MADE;
    }
    if (escapes != 1 || !bLastPlayed) continue;
    TChessboard& reply = CopyToChildSlot(child);
    reply.MakeBlackMove(replies[lastEscape], false);
    // Castling or en passant the squares cannot show would make the image
    // stand for another position.
    if (!reply.IsDeterminedBySquares()) continue;
    TBoardImage& image = images.emplace_back();
    std::copy(reply.m_Board.begin(), reply.m_Board.end(), image.begin());
  }
}
