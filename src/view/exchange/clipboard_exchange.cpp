/*
 * Turns a problem, its position, its played moves or its variants into text for copying, and reads
 * pasted text or a picture back into the problem. The Build functions return their text, or
 * nothing when the user declines a question or the text cannot be given. PastePosition first keeps
 * a TProblemBackup and an undo snapshot, then tries the text as moves from the shown position and
 * after that as a whole new position. Stored moves that do not fit the new position are dropped,
 * or mirrored with it, and a failure on the way puts the problem and both histories back.
 */
#include "view/exchange/clipboard_exchange.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "app/host.h"
#include "app/settings.h"
#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/text/chessboard_id.h"
#include "board/text/position_text.h"
#include "engine/precalc/position_status_line.h"
#include "engine/run_state.h"
#include "problems/files/problem_source.h"
#include "problems/files/problem_text.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "problems/variants/variant.h"
#include "view/variants/variant_commands.h"
#include "view/view_state.h"

namespace {

void Tell(const std::string& text) {
  CurrentHost().MessageBox(InformationCaption(), text, TMessageButtons::Ok, TMessageAnswer::Ok);
}

bool Confirm(const std::string& text) {
  return CurrentHost().MessageBox(QuestionCaption(), text, TMessageButtons::OkCancel, TMessageAnswer::Ok) ==
         TMessageAnswer::Ok;
}

const char* OperationFailedText() {
  return SelectLangText("Operacja nie powiodła się", "Operation failed", "Операція не вдалася");
}

// The positions after each move from the start position to the shown one,
// in playing order.
std::vector<const TChessboard*> PlayedLine(const TChessboard& shown) {
  // The start position has no parent and is left out, so the line is empty when the start position
  // itself is shown. The walk runs from the last move to the first, hence the reversal.
  std::vector<const TChessboard*> line;
  for (const TChessboard* at = &shown; at && at->m_pParent; at = at->m_pParent) line.push_back(at);
  std::reverse(line.begin(), line.end());
  return line;
}

const TChessboard& LineStart(const TChessboard& shown) {
  const TChessboard* at = &shown;
  while (at->m_pParent) at = at->m_pParent;
  return *at;
}

// Asks where moves ended, not where they began: a piece still standing on a square that no move
// went to must have been there since the start position.
bool AnyMoveWentTo(const std::vector<const TChessboard*>& line, int square) {
  return std::any_of(line.begin(), line.end(),
                     [square](const TChessboard* after) { return after->m_LastMove.m_To == square; });
}

// True when the last move was a double pawn step that a neighbouring enemy pawn could answer en
// passant. That right comes from the move, not from the squares, so it is lost once the position
// stands alone.
bool EnPassantReadsDifferently(const TChessboard& position) {
  if (!position.m_pParent) return false;
  const bool bWhiteToMove = position.m_nMoves % 2 == 1;
  const int from = position.m_LastMove.m_From;
  const int to = position.m_LastMove.m_To;
  // Squares count from a1 = 0 along the ranks, so White captures en passant from 32 to 39 and
  // Black from 24 to 31. Black's e7-e5 is 52 to 36, and 36 + 16 = 52 passes the test; a single
  // step from 44 does not.
  const int firstOfRank = bWhiteToMove ? 32 : 24;
  if (to < firstOfRank || to > firstOfRank + 7 || from != to + (bWhiteToMove ? 16 : -16)) return false;
  if (position.m_Board[to] != (bWhiteToMove ? BLACK_PAWN : WHITE_PAWN)) return false;
  const uint8_t checker = bWhiteToMove ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  // A check given by a piece other than the pawn that just moved counts as no difference, since
  // capturing that pawn would not remove the checker.
  if (checker != CHECKER_NONE && checker != to) return false;
  const TFigureCode ownPawn = bWhiteToMove ? WHITE_PAWN : BLACK_PAWN;
  // The file tests keep the neighbours on the same rank: without them, square 32 would look at 31,
  // which is the h-file one rank lower.
  const int file = to % 8;
  return (file > 0 && position.m_Board[to - 1] == ownPawn) || (file < 7 && position.m_Board[to + 1] == ownPawn);
}

// Castling of one side: the rights the squares imply against those the line
// leaves.
bool CastlingReadsDifferently(const TChessboard& position, const std::vector<const TChessboard*>& line,
                              bool bWhite) {
  const int king = bWhite ? 4 : 60;
  const int rookA = bWhite ? 0 : 56;
  const int rookH = bWhite ? 7 : 63;
  const TFigureCode kingCode = bWhite ? WHITE_KING : BLACK_KING;
  const TFigureCode rookCode = bWhite ? WHITE_ROOK : BLACK_ROOK;
  const bool bRookA = position.m_Board[rookA] == rookCode;
  const bool bRookH = position.m_Board[rookH] == rookCode;
  if (position.m_Board[king] != kingCode || (!bRookA && !bRookH)) return false;
  // A rook on the a-file counts 2 and one on the h-file 1, so both sums hold the rights of the two
  // wings apart and can be compared as a whole.
  const int implied = (bRookA ? 2 : 0) + (bRookH ? 1 : 0);
  const TChessboard& start = LineStart(position);
  int actual = 0;
  // A right survives only if king and rook stood at home in the start position and no move has
  // ended on their squares since. After Rh1-g1 and Rg1-h1 the squares still imply 1, but a move
  // went to square 7, so actual is 0 and the readings differ.
  if (start.m_Board[king] == kingCode && !AnyMoveWentTo(line, king)) {
    if (bRookA && start.m_Board[rookA] == rookCode && !AnyMoveWentTo(line, rookA)) actual += 2;
    if (bRookH && start.m_Board[rookH] == rookCode && !AnyMoveWentTo(line, rookH)) actual += 1;
  }
  return implied != actual;
}

// Takes the position before the move, since the captured piece is gone afterwards. A move that
// ends where it began is no capture, and a pawn that changes file onto an empty square captures en
// passant.
bool IsCaptureMove(const TChessboard& before, const TMove& move) {
  if (move.m_From == move.m_To) return false;
  if (before.m_Board[move.m_To] != EMPTY) return true;
  return KindOf(before.m_Board[move.m_From]) == PAWN && move.m_From % 8 != move.m_To % 8;
}

// Moves shared at the start of the two variants.
size_t SharedLeadingMoves(const TVariant& a, const TVariant& b) {
  // The comments have to agree as well as the moves, so an equal move with another comment ends
  // the shared part. The count stops at the end of the shorter variant.
  size_t shared = 0;
  while (shared < a.m_vMoves.size() && shared < b.m_vMoves.size() &&
         a.m_vMoves[shared].m_Move.IsSameMove(b.m_vMoves[shared].m_Move) &&
         a.m_vMoves[shared].m_wsComment == b.m_vMoves[shared].m_wsComment)
    ++shared;
  return shared;
}

// The problem as the paste found it, to take it back when the paste fails.
struct TProblemBackup {
  uint8_t m_nType;
  uint16_t m_nPlies;
  uint16_t m_nPliesAsRead;
  uint32_t m_nOptions;
  TMoveList m_vAnswer;
  TMoveList m_vExpectedSortWhiteMoves;
  std::string m_wsDescription;
  std::set<std::string> m_setTags;
  std::map<std::string, TVariant> m_mapVariants;
  TSortIndications m_sortIndications;
  uint32_t m_nTmpRegFileMoves;
  std::string m_wsTmpRegFile;
  TFigureCode m_aSquares[64];
  uint16_t m_nMoves;
  uint16_t m_nRootMoves;
  // A plain pointer that the backup does not own; null when no position of the problem was
  // current.
  TChessboard* m_pShown;
  // Without a value when the problem had no entry in g_mapRedoMoves, which Restore tells apart
  // from an entry that holds no moves.
  std::optional<std::vector<TMoveWithText>> m_RedoMoves;

