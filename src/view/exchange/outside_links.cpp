/*
 * Builds the addresses and finds or writes the files that the program hands to something outside
 * itself. A position becomes a search address by filling a row of SEARCH_SITES with one token for
 * each figure. Program files are looked up through one ordered list of candidate paths, which the
 * help files and the sample problems share. Failures come back as an empty string or an empty
 * optional, and only the copying of the samples also gives a reason.
 */
#include "view/exchange/outside_links.h"

#include "app/file_utils.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "platform/files.h"
#include "platform/system.h"

namespace {

// The program's sample problems are a few kilobytes; a file far larger at
// their name is no copy of them.
constexpr TFileReadLimits SAMPLE_PROBLEMS_LIMITS{.m_nMaxBytes = 64ull << 20};

// One database's way of writing a position: the address is the host, m_sStart, the figure tokens
// and m_sClosing. m_sLetters must keep its order, because FigureLetter picks from it by fixed
// index.
struct TSearchSite {
  char m_cSite;
  std::string_view m_sStart;
  std::string_view m_sClosing;
  char m_cWhite;
  char m_cBlack;
  std::string_view m_sLetters;  // by kind: pawn, bishop, knight, rook, queen, king
};

// The fixed parts are percent-encoded already (%27 is an apostrophe, %22 a double quote), so they
// must not go through PercentEncode again.
constexpr TSearchSite SEARCH_SITES[] = {
    {'P', "/search.jsp?expression=POSITION%3D%27", "%27", 'w', 's', "BLSTDK"},
    {'Y', "/#q/Matrix(%22", "%22)/1", 'w', 'b', "PBNRQK"},
};

char FigureLetter(const TSearchSite& site, TFigureCode code) {
  switch (KindOf(code)) {
    case PAWN: return site.m_sLetters[0];
    case BISHOP: return site.m_sLetters[1];
    case KNIGHT: return site.m_sLetters[2];
    case ROOK: return site.m_sLetters[3];
    case QUEEN: return site.m_sLetters[4];
    default: return site.m_sLetters[5];
  }
}

// File and rank count from 0, so a white queen on file 3, rank 0 becomes "wDd1" for site 'P' and
// "wQd1" for site 'Y'.
std::string Token(char colour, char letter, int file, int rank) {
  return {colour, letter, char('a' + file), char('1' + rank)};
}

// Kings are left out because BuildPositionSearchUrl writes them itself, ahead of the others of
// their colour. Square 0 is a1 and the squares run along the ranks, so square 10 gives file 2 and
// rank 1, which is c2.
std::string FiguresOf(const TChessboard& position, const TSearchSite& site, bool bWhite) {
  std::string tokens;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = position.m_Board[square];
    if (code == EMPTY || KindOf(code) == KING || IsWhite(code) != bWhite) continue;
    tokens += "%20" + Token(bWhite ? site.m_cWhite : site.m_cBlack, FigureLetter(site, code), square % 8, square / 8);
  }
  return tokens;
}

// Spelled out in ASCII ranges so that the locale has no say in which bytes stay unencoded.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string BuildPositionSearchUrl(const TChessboard& position, char site) {
  for (const TSearchSite& entry : SEARCH_SITES) {
    if (entry.m_cSite != site) continue;
    std::string url = "https://" + GetProblemDatabaseHost(site) + std::string(entry.m_sStart);
    const TKingSquare& white = position.m_WhiteKing;
    const TKingSquare& black = position.m_BlackKing;
    // The kings come from their own records and not from the board; one that is not on the board
    // gets no token.
    if (white.IsOnBoard()) url += Token(entry.m_cWhite, FigureLetter(entry, KING), white.m_File, white.m_Rank);
    url += FiguresOf(position, entry, true);
    if (black.IsOnBoard()) url += "%20" + Token(entry.m_cBlack, FigureLetter(entry, KING), black.m_File, black.m_Rank);
    url += FiguresOf(position, entry, false);
    return url + std::string(entry.m_sClosing);
  }
  return {};
}

std::string HelpPageUrl(THelpPage page) {
  if (g_sServerUrl.empty()) return {};
  return g_sServerUrl + (page == THelpPage::Faq ? "/faq.html" : "/solution_modes.html");
}

