#pragma once
// Pieces of problem texts that the problem file and the bracketed problem
// text of the clipboard read alike. Errors are thrown as std::string, or as
// the ChessException and texts of the called readers.

#include <string>
#include <string_view>

class TChessboard;
class TProblem;

// A free text of a problem text as UTF-8: checked when the text is UTF-8
// (an ill-formed text is an error), else converted from Windows-1250.
std::string DecodeProblemText(std::string_view raw, bool bUtf8);

// The special lines between the header and the body, each only when the
// current lexeme opens it: the tags section, the variants section, the sort
// indications and the register line. Returns the first lexeme after them.
// Tags go into the problem's tag set only (the callers keep AllTags).
std::string ReadProblemSpecialLines(TProblem& problem, const char*& cursor, std::string lexeme, bool bUtf8,
                                    bool bTranslateVariantNames);

// The position as lists, after the white-list keyword: ":" and the white
// figure items separated by ",", the black-list keyword, ":" and the black
// items. With bMayBeEmpty a list may be empty when "}" follows its colon.
// Returns the lexeme after the lists.
std::string ReadFigureLists(const char*& cursor, TChessboard& position, bool bMayBeEmpty);

bool IsDescriptionKeyword(std::string_view upper);
bool IsWhiteListKeyword(std::string_view upper);

// Whether a register file name is a plain file name: the register files lie
// in the register folder, and a name from a problem text must not lead out
// of it.
bool IsPlainFileName(std::string_view name);