  explicit TProblemBackup(const TProblem& problem)
      : m_nType(problem.m_nType),
        m_nPlies(problem.m_nPlies),
        m_nPliesAsRead(problem.m_nPliesAsRead),
        m_nOptions(problem.m_nOptions),
        m_vAnswer(problem.m_vAnswer),
        m_vExpectedSortWhiteMoves(problem.m_vExpectedSortWhiteMoves),
        m_wsDescription(problem.m_wsDescription),
        m_setTags(problem.m_setTags),
        m_mapVariants(problem.m_mapVariants),
        m_sortIndications(problem.m_sortIndications),
        m_nTmpRegFileMoves(problem.m_nTmpRegFileMoves),
        m_wsTmpRegFile(problem.m_wsTmpRegFile),
        m_pShown(problem.GetCurrentBoard()) {
    // The start position must exist; PastePosition refuses a problem without one before it makes
    // the backup.
    const TChessboard& start = *problem.GetStartChessboard();
    std::copy(start.m_Board.begin(), start.m_Board.end(), m_aSquares);
    m_nMoves = start.m_nMoves;
    m_nRootMoves = start.m_nRootMoves;
    if (auto found = g_mapRedoMoves.find(problem.m_nId); found != g_mapRedoMoves.end()) m_RedoMoves = found->second;
  }

