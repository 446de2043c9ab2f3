#pragma once
// What the window exchanges with other programs through the clipboard: the
// texts its copy commands put there (the problem text, the FEN, the moves
// played, the saved variants) and the paste, which makes a move list, a FEN,
// a position identifier, a problem text, a record copied from an online
// problem database or a recognised diagram picture the current problem's
// position. The clipboard itself is the window's: these functions take and
// give texts and squares only, and run on the window's thread.
//
// A paste that fails leaves the problem, its redo list of moves and both
// edit histories exactly as they were.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "board/types.h"
#include "view/progress_panel.h"

class TChessboard;
class TProblem;


// What a copy command copies.
struct TProblemCopyOptions {
  bool bWithVariants = true;
  bool bWithTags = true;
};

// The problem text of the displayed position ("id #n ..."), after the
// questions about a position that is not the start or reads differently on
// its own; with a hovered move the new problem of the position after it.
// Nothing when the user cancels.
std::optional<std::string> BuildProblemCopyText(TProblem& problem, const TMovePreview& preview,
                                                const TProblemCopyOptions& options);

// The FEN of the hovered position (placement only) or of the displayed
// position; nothing, having said "FEN code is unavailable", for a full FEN of
// a hovered move.
std::optional<std::string> BuildFenCopyText(const TChessboard& shown, const TMovePreview& preview,
                                            bool bPlacementOnly);
// The placement of the hovered position.
std::string BuildPreviewFenText(const TMovePreview& preview);

// The moves from the start position to the displayed one: "1. e2-e4 e7-e5 "
// with check signs ("+", "++") and "x" after a mating last move.
std::string BuildPlayedMovesText(TChessboard& shown, bool bShortNotation);

// The saved variants, one a line, the main variant first; after the
// question whether to include comments (Cancel gives ""). With the problem
// at rest the board steps back to the start position first.
std::string BuildVariantsText(TProblem& problem, bool bShortNotation);

// Whether the position, read on its own without the moves that led to it,
// would allow another en passant or other castlings.
bool ReadsDifferentlyOnItsOwn(const TChessboard& position);

// Figurines and the multiplication sign of pasted text as letters and ":".
std::string NormaliseFigurines(std::string_view text);

// What the clipboard holds for a paste.
struct TPasteInput {
  std::optional<std::string> m_sText;  // UTF-8
  // Recognises the clipboard's picture into the squares; empty when it holds
  // none. It reports its own failures and returns false.
  std::function<bool(TFigureCode* squares)> m_RecognisePicture;
};

enum class TPasteResult { Refused, Failed, Moves, Position, Problem, Picture };

// Pastes into the problem shown (bMirror: mirrored a-h). One snapshot on the
// undo history on success, none on failure; the redo history is empty after.
TPasteResult PastePosition(TProblem& problem, const TPasteInput& input, bool bMirror);
