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
#include <vector>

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

// The program's files that are no settings: the help files (the quick-start
// picture "help.png" and "readme.txt") and the sample problems. In the build
// tree they lie beside the program; installed, the program is in PREFIX/bin
// and they are in PREFIX/share/doc/corvanel (the help) and
// PREFIX/share/corvanel (the samples).
constexpr std::string_view HELP_PICTURE_NAME = "help.png";
constexpr std::string_view README_NAME = "readme.txt";
constexpr std::string_view SAMPLE_PROBLEMS_NAME = "sample_problems.cp";
constexpr std::string_view INSTALLED_HELP_FOLDER = "share/doc/corvanel";
constexpr std::string_view INSTALLED_DATA_FOLDER = "share/corvanel";
// Where such a file is looked for, in order: beside the program, then in
// its installed folder.
std::vector<std::filesystem::path> ProgramFileCandidates(const std::filesystem::path& programDirectory,
                                                         std::string_view name, std::string_view installedFolder);
// The first candidate that exists; nothing when none does.
std::optional<std::filesystem::path> FindProgramFile(const std::filesystem::path& programDirectory,
                                                     std::string_view name, std::string_view installedFolder);
// The folder of the running program.
std::filesystem::path ProgramDirectory();

// The sample problems as the user opens them: "sample_problems.cp" of the
// start directory, or, when it is not there, a copy made there of the
// program's own (beside the program, or installed), so that the program's
// own file is never written. The start directory's path when the program
// has none to copy; nothing, with the reason in error, when the copy cannot
// be made. (The default file is the loader's DefaultProblemFilePath.)
std::optional<std::filesystem::path> UserSampleProblemFile(const std::filesystem::path& startDirectory,
                                                           const std::filesystem::path& programDirectory,
                                                           std::string& error);
// The help file found for the running program; nothing when it is missing.
std::optional<std::filesystem::path> HelpPicturePath();
std::optional<std::filesystem::path> ReadmePath();

// Writes "1 " and the problem text to the next free "tmp/<id>_<n>.cp" (with
// an "x" under CommentCompatibilityMode); the file's path, or nothing when
// it cannot be written. id empty: no prefix.
std::optional<std::string> WriteNewInstanceFile(const std::optional<int32_t>& problemId,
                                                const std::string& problemText);
