#pragma once
// What the window opens outside itself: the search of the displayed
// position in two online problem databases, the help pages on the maker's
// server, the default and sample problem files, and the file that hands a
// position to a second instance of the program. Addresses are built from
// our own templates; every outside part of them is percent-encoded or made
// of letters and digits only, so that no text can change what they do.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class TChessboard;

// The search address of the position in the database: 'P' (Pdb) or 'Y'
// (Yacpdb); empty for another letter. The white king first, the other white
// figures, the black king, the other black figures, each "%20"-separated.
std::string BuildPositionSearchUrl(const TChessboard& position, char site);

enum class THelpPage { Faq, SolutionModes };
// The page on the server of the setting ServerUrl; empty without one.
std::string HelpPageUrl(THelpPage page);

// Whether the text is an address the browser may be given: http or https,
// a host, and no blank or control character.
bool IsOpenableUrl(std::string_view url);
// The text with every byte outside the unreserved characters as %XX.
std::string PercentEncode(std::string_view text);

// "sample_problems.cp" in the start directory (the default file is the
// loader's DefaultProblemFilePath).
std::filesystem::path SampleProblemFilePath();
// "help.png" and "readme.txt" in the start directory.
std::filesystem::path HelpPicturePath();
std::filesystem::path ReadmePath();

// Writes "1 " and the problem text to the next free "tmp/<id>_<n>.cp" (with
// an "x" under CommentCompatibilityMode); the file's path, or nothing when
// it cannot be written. id empty: no prefix.
std::optional<std::string> WriteNewInstanceFile(const std::optional<int32_t>& problemId,
                                                const std::string& problemText);