  void Restore(TProblem& problem) const {
    problem.m_nType = m_nType;
    problem.m_nPlies = m_nPlies;
    problem.m_nPliesAsRead = m_nPliesAsRead;
    problem.m_nOptions = m_nOptions;
    problem.m_vAnswer = m_vAnswer;
    problem.m_vExpectedSortWhiteMoves = m_vExpectedSortWhiteMoves;
    problem.m_wsDescription = m_wsDescription;
    problem.m_setTags = m_setTags;
    problem.m_mapVariants = m_mapVariants;
    problem.m_sortIndications = m_sortIndications;
    problem.m_nTmpRegFileMoves = m_nTmpRegFileMoves;
    problem.m_wsTmpRegFile = m_wsTmpRegFile;
    TChessboard& start = *problem.GetStartChessboard();
    // The squares and the two counters go in first, because the recalculation after them works
    // from what the board then holds.
    start.SetSquares(m_aSquares);
    start.m_nMoves = m_nMoves;
    start.m_nRootMoves = m_nRootMoves;
    start.TryRecalculateFromSquares(false);
    // An entry that the paste created is erased when there was none before, so no redo moves of
    // the failed position stay behind.
    if (m_RedoMoves)
      g_mapRedoMoves[problem.m_nId] = *m_RedoMoves;
    else
      g_mapRedoMoves.erase(problem.m_nId);
    SetCurrentChessboard(m_pShown ? m_pShown : &start, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/true);
  }
};

// The castling a mirrored position loses or gains.
bool MirrorChangesCastling(const TChessboard& start) {
  const auto& squares = start.m_Board;
  // A mirror image swaps the d-file with the e-file and the a-file with the h-file. A king on
  // square 4 thus lands on 3 and loses its castling, one on 3 lands on 4 and may gain it, and a
  // rook counts on either corner.
  const bool bWhite = (squares[4] == WHITE_KING || squares[3] == WHITE_KING) &&
                      (squares[0] == WHITE_ROOK || squares[7] == WHITE_ROOK);
  const bool bBlack = (squares[60] == BLACK_KING || squares[59] == BLACK_KING) &&
                      (squares[56] == BLACK_ROOK || squares[63] == BLACK_ROOK);
  return bWhite || bBlack;
}

// Goes by the stored text of a move, in which castling begins with the digit 0.
bool AnyVariantCastles(const std::map<std::string, TVariant>& variants) {
  return std::any_of(variants.begin(), variants.end(), [](const auto& entry) {
    return std::any_of(entry.second.m_vMoves.begin(), entry.second.m_vMoves.end(),
                       [](const TVariantMove& move) { return move.m_sText.starts_with("0"); });
  });
}

// The pasted position mirrored with every stored move that fits it, as a
// transform takes them: the moves the paste brought, made for the pasted
// position, and those the problem kept, made for the position before
// (storedFor, as DropStoredMovesThatNoLongerFit takes it). A mirror of the
// problem's own position thus keeps them all but castling. Throws what the
// engine throws of a position it refuses, which has no mirror image.
TDroppedStoredMoves MirrorStartPosition(TProblem& problem, const TSquares64& storedFor, const char* castlingNote) {
  TChessboard& start = *problem.GetStartChessboard();
  // Comes first so that a position the engine refuses throws before a message is shown or a move
  // is mirrored; the caller's handler then takes the paste back.
  start.RecalculateFromSquares(false);
  if (MirrorChangesCastling(start)) Tell(castlingNote);
  // Asked before the mirroring, while the variants still hold the castling moves that it cannot
  // keep.
  if (AnyVariantCastles(problem.m_mapVariants))
    Tell(SelectLangText("Niektóre warianty pozycji nie zostały poprawnie odbite (roszady)",
                        "Some variants that position contains were not rotated properly (castling)",
                        "Деякі варіанти позиції не були правильно віддзеркалені (рокіровка)"));
  const TDroppedStoredMoves dropped = problem.MirrorPastedPosition(storedFor);
  if (g_bShowMainVariant && !problem.m_mapVariants.empty()) {
    // The replay plays from the shown position, so the start position is made current first.
    SetCurrentChessboard(&start, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/true);
    ReplayMainVariant(problem, {.bAlways = false, .bReturnToStart = true, .bClearCurrentLine = true});
  }
  return dropped;
}

// "123 #2 ..." read as the problem text "#2 ...".
std::string WithoutLeadingId(const std::string& text) {
  // For "123 #2 White wins" the blank is at 3, the three characters before it are digits, and the
  // result starts at 4: "#2 White wins". With anything but digits in front, the text comes back as
  // it was. This undoes the id that BuildProblemCopyText writes.
  const size_t blank = text.find(" #");
  if (blank == std::string::npos || blank == 0) return text;
  const bool bDigits = std::all_of(text.begin(), text.begin() + blank, [](char c) { return c >= '0' && c <= '9'; });
  return bDigits ? text.substr(blank + 1) : text;
}

// What ReadPastedText found out beyond the position it set. The result starts as Position, which
// holds for a FEN and an identifier, and becomes Problem for the other two forms.
struct TTextPaste {
  TPasteResult m_Result = TPasteResult::Position;
  std::string m_wsDescription;
  bool bFenNote = false;
  bool bKeyMovesRead = false;  // the problem text gave the answer or expected moves
};

// Reads the text into the start position as a FEN, a position identifier,
// a problem text or a database record; throws what the readers throw.
TTextPaste ReadPastedText(TProblem& problem, const std::string& text, const std::string& asCopied) {
  // The readers run from the strictest form to the loosest, and the first that accepts the text
  // wins. A later reader may throw with the start position partly changed, so the caller must hold
  // a backup.
  TChessboard& start = *problem.GetStartChessboard();
  TTextPaste paste;
  bool bCastlingDiffers = false;
  bool bEnPassantGiven = false;
  if (start.SetFromFEN(text, bCastlingDiffers, bEnPassantGiven)) {
    // The note is wanted when the FEN's castling differs or it names an en passant square, as
    // neither is taken over.
    paste.bFenNote = bCastlingDiffers || bEnPassantGiven;
    return paste;
  }
  TFigureCode squares[64];
  if (ChessboardFromIdText(squares, text)) {
    start.SetSquares(squares);
    start.TryRecalculateFromSquares(false);
    return paste;
  }
  paste.m_Result = TPasteResult::Problem;
  try {
    // Tells through bKeyMovesRead whether the text brought its own answer or expected moves, which
    // decides in PastePosition the position that stored moves are measured against.
    paste.m_wsDescription = ParseProblemText(start, WithoutLeadingId(text).c_str(), &paste.bKeyMovesRead);
  } catch (...) {
    // A record that gives no position the FEN reader takes is no paste.
    const ProblemSourceRecord record = ParseProblemSourceText(asCopied);
    if (!record.found || record.fen.empty() || !IsValidFEN(record.fen)) throw;
    start.ApplyProblemSource(record);
    paste.m_wsDescription.clear();
  }
  return paste;
}

// Rethrows the error to sort it by type, since exceptions of several types, strings among them,
// can arrive here. An unknown type gives an empty text, and the message then consists of its
// prefix alone.
std::string ExceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (const char* text) {
    return text;
  } catch (const std::string& text) {
    return text;
  } catch (...) {
    return {};
  }
}

