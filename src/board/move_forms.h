#pragma once
// The forms of the move makers. Each caller gets the rules of its form; the
// forms share one body per side, the rules a form leaves out switched off at
// compile time.

#include <cstdint>

enum class TWhiteMoveForm : uint8_t {
  Search,      // the searches, board tests, move notation and problem operations
  Control,     // engine control threads and the main window
  NoRegister,  // the mate-in-one tests and a few pattern tests
  ForText,     // solution texts on the last ply
  ForVariant,  // the replay check of a stored variant
};

struct TWhiteMoveRules {
  bool m_bRemoveSeparatedBishop;         // one-colour mode 3: the black bishop leaves at the root
  bool m_bSingleQueenMateKingSquare;     // SH_SINGLEQUEENMATE keeps the white king on a fixed square
  bool m_bCountPromotedBlackFigures;     // m_wFlags2 bits 0-1 follow captures of promoted figures
  bool m_bRefuseBishopsOnlyMaterial;     // bishops of one colour cannot mate a bare king
  bool m_bWrongBishopFlag;               // m_wFlags2 0x800 after captures
  bool m_bKeepWrongBishopOnPromotion;    // a promotion keeps 0x800 only with one bishop and pawns
  bool m_bClearPassRootMark;             // an unmarked move clears m_wFlags2 0x4
  bool m_bMaterialRules;                 // capture rules 1, 2, 4 and the promotion rules
  bool m_bKnightsOnlyEndings;            // capture rule 3
  bool m_bClearCutDepth;                 // the slot's forced-mate cut depth is cleared
};

constexpr TWhiteMoveRules RulesOf(TWhiteMoveForm form) {
  switch (form) {
    case TWhiteMoveForm::Search: return {true, true, true, true, true, true, true, true, true, true};
    case TWhiteMoveForm::Control: return {false, false, true, false, true, true, true, true, false, true};
    case TWhiteMoveForm::NoRegister: return {true, true, false, true, false, false, false, false, false, false};
    case TWhiteMoveForm::ForText: return {false, false, false, false, false, false, false, false, false, false};
    case TWhiteMoveForm::ForVariant: return {false, false, true, false, true, false, false, false, false, false};
  }
  return {};
}

enum class TBlackMoveForm : uint8_t {
  Search,      // the search: honours bKnownLegal, may answer MM_DEFENDS
  Control,     // engine control threads and the main window
  ForVariant,  // the replay check of a stored variant
};

struct TBlackMoveRules {
  bool m_bTrustKnownLegal;       // bKnownLegal skips the tests of the king's safety
  bool m_bVerdicts;              // MM_DEFENDS: bare-king pawn endings, material cut-offs, fortress
  bool m_bMaterialFlags;         // the wrong-bishop and global-register flags
  bool m_bClearCutDepth;         // the slot's forced-mate cut depth is cleared
};

constexpr TBlackMoveRules RulesOf(TBlackMoveForm form) {
  switch (form) {
    case TBlackMoveForm::Search: return {true, true, true, true};
    case TBlackMoveForm::Control: return {false, false, true, false};
    case TBlackMoveForm::ForVariant: return {false, false, false, false};
  }
  return {};
}