bool IsOpenableUrl(std::string_view url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  size_t host = 0;
  if (lower.starts_with("http://"))
    host = 7;
  else if (lower.starts_with("https://"))
    host = 8;
  else
    return false;
  if (host >= url.size() || url[host] == '/' || url[host] == '?' || url[host] == '#') return false;
  // The bytes are taken as unsigned, so those of a UTF-8 letter count as 0x80 and above and do not
  // fall under the test for control characters.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7F || c == '"' || c == '\\' || c == '<' || c == '>') return false;
  return true;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      encoded += char(c);
      continue;
    }
    // Works byte by byte, high half first: a blank (0x20) becomes "%20", and "é", two bytes in
    // UTF-8, becomes "%C3%A9".
    encoded += '%';
    encoded += HEX[c >> 4];
    encoded += HEX[c & 15];
  }
  return encoded;
}

std::vector<std::filesystem::path> ProgramFileCandidates(const std::filesystem::path& programDirectory,
                                                         std::string_view name, std::string_view installedFolder) {
  // The second path climbs from PREFIX/bin to PREFIX. The directory must come without a closing
  // slash, since the parent of "/usr/bin/" is "/usr/bin" and the climb would be lost.
  return {programDirectory / name, (programDirectory.parent_path() / installedFolder / name).lexically_normal()};
}

std::optional<std::filesystem::path> FindProgramFile(const std::filesystem::path& programDirectory,
                                                     std::string_view name, std::string_view installedFolder) {
  for (const std::filesystem::path& candidate : ProgramFileCandidates(programDirectory, name, installedFolder)) {
    std::error_code error;
    // With the error code a path that cannot be examined counts as no match instead of throwing,
    // and the next candidate is tried. A link to a regular file is accepted.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

std::filesystem::path ProgramDirectory() {
  return std::filesystem::path(GetProcessExecutablePath(GetOwnProcessId())).parent_path();
}

std::optional<std::filesystem::path> UserSampleProblemFile(const std::filesystem::path& startDirectory,
                                                           const std::filesystem::path& programDirectory,
                                                           std::string& error) {
  const std::filesystem::path own = startDirectory / SAMPLE_PROBLEMS_NAME;
  // Whatever stands at the name is the user's: a link the user made is
  // followed, and the open says what is wrong with anything else.
  std::error_code status;
  // symlink_status looks at the link itself, so even a link to nothing counts as present and is
  // not replaced by a copy. A status that cannot be read is not not_found either, so copying
  // starts only when the name is known to be free.
  if (std::filesystem::symlink_status(own, status).type() != std::filesystem::file_type::not_found) return own;
  const std::optional<std::filesystem::path> program =
      FindProgramFile(programDirectory, SAMPLE_PROBLEMS_NAME, INSTALLED_DATA_FOLDER);
  // The path goes back although nothing stands there, and error stays untouched, so the caller
  // must be ready for an open that fails.
  if (!program) return own;
  const std::string cannot = SelectLangText<std::string>("Nie można skopiować przykładowych kompozycji z ",
                                                         "The sample compositions cannot be copied from ",
                                                         "Не вдалося скопіювати зразкові композиції з ") +
                             program->string() + SelectLangText(" do ", " to ", " до ") + own.string();
  std::string text;
  // The text is read in full before anything is written, so a failed read leaves no file in the
  // start directory.
  const TFileRead read = ReadRegularFile(*program, SAMPLE_PROBLEMS_LIMITS, text);
  if (read != TFileRead::Done) {
    error = cannot + ": " + FileReadFailureText(read, SAMPLE_PROBLEMS_LIMITS);
    return std::nullopt;
  }
  if (!ReplaceFileText(own, text)) {
    error = cannot + ".";
    return std::nullopt;
  }
  return own;
}

std::optional<std::filesystem::path> HelpPicturePath() {
  return FindProgramFile(ProgramDirectory(), HELP_PICTURE_NAME, INSTALLED_HELP_FOLDER);
}

std::optional<std::filesystem::path> ReadmePath() {
  return FindProgramFile(ProgramDirectory(), README_NAME, INSTALLED_HELP_FOLDER);
}

std::optional<std::string> WriteNewInstanceFile(const std::optional<int32_t>& problemId,
                                                const std::string& problemText) {
  // The name goes into the call as the prefix, "123_" for id 123 or nothing without an id, and is
  // handed back afterwards as the path of the file.
  std::string name = problemId ? std::to_string(*problemId) + "_" : "";
  if (!WriteUtf8TempFile(name, "1 " + problemText, g_bCommentCompatibilityMode != 0)) return std::nullopt;
  return name;
}