// The start position set up in the setting mode is prepared for moves to be
// played on it, as leaving the mode prepares it, without a word when it
// cannot be: false then.
bool PreparesStartForPlay(TProblem& problem) {
  try {
    // Setting the lowest bit makes the number of plies odd: 4 becomes 5, and 3 stays 3.
    problem.GetStartChessboard()->InitSearchAtStartPosition(uint16_t(problem.m_nPlies | 1), true, nullptr);
    return true;
  } catch (...) {
    return false;
  }
}

// The setting mode on again after a paste that played the main variant or
// left the start position shown: the mode keeps no moves for replay.
void StayInSettingMode(TProblem& problem) {
  // Undoes what a replay of the main variant may have left: the play mode, the moves kept for redo
  // and a current position other than the start.
  g_bPlayMode = false;
  g_mapRedoMoves.erase(problem.m_nId);
  SetCurrentChessboard(problem.GetStartChessboard(), /*bClearPreparing=*/false, /*bNoOnlineQuery=*/true);
}

// Has a side effect: when it answers true, the user has already been told, so the caller just
// returns. A running search, a whole solution on show and a pending variant animation each block
// the paste.
bool PasteRefused() {
  if (!IsCurrentProblemRunning() && !g_bShowWholeSolution && !g_bVariantAnimationPending) return false;
  Tell(SelectLangText("Trwa analiza - nie można zmienić pozycji", "Analysis pending - position cannot be modified",
                      "Триває аналіз - позицію не можна змінити"));
  return true;
}

}  // namespace

// A start position has no moves behind it and so reads the same on its own. The en passant test
// needs just the last move and goes first; the castling tests need the whole line.
bool ReadsDifferentlyOnItsOwn(const TChessboard& position) {
  if (!position.m_pParent) return false;
  if (EnPassantReadsDifferently(position)) return true;
  const std::vector<const TChessboard*> line = PlayedLine(position);
  return CastlingReadsDifferently(position, line, true) || CastlingReadsDifferently(position, line, false);
}

std::optional<std::string> BuildProblemCopyText(TProblem& problem, const TMovePreview& preview,
                                                const TProblemCopyOptions& options) {
  const TChessboard* start = problem.GetStartChessboard();
  if (preview.IsActive()) {
    // A preview has squares but no board in the tree, so its text is made from the squares and no
    // question is asked. With a start m_nMoves of 5 and a preview index of 1, the two numbers
    // passed are 2 and 3.
    const int rootPlies = start ? start->m_nMoves : 0;
    return MakeProblemFromPosition(uint16_t(preview.m_nIndex + 1), uint16_t(rootPlies - preview.m_nIndex - 1),
                                   problem.m_wsDescription, preview.m_aSquares);
  }
  const TChessboard* shown = problem.GetCurrentBoard();
  if (!shown) shown = start;
  if (!shown) return std::nullopt;
  // Two questions may follow each other: this one for a position other than the start, the next
  // only if castling or en passant would read differently. Declining either gives no text.
  if (shown != start &&
      !Confirm(SelectLangText("Bieżąca pozycja nie jest pozycją początkową problemu.\nCzy chcesz kontynuować?",
                              "Current position is not a starting position of the problem.\nDo you want to continue?",
                              "Поточна позиція не є початковою позицією задачі.\nБажаєте продовжити?")))
    return std::nullopt;
  if (shown->m_pParent && ReadsDifferentlyOnItsOwn(*shown) &&
      !Confirm(SelectLangText(
          "Bieżąca pozycja traktowana niezależnie może być interpretowana inaczej niż pozycja pierwotna "
          "(roszady i/lub bicie w przelocie)\nCzy chcesz kontynuować?",
          "Current position treated independently can be interpreted in another way than the original/starting "
          "position (castling and/or en-passant issues)\nDo you want to continue?",
          "Поточна позиція, розглянута окремо, може бути інтерпретована інакше, ніж початкова (рокіровка та/або "
          "взяття на проході)\nБажаєте продовжити?")))
    return std::nullopt;
  // The id in front is the one WithoutLeadingId takes off again when this text is pasted.
  return std::to_string(problem.m_nId) + " " +
         WriteProblemText(*shown, {.bWithVariants = options.bWithVariants, .bEnglishMainVariant = true,
                                   .bWithTags = options.bWithTags});
}

std::optional<std::string> BuildFenCopyText(const TChessboard& shown, const TMovePreview& preview,
                                            bool bPlacementOnly) {
  if (!preview.IsActive()) return shown.GetFEN(bPlacementOnly);
  // A preview carries its squares alone, so its placement can be written but not the remaining FEN
  // fields.
  if (!bPlacementOnly) {
    Tell(SelectLangText("Kod FEN jest niedostępny", "FEN code is unavailable", "Код FEN недоступний"));
    return std::nullopt;
  }
  return BuildPreviewFenText(preview);
}

std::string BuildPreviewFenText(const TMovePreview& preview) {
  // GetFEN belongs to a board, so the preview's squares are put on a temporary one and the
  // problem's own positions stay untouched.
  TChessboard scratch;
  scratch.SetSquares(preview.m_aSquares);
  return scratch.GetFEN(true);
}

// Returns an empty text while the problem is being solved, and also when the start position is
// shown, as no move has been played then.
std::string BuildPlayedMovesText(TChessboard& shown, bool bShortNotation) {
  if (IsCurrentProblemRunning()) return {};
  const std::vector<const TChessboard*> line = PlayedLine(shown);
  std::string text;
  for (size_t ply = 0; ply < line.size(); ++ply) {
    TChessboard& after = const_cast<TChessboard&>(*line[ply]);
    const TChessboard& before = *after.m_pParent;
    // Plies count from 0, so plies 0 and 1 form move 1 and ply 2 opens with "2. "; the second move
    // of a pair gets no number.
    if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ". ";
    if (bShortNotation) {
      text += after.GetLastMoveShortText();
    } else {
      char buffer[MOVE_TEXT_SIZE + 1] = {};
      const TMove& move = after.m_LastMove;
      // The moving piece is read from the position before the move, because its square is empty
      // afterwards.
      text += Move2String(move, buffer, before.m_Board[move.m_From], IsCaptureMove(before, move));
    }
    const uint8_t check = after.GetCheckState();
    // Moves were played on from each earlier position, so checkmate is looked for in the last one
    // alone. Its "x" takes the place of the check sign.
    if (ply + 1 == line.size() && check && after.IsCheckmate(false))
      text += "x";
    else if (check)
      text += check == 2 ? "++" : "+";
    text += " ";
  }
  return text;
}

std::string BuildVariantsText(TProblem& problem, bool bShortNotation) {
  const std::map<std::string, TVariant>& variants = problem.m_mapVariants;
  bool bWithComments = true;
  const bool bAnyComment = std::any_of(variants.begin(), variants.end(), [](const auto& entry) {
    return std::any_of(entry.second.m_vMoves.begin(), entry.second.m_vMoves.end(),
                       [](const TVariantMove& move) { return !move.m_wsComment.empty(); });
  });
  // The question comes up only when some variant has a comment. Cancel gives an empty text, while
  // No still writes the variants, without their comments.
  if (bAnyComment) {
    const TMessageAnswer answer =
        CurrentHost().MessageBox(QuestionCaption(),
                                 SelectLangText("Czy dołączyć komentarze?", "Do you want to include comments?",
                                                "Бажаєте додати коментарі?"),
                                 TMessageButtons::YesNoCancel, TMessageAnswer::Yes);
    if (answer == TMessageAnswer::Cancel) return {};
    bWithComments = answer == TMessageAnswer::Yes;
  }
  // Stays null while a search runs; the shown position is then left alone and the variants are
  // written without a position to start from.
  TChessboard* start = nullptr;
  if (!IsCurrentProblemRunning() && problem.GetStartChessboard()) {
    start = problem.GetStartChessboard();
    // Each step back changes g_pCurrentChessboard, so the pointer is loaded again for every round
    // until the start position is shown.
    for (const TChessboard* shown = g_pCurrentChessboard.load(); shown && shown != start && shown->m_pParent;
         shown = g_pCurrentChessboard.load())
      StepBackDisplayedPosition(/*bClearStatus=*/false, /*bNoOnlineQuery=*/true);
  }
  const auto line = [&](const TVariant& variant, const TVariant* main, const TVariant* previous) {
    return variant.ToText({.bWithComments = bWithComments,
                           .nameMode = 0xFF,
                           .bNumbered = true,
                           .diffA = main,
                           .diffB = previous,
                           .position = start,
                           .bNotationFromPosition = bShortNotation}) +
           "\n";
  };
  std::string text;
  const auto mainEntry = variants.find(MainVariantName());
  // Without a main variant the texts follow the order of the map, and each is compared with the
  // one before it, the first with nothing.
  if (mainEntry == variants.end()) {
    const TVariant* previous = nullptr;
    for (const auto& [name, variant] : variants) {
      text += line(variant, previous, nullptr);
      previous = &variant;
    }
    return text;
  }
  const TVariant& main = mainEntry->second;
  text += line(main, nullptr, nullptr);
  std::vector<std::pair<size_t, const TVariant*>> others;
  for (const auto& [name, variant] : variants)
    if (&variant != &main) others.emplace_back(SharedLeadingMoves(main, variant), &variant);
  // Variants that share the longest opening with the main one come first, and the stable sort
  // keeps the order of names among equals: shared counts of 1, 3 and 3 are written as 3, 3 and 1.
  std::stable_sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const TVariant* previous = &main;
  for (const auto& [shared, variant] : others) {
    text += line(*variant, &main, previous);
    previous = variant;
  }
  return text;
}

std::string NormaliseFigurines(std::string_view text) {
  static const std::pair<std::string_view, char> FIGURINES[] = {
      {"\xC3\x97", ':'},     {"\xE2\x99\x94", 'K'}, {"\xE2\x99\x95", 'Q'},
      {"\xE2\x99\x96", 'R'}, {"\xE2\x99\x97", 'B'}, {"\xE2\x99\x98", 'N'},
  };
  std::string result;
  result.reserve(text.size());
  // Works on bytes: a match moves on by its full length, anything else by one byte copied as it
  // is, so other multi-byte characters come through whole.
  for (size_t i = 0; i < text.size();) {
    bool bMapped = false;
    for (const auto& [figurine, letter] : FIGURINES)
      if (text.substr(i).starts_with(figurine)) {
        result += letter;
        i += figurine.size();
        bMapped = true;
        break;
      }
    if (!bMapped) result += text[i++];
  }
  return result;
}

TPasteResult PastePosition(TProblem& problem, const TPasteInput& input, bool bMirror) {
  TChessboard* start = problem.GetStartChessboard();
  // Both refusals come before anything is changed, so there is nothing to take back.
  if (!start || PasteRefused()) return TPasteResult::Refused;
  // A position pasted in the setting mode is set up further there; moves
  // need the play mode, which only a legal position takes.
  const bool bSettingMode = IsPositionSettingMode();
  const bool bStaysInSettingMode = bSettingMode && !g_bPasteLeavesSettingMode;
  if (bSettingMode && !bStaysInSettingMode) CurrentHost().LeavePositionSettingMode();
  // Taken after the setting mode may have been left and before the first change to the problem, so
  // it holds the state that fail returns to.
  const TProblemBackup backup(problem);
  const TSquares64 before = SquaresOf(*start);
  // The redo steps are set aside rather than discarded, since fail gives them back. A moved-from
  // container has no guaranteed content, hence the clear that follows.
  TUndoHistory redoBefore = std::move(g_dqRedoHistory);
  g_dqRedoHistory.clear();
  g_dqUndoHistory.push_back(TakeUndoSnapshot(*start));
  CurrentHost().RefreshCommands();
  // Every failure after the snapshot has to leave through here, and once only: it removes the last
  // undo entry, which is the snapshot pushed above, and moves the saved redo history back.
  const auto fail = [&](const std::string& message) {
    backup.Restore(problem);
    g_dqUndoHistory.pop_back();
    g_dqRedoHistory = std::move(redoBefore);
    if (!message.empty()) Tell(message);
    CurrentHost().RefreshCommands();
    return TPasteResult::Failed;
  };
  if (!input.m_sText && !input.m_RecognisePicture) return fail(OperationFailedText());
  const std::string failedPrefix = std::string(OperationFailedText()) + ":\n";
  if (!input.m_sText) {
    TFigureCode squares[64];
    // The recogniser receives the present placement in the array and writes its result there; the
    // board itself changes only after it reports success.
    std::copy(start->m_Board.begin(), start->m_Board.end(), squares);
    g_mapRedoMoves.erase(problem.m_nId);
    SetCurrentChessboard(start, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/true);
    TDroppedStoredMoves dropped;
    try {
      // A picture that is not recognised has said so and changes nothing.
      if (!input.m_RecognisePicture(squares)) return fail({});
      start->SetSquares(squares);
      start->TryRecalculateFromSquares(false);
      const char* castlingNote = SelectLangText("Uwaga: w pozycji lustrzanej zmieniają się możliwości roszady",
                                                "Note: in mirror position possiblities of castling are changed",
                                                "Увага: у дзеркальній позиції змінюються можливості рокіровки");
      dropped =
          bMirror ? MirrorStartPosition(problem, before, castlingNote) : problem.DropStoredMovesThatNoLongerFit(before);
    } catch (...) {
      return fail(failedPrefix + ExceptionText(std::current_exception()));
    }
    SetCurrentChessboard(start, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/false);
    if (bStaysInSettingMode) StayInSettingMode(problem);
    ShowStatusAfterStartEdit(*start, dropped);
    CurrentHost().RepaintMainWindow();
    return TPasteResult::Picture;
  }
  // From here the cleaned text is used, but the original stays in the input for the database
  // record reader.
  const std::string text = TrimBlanks(NormaliseFigurines(*input.m_sText));
  TTextPaste paste;
  TDroppedStoredMoves dropped;
  try {
    TChessboard* shown = problem.GetCurrentBoard() ? problem.GetCurrentBoard() : start;
    const std::string moves = StripMoveTextDecorations(text);
    // Moves are tried before any other reading, from the position shown. In the setting mode this
    // needs a start position that can be prepared for play; if it cannot, the text is read as a
    // position instead.
    if (!TrimBlanks(moves).empty() && (!bStaysInSettingMode || PreparesStartForPlay(problem))) {
      if (TChessboard* reached = PlayMoveSequenceText(*shown, moves)) {
        // Played moves switch the play mode on, even for a paste that began in the setting mode,
        // and return without mirroring. The snapshot stays in the undo history.
        g_bPlayMode = true;
        SetCurrentChessboard(reached, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/false);
        ShowPositionStatusLine(*reached);
        CurrentHost().RefreshCommands();
        CurrentHost().RepaintMainWindow();
        return TPasteResult::Moves;
      }
    }
    // The moves kept for redo belong to the position about to be replaced; the backup still has
    // them if a reader throws.
    g_mapRedoMoves.erase(problem.m_nId);
    SetCurrentChessboard(start, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/true);
    paste = ReadPastedText(problem, text, *input.m_sText);
    // Key moves a pasted problem text brought were written for its position,
    // which every stored move then has to fit as it stands.
    const TSquares64 storedFor = paste.bKeyMovesRead ? SquaresOf(*start) : before;
    const char* castlingNote = SelectLangText("Uwaga: w pozycji lustrzanej zmieniają się możliwości roszady",
                                              "Note: in the mirror position possibilities of castling are changed",
                                              "Увага: у дзеркальній позиції змінюються можливості рокіровки");
    dropped = bMirror ? MirrorStartPosition(problem, storedFor, castlingNote)
                      : problem.DropStoredMovesThatNoLongerFit(storedFor);
  } catch (...) {
    return fail(failedPrefix + ExceptionText(std::current_exception()));
  }
  // A text without a description, such as a FEN or an identifier, leaves the problem's own
  // description in place.
  if (!paste.m_wsDescription.empty()) {
    constexpr std::string_view MIRROR_PREFIX = "Mirror: ";
    // The prefix switches on and off, so a second mirroring restores the name: "Study" becomes
    // "Mirror: Study", and "Mirror: Study" becomes "Study".
    if (!bMirror)
      problem.m_wsDescription = paste.m_wsDescription;
    else if (paste.m_wsDescription.starts_with(MIRROR_PREFIX))
      problem.m_wsDescription = paste.m_wsDescription.substr(MIRROR_PREFIX.size());
    else
      problem.m_wsDescription = std::string(MIRROR_PREFIX) + paste.m_wsDescription;
  }
  // PasteRefused let the paste through with no animation pending, so a flag set by now was raised
  // during the paste; the online query is then left out.
  SetCurrentChessboard(start, /*bClearPreparing=*/false, g_bVariantAnimationPending != 0);
  if (bStaysInSettingMode) StayInSettingMode(problem);
  // Loaded again because the calls above may have changed the current position; the start position
  // stands in when there is none.
  TChessboard* current = g_pCurrentChessboard.load();
  ShowStatusAfterStartEdit(current ? *current : *start, dropped);
  CurrentHost().RepaintMainWindow();
  CurrentHost().RefreshCommands();
  // Told last, when the new position is already on show and the paste can no longer fail.
  if (paste.bFenNote)
    Tell(SelectLangText(
        "Uwaga: program nie uwzględnia dodatkowych informacji o roszadzie i biciu w przelocie (problemy są "
        "rozwiązywane standardowo: wszystkie dostępne roszady są traktowane jako możliwe; bicie w przelocie nie "
        "jest możliwe w pierwszym posunięciu)",
        "Note: Program does not consider additional information about castling or en passant (problems are solved "
        "in a standard way: all available castlings are treated as possible; en passant is not possible in the "
        "first move)",
        "Увага: програма не враховує додаткову інформацію про рокіровку та взяття на проході (задачі "
        "розв'язуються стандартно: усі доступні рокіровки вважаються можливими; взяття на проході неможливе в "
        "першому ході)"));
  return paste.m_Result;
}
