// The check of the heuristics dialog, step by step in the dialog's order.

#include "view/dialogs/heuristics_consistency.h"

#include <algorithm>
#include <cstdlib>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"

namespace {

namespace C = HeuristicsControl;

// The cut comes before the trimming, so leading blanks use up part of the limit.
std::string Trimmed(std::string text, size_t most) {
  if (text.size() > most) text.resize(most);
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An empty text counts as not numeric, so an empty field is refused as well.
bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Clears as well as sets, so a box that is now off removes the bit left by an earlier run.
void SetBit(TChessboard& position, TSpecialHeuristics bit, bool bOn) {
  if (bOn)
    position.m_SpecialHeuristics |= bit;
  else
    position.m_SpecialHeuristics &= ~bit;
}

// Returns false so that a caller can show its message and leave in one statement.
bool Refuse(TDialogFields& fields, const std::string& text) {
  fields.Message(TDialogNotice::Information, text);
  return false;
}

// A count field of digits: a number up to most, 0 written exactly "0".
bool ReadCount(const TDialogFields& fields, int id, long most, long& value) {
  const std::string text = Trimmed(fields.Text(id), 7);
  // The first character must be a digit, which rules out signs. strtol then stops at the first
  // other character: "12x" reads as 12.
  if (text.empty() || (text[0] < '0' || text[0] > '9')) return false;
  value = std::strtol(text.c_str(), nullptr, 10);
  // "00" and "0x" also give 0 but are refused, since only the exact text "0" may mean zero.
  if (value == 0 && text != "0") return false;
  return value >= 0 && value <= most;
}

TSquare BlackKingSquare(const TChessboard& position) {
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == BLACK_KING) return static_cast<TSquare>(square);
  return NO_SQUARE;
}

// The position whose squares the root checks read.
const TChessboard& RootPosition(const TChessboard& position) {
  // At the root itself, or when no root board is stored, the position serves as its own root.
  const TSearchData& data = *position.m_pSearchData;
  if (position.m_nMoves == position.m_nRootMoves || data.m_pRootChessboard == nullptr) return position;
  return *data.m_pRootChessboard;
}

std::string MoveText(const TChessboard& position, const TMove& move) {
  // The extra zeroed byte keeps the text terminated even if all MOVE_LIST_TEXT_SIZE characters are
  // filled.
  char text[MOVE_LIST_TEXT_SIZE + 1] = {};
  WriteMoveText(move, text, position.m_Board);
  return Trimmed(text, MOVE_LIST_TEXT_SIZE);
}

// Runs of blanks separate words and give no empty ones. A text of blanks gives an empty list.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (true) {
    at = text.find_first_not_of(' ', at);
    if (at == std::string::npos) return words;
    const size_t end = text.find(' ', at);
    words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) return words;
    at = end;
  }
}

// The "only after" moves of the sea snake: -1 for an empty field, -2 after
// a bad move (its message shown), else the number of moves read.
int ParseSeaSnakeOnlyAfterMoves(TDialogFields& fields, TChessboard& position, std::vector<TMove>& moves) {
  const std::string text = Trimmed(fields.Text(C::SeaSnakeOnlyAfter), 1023);
  // After this test the text has at least one word, so the result is never 0: it is -1, -2 or a
  // positive count.
  if (text.empty()) return -1;
  for (const std::string& word : Words(text)) {
    bool bGood = false;
    try {
      const TMove move = ParseMoveDescription(position, word);
      // A word counts only if it parses and PlayMoveIfGenerated accepts the move. A ChessException
      // from either call leaves bGood false and ends in the same message.
      bGood = position.PlayMoveIfGenerated(move);
      if (bGood) moves.push_back(move);
    } catch (const ChessException&) {
    }
    if (!bGood) {
      fields.Message(TDialogNotice::Information,
                     SelectLangText<std::string>("Niepoprawny ruch: \"", "Invalid move: \n", "Неправильний хід: \"") +
                         "Sea snake: Only after\"");
      // The first bad word stops the reading. Moves read before it stay in the vector, and the
      // caller drops them on -2.
      return -2;
    }
  }
  return static_cast<int>(moves.size());
}

// A white move of the zugzwang list, played in the next ply slot: the
// position it reaches becomes a target of the map. False when the move
// cannot be made there.
bool AddZugzwangTarget(TChessboard& position, const TMove& move) {
  TChessboard& reached = position.CopyToNextPly();
  // The move is made on the copy in the next ply slot, through a copy of the move, so the entry is
  // stored under the move as it was parsed.
  TMove played = move;
  if (reached.MakeWhiteMove_Ctl(played) != MM_MADE) return false;
  TSquareSet pawns;
  position.m_pProblem->KeepZugzwangPosition(move, reached, ZugzwangRecordOf(reached.PrepareZugzwangTarget(pawns)));
  return true;
}

bool ReadZugzwangMoves(TChessboard& position, TDialogFields& fields) {
  const std::string text = ZugzwangFieldText(fields);
  // A field that still spells the stored moves keeps the map as it is, which saves preparing every
  // target again. An empty field goes on to KeepZugzwangMoves, which empties the map and succeeds.
  if (!text.empty() && text == ZugzwangMovesText(position)) return true;
  if (!KeepZugzwangMoves(position, text)) return Refuse(fields, InvalidZugzwangMoveText());
  return true;
}

// The key white figure and the black figure it pins against the black king.
bool ReadKeyWhiteFigure(TChessboard& position, TDialogFields& fields) {
  TSearchData& data = *position.m_pSearchData;
  // Cleared first, so a refusal further down does not leave the square of an earlier run.
  data.m_sqKeyWhiteFigure = NO_SQUARE;
  const uint8_t key = ReadSquareField(fields, C::KeyFigureSquare, "Key white figure", false);
  // The message has already been shown by ReadSquareField. An empty field is not allowed here, so
  // past this line key is a board index from 0 to 63.
  if (key == 254) return false;
  const TFigureCode figure = position.m_Board[key];
  if (figure != WHITE_BISHOP && figure != WHITE_ROOK && figure != WHITE_QUEEN)
    return Refuse(fields, SelectLangText("Niepoprawna kluczowa figura biała", "Invalid key white figure",
                                         "Неправильна ключова біла фігура"));
  const char* notFound = SelectLangText("Niepoprawna kluczowa figura biała (nie znaleziono związanej figury)",
                                        "Invalid key white figure (pinned piece not found)",
                                        "Неправильна ключова біла фігура (зв'язану фігуру не знайдено)");
  const TSquare king = BlackKingSquare(position);
  if (king == NO_SQUARE) return Refuse(fields, notFound);
  const int df = king % 8 - key % 8;
  const int dr = king / 8 - key / 8;
  // The king must share a file, a rank or a diagonal with the key figure. Both differences cannot
  // be 0, as the two squares hold different figures.
  if (df != 0 && dr != 0 && std::abs(df) != std::abs(dr)) return Refuse(fields, notFound);
  // The sign of each difference gives the step toward the king. For a rook on e1 (4) and a king on
  // e8 (60), df is 0 and dr is 7, so the walk goes e2, e3 and so on with steps 0 and 1.
  const int stepFile = (df > 0) - (df < 0);
  const int stepRank = (dr > 0) - (dr < 0);
  const bool bStraight = df == 0 || dr == 0;
  int file = key % 8 + stepFile;
  int rank = key / 8 + stepRank;
  for (; file >= 0 && file < 8 && rank >= 0 && rank < 8; file += stepFile, rank += stepRank) {
    const TFigureCode on = position.m_Board[file + 8 * rank];
    // Stops at a black figure that cannot move along this line: a knight on any line, a bishop on
    // a file or rank, a rook on a diagonal. In the example a knight on e5 ends the walk at 4 + 8 *
    // 4 = 36. Other figures are passed over.
    if (on == BLACK_KNIGHT || (bStraight && on == BLACK_BISHOP) || (!bStraight && on == BLACK_ROOK)) break;
  }
  // Leaving the board means that the walk met no such figure.
  if (file < 0 || file > 7 || rank < 0 || rank > 7) return Refuse(fields, notFound);
  // The bit and the squares are stored together, only after the pinned figure has been found.
  position.m_SpecialHeuristics |= SH_KEYWHITEFIGURE;
  data.m_sqKeyWhiteFigure = key;
  data.m_sqKeyPinnedFigure = static_cast<TSquare>(file + 8 * rank);
  data.m_bKeyWhiteFigureIsRook = figure == WHITE_ROOK;
  return true;
}

bool ReadUnblockList(TChessboard& position, TDialogFields& fields) {
  TSearchData& data = *position.m_pSearchData;
  position.m_SpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
  // The count is raised only at the end, so a refusal on the way leaves it at 0. Entries past the
  // count hold NO_SQUARE in both lists.
  data.m_nDLFUSquares = 0;
  std::fill(std::begin(data.m_aDLFUSquares), std::end(data.m_aDLFUSquares), NO_SQUARE);
  std::fill(std::begin(position.m_aDLFUSquares), std::end(position.m_aDLFUSquares), NO_SQUARE);
  uint8_t count = 0;
  for (int k = 1; k <= 8; ++k) {
    // The leading blank separates the name from the colon in the messages below; substr(1) drops
    // it for ReadSquareField.
    const std::string name = " Figure not let unblock #" + std::to_string(k);
    // The eight controls must have consecutive ids from UnblockFirst on. Only the first field is
    // required.
    const uint8_t square = ReadSquareField(fields, C::UnblockFirst + k - 1, name.substr(1), k != 1);
    if (square == 254) return false;
    // Gaps close up: with fields 1 and 4 filled, the squares land at indexes 0 and 1.
    if (square == NO_SQUARE) continue;
    if (!IsBlack(position.m_Board[square]))
      return Refuse(fields, SelectLangText<std::string>("Niepoprawne pole:", "Improper square:", "Неправильне поле:") + name);
    // Compares only with the squares accepted so far. The NO_SQUARE entries behind them are not
    // searched.
    if (std::find(data.m_aDLFUSquares, data.m_aDLFUSquares + count, square) != data.m_aDLFUSquares + count)
      return Refuse(fields, SelectLangText<std::string>("Powtórzone pole:", "Duplicate square:", "Повторене поле:") + name);
    // The search data and the position each have their own list, and the two must stay equal.
    data.m_aDLFUSquares[count] = position.m_aDLFUSquares[count] = square;
    ++count;
  }
  data.m_nDLFUSquares = count;
  const TChessboard& root = RootPosition(position);
  // Asks the root board, not the current one: a listed square may hold a black pawn there even if
  // another figure stands on it now.
  data.m_bDLFUAdmitsPawnFigures = std::any_of(data.m_aDLFUSquares, data.m_aDLFUSquares + count,
                                              [&](TSquare square) { return root.m_Board[square] == BLACK_PAWN; });
  if (position.IsWhiteKingWalkPattern(1) || position.FindWhiteKingWalkPatternInPlies(4))
    position.m_wFlags2 |= F2_KEY_SQUARE_TEST;
  data.m_bDLFUAtRoot = 1;
  return true;
}

bool ReadSeaSnake(TChessboard& position, TDialogFields& fields) {
  TSearchData& data = *position.m_pSearchData;
  TProblem& problem = *position.m_pProblem;
  const bool bChecked = fields.IsChecked(C::SeaSnake);
  // The box decides the bit only while the problem has no sea snake moves. With moves present the
  // bit stays as it is, and the box is recorded only in m_bSeaSnakeByHand.
  if (problem.m_setSeaSnakeMoves.empty()) SetBit(position, SH_SEASNAKE, bChecked);
  data.m_bSeaSnakeByHand = bChecked;
  if (!bChecked) return true;
  // All squares and the move list are read before any result is tested, so the user gets a message
  // for each bad square field and not just for the first.
  const uint8_t approach = ReadSquareField(fields, C::SeaSnakeApproach, "Sea snake - approach square", false);
  const uint8_t turnBack = ReadSquareField(fields, C::SeaSnakeTurnBack, "Sea snake - turn back square", true);
  const uint8_t pendulum1 =
      ReadSquareField(fields, C::SeaSnakePendulum1, "Sea snake - pendulum square 1 (approachable)", false);
  const uint8_t pendulum2 = ReadSquareField(fields, C::SeaSnakePendulum2, "Sea snake - pendulum square 2", false);
  std::vector<TMove> moves;
  const int read = ParseSeaSnakeOnlyAfterMoves(fields, position, moves);
  // The turn-back field may be empty and then gives NO_SQUARE, so only 254 counts as its failure.
  // The record and the move set below change only when everything was read.
  if (approach >= 254 || turnBack == 254 || pendulum1 == 254 || pendulum2 == 254 || read == -2) return false;
  data.m_SeaSnakeRecord.m_nApproachSquare = approach;
  data.m_SeaSnakeRecord.m_nTurnBackSquare = turnBack;
  data.m_SeaSnakeRecord.m_nPendulumSquare = pendulum1;
  data.m_SeaSnakeRecord.m_nPendulumOtherSquare = pendulum2;
  // The set is rebuilt from the field, so an empty field also removes the moves of an earlier run.
  problem.m_setSeaSnakeMoves.clear();
  for (const TMove& move : moves) InsertMoveIntoSet(problem.m_setSeaSnakeMoves, move);
  if (moves.empty() && (position.m_SpecialHeuristics & SH_SEASNAKE)) data.m_bSeaSnakeRequested = 1;
  // Checked after the sea snake data is stored. The refusal still makes the whole check fail.
  if (fields.IsChecked(C::ForcedMate))
    return Refuse(fields, SelectLangText("FindForcedMate nie może być użyte razem z SeaSnake.",
                                         "FindForcedMate cannot be used together with SeaSnake.",
                                         "FindForcedMate не можна використовувати разом із SeaSnake."));
  return true;
}

bool ReadForcedMate(TChessboard& position, TDialogFields& fields) {
  TSearchData& data = *position.m_pSearchData;
  if (!fields.IsChecked(C::ForcedMate)) {
    // Only the bit is cleared; the level and the relaxation count keep their last values.
    position.m_SpecialHeuristics &= ~SH_FINDFORCEDMATE;
    return true;
  }
  position.m_SpecialHeuristics |= SH_FINDFORCEDMATE;
  static constexpr std::pair<int, uint8_t> kLevels[] = {{C::FFMLevel3, 3}, {C::FFMLevel5, 5}, {C::FFMLevel4, 4},
                                                        {C::FFMLevel6, 6}, {C::FFMLevel7, 7}, {C::FFMLevel8, 8},
                                                        {C::FFMLevel9, 9}};
  // Level 2 has no entry in the table and applies when none of the listed buttons is checked. The
  // first checked entry wins.
  uint8_t level = 2;
  for (const auto& [id, value] : kLevels)
    if (fields.IsChecked(id)) {
      level = value;
      break;
    }
  data.m_nFFMLevel = level;
  std::string text = fields.Text(C::FFMRelaxations);
  if (text.size() > 7) text.resize(7);
  // The text is not trimmed, so a blank in the field is refused. Seven digits at most fit into a
  // long.
  if (!AllDigits(text))
    return Refuse(fields, SelectLangText(
                              "Niepoprawna wartość w polu z liczbą relaksacji heurystyk dla FFM (FindForcedMate)",
                              "Invalid value in field with number of heuristics relaxations for FFM (FindForcedMate)",
                              "Неправильне значення в полі з кількістю послаблень евристик для FFM (FindForcedMate)"));
  const long relaxations = std::strtol(text.c_str(), nullptr, 10);
  // Level and relaxations together may reach 9 at most. Level 4 allows 5 relaxations; with 6 the
  // sum is 10, and the message names 9 - 4 = 5 as the maximum.
  if (relaxations + level >= 10) {
    const std::string most = std::to_string(9 - level) + " => #5)";
    return Refuse(fields, SelectLangText<std::string>("Liczba relaksacji heurystyk dla FFM jest za duża (max = " + most,
                                                      "Number of heuristics relaxations for FFM is too large (max = " + most,
                                                      "Кількість послаблень евристик для FFM завелика (max = " + most));
  }
  data.m_nFFMStartLevel = level;
  data.m_nFFMRelaxCount = static_cast<uint8_t>(relaxations);
  // Needs m_bRelaxHeuristics from the same run, so the caller must store it before calling. This
  // is only a note: the count stays stored and the check goes on.
  if (relaxations != 0 && !data.m_bRelaxHeuristics) {
    const std::string count = std::to_string(relaxations);
    fields.Message(TDialogNotice::Information,
                   SelectLangText<std::string>(
                       "Uwaga: relaksacja heurystyk jest wyłączona, więc ustawienie dla FFM (" + count +
                           " raz(y)) zostanie pominięte",
                       "Note: relaxation of heuristics is off, so setting for FFM (" + count +
                           " time(s)) will be ignored",
                       "Увага: послаблення евристик вимкнено, тому налаштування для FFM (" + count +
                           " раз(и)) буде проігноровано"));
  }
  return true;
}

}  // namespace

std::string ZugzwangFieldText(const TDialogFields& fields) {
  // Both the comparison with the stored moves and their parsing go through this function, so they
  // see a text cut at the same length.
  std::string text = fields.Text(C::ZugzwangMoves);
  if (text.size() > ZUGZWANG_FIELD_MAX_LENGTH) text.resize(ZUGZWANG_FIELD_MAX_LENGTH);
  return text;
}

std::string ZugzwangMovesText(const TChessboard& position) {
  const TProblem& problem = *position.m_pProblem;
  std::string known;
  // The moves come in the order of the map. The comparison is by exact text, so the same moves
  // typed in another order count as a change. Without a map the text is empty.
  if (problem.m_pZugzwangMap)
    for (const auto& [key, entry] : *problem.m_pZugzwangMap) {
      if (!known.empty()) known += ' ';
      known += MoveText(position, TMove{key.m_From, key.m_To, key.m_Promotion, 0});
    }
  return known;
}

bool NeedsZugzwangSearch(const TChessboard& position, const TDialogFields& fields) {
  if (!fields.IsChecked(C::Zugzwang)) return false;
  const std::string text = ZugzwangFieldText(fields);
  // A checked box with an empty field needs no search, nor does a field that repeats the stored
  // moves.
  return !Words(text).empty() && text != ZugzwangMovesText(position);
}

const char* InvalidZugzwangMoveText() {
  return SelectLangText("Niepoprawny ruch dla SH_ZUGZWANG", "Invalid move for SH_ZUGZWANG",
                        "Неправильний хід для SH_ZUGZWANG");
}

bool KeepZugzwangMoves(TChessboard& position, const std::string& text) {
  TProblem& problem = *position.m_pProblem;
  // The old entries go first, so the map ends up with the moves of this text alone, or with none.
  if (problem.m_pZugzwangMap) problem.m_pZugzwangMap->clear();
  for (const std::string& word : Words(text)) {
    bool bAdded = false;
    try {
      bAdded = AddZugzwangTarget(position, ParseMoveDescription(position, word));
    } catch (const ChessException&) {
    }
    if (!bAdded) {
      // All or nothing: one bad word also removes the targets that the words before it added. The
      // pointer is tested again because targets may have been added since the first test.
      if (problem.m_pZugzwangMap) problem.m_pZugzwangMap->clear();
      return false;
    }
  }
  return true;
}

uint8_t ReadSquareField(TDialogFields& fields, int id, const std::string& name, bool bEmptyAllowed) {
  std::string text = Trimmed(fields.Text(id), 7);
  if (text.empty() && bEmptyAllowed) return NO_SQUARE;
  // A leading figure letter is dropped without being checked: "Re1" becomes "e1".
  if (text.size() == 3) text.erase(0, 1);
  if (text.size() == 2) {
    const char file = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    const char rank = text[1];
    // Squares count from a1 = 0 along the ranks: e1 is 4 + 8 * 0 = 4, and h8 is 7 + 8 * 7 = 63.
    if (file >= 'A' && file <= 'H' && rank >= '1' && rank <= '8') return static_cast<uint8_t>(file - 'A' + 8 * (rank - '1'));
  }
  fields.Message(TDialogNotice::Information, "Invalid piece (" + name + ")");
  // 254 means that the message has been shown, so callers return without another one. NO_SQUARE
  // stands for an allowed empty field and comes without a message.
  return 254;
}

bool CheckHeuristicsConsistency(TChessboard& position, TDialogFields& fields) {
  // The steps write into the position, the search data and the problem as they go, and the first
  // refusal ends the check. What earlier steps wrote then stays, so the settings are complete only
  // after a result of true.
  TSearchData& data = *position.m_pSearchData;
  TProblem& problem = *position.m_pProblem;
  // Steps 1 to 3: the king-on-the-edge forms, checked against each other.
  const bool bDontMove = fields.IsChecked(C::DontLetKingMove);
  const bool bExceptions = fields.IsChecked(C::AllowExceptions);
  const bool bStrict = fields.IsChecked(C::SurroundedStrict);
  const bool bEdge = fields.IsChecked(C::KeepOnEdge);
  const bool bExtEdge = fields.IsChecked(C::ExtEdge);
  const bool bUnlessOnEdge = fields.IsChecked(C::MoveUnlessOnEdge);
  // This conflict is reported without a refusal. Both boxes set the same bit further down, and
  // bUnlessOnEdge alone decides m_bExtEdgeStrict.
  if (bExtEdge && bUnlessOnEdge)
    fields.Message(TDialogNotice::Information,
                   SelectLangText("Konflikt heurystyk: wybierz tylko jedną z 'Nie pozwól czarnemu królowi wyjść poza "
                                  "rozszerzony brzeg' i '(Nie pozwól czarnemu królowi) ruszyć się, chyba że wraca na brzeg'",
                                  "Conflict of heuristics: select only one of 'Don't let black king out of ext.edge' and "
                                  "'(Don't let black king) move unless back to the edge'",
                                  "Конфлікт евристик: виберіть лише одну з 'Не випускати чорного короля за розширений "
                                  "край' і '(Не дозволяти чорному королю) рухатися, хіба що назад на край'"));
  if (bDontMove && bEdge)
    return Refuse(fields, SelectLangText("Konflikt heurystyk (\"Nie pozwól ruszyć się czarnemu królowi\" i \"Nie pozwól "
                                         "czarnemu królowi zejść z brzegu i/lub rozszerzonego brzegu\") ",
                                         "Conflict of heuristics (\"Don't let black king move\" and \"Don't let black "
                                         "king out of the edge and/or ext.edge\") ",
                                         "Конфлікт евристик (\"Не дозволяти чорному королю рухатися\" і \"Не випускати "
                                         "чорного короля з краю та/або розширеного краю\") "));
  // The exceptions only qualify the ban on king moves, so they are refused without it.
  if (!bDontMove && bExceptions)
    return Refuse(fields, SelectLangText("Heurystyka 'Nie pozwól ruszyć się czarnemu królowi' jest wyłączona, a 'allow "
                                         "exc' jest włączone.\nWymaga to poprawienia.",
                                         "Heuristics 'Don't let black king move' is off, while 'allow exc' is on.\nIt "
                                         "requires correction.",
                                         "Евристику 'Не дозволяти чорному королю рухатися' вимкнено, а 'allow exc' "
                                         "увімкнено.\nЦе потребує виправлення."));
  // Step 4: the corner.
  data.m_bEdgeInclCorner = fields.IsChecked(C::EdgeInclCorner);
  const bool bCorner = fields.IsChecked(C::KingNearCorner);
  SetBit(position, SH_KEEPKINGNEARCORNER, bCorner);
  if (bCorner) {
    const std::string text = Trimmed(fields.Text(C::CornerDistance), 7);
    const long long distance = LeadingInteger(text);
    const bool bSquares = fields.IsChecked(C::CornerSquares);
    // A text without a leading number reads as 0 and fails the lower limit. The upper limit
    // depends on the unit: 5 when counted in squares, otherwise 2.
    if (text.empty() || distance < 1 || distance > (bSquares ? 5 : 2))
      return Refuse(fields, SelectLangText("Niepoprawna maksymalna odległość od rogu w parametrze heurystyki 'Trzymaj "
                                           "króla blisko rogu'",
                                           "Invalid maximum distance from corner in the parameter of heuristics 'Keep "
                                           "king near corner'",
                                           "Неправильна максимальна відстань від кута в параметрі евристики 'Тримати "
                                           "короля біля кута'"));
    // The sign carries the unit: 3 in squares is stored as 3, while 2 in the other unit is stored
    // as -2. Zero cannot occur.
    data.m_chKingNearCorner = static_cast<int8_t>(bSquares ? distance : -distance);
  }
  // Steps 5 to 8.
  SetBit(position, SH_KEEPKINGONTHEEDGE, bDontMove || bEdge);
  // Both king boxes share the bit SH_KEEPKINGONTHEEDGE; this flag tells the ban on moving from the
  // milder edge rule.
  data.m_bKeepKingStrict = bDontMove;
  data.m_bKeepKingAllowExceptions = bDontMove && bExceptions;
  SetBit(position, SH_KEEPKINGWITHINEXTEDGE, bExtEdge || bUnlessOnEdge);
  data.m_bExtEdgeStrict = bUnlessOnEdge;
  // The strict form implies the plain one, so either box sets the bit.
  SetBit(position, SH_ASSERTBLACKKINGSURROUNDED, fields.IsChecked(C::Surrounded) || bStrict);
  data.m_bAssertBKSStrict = bStrict;
  data.m_bRelaxExtEdgeOnly = fields.IsChecked(C::RelaxExtEdgeOnly);
  data.m_bSkipDeferIfNoBalanceChange = fields.IsChecked(C::SkipDefer);
  data.m_bAutoDynamicRelax = fields.IsChecked(C::AutoDynRelax);
  data.m_bRelaxOnAdvancedPawn = fields.IsChecked(C::RelaxOnAdvancedPawn);
  // Steps 9 and 10: the dynamic relaxation.
  long captures = 0;
  // The limit is the largest uint8_t, so the cast below loses nothing. The deferred moves use
  // 65535 for their uint16_t in the same way.
  if (!ReadCount(fields, C::RelaxOnCaptures, 255, captures))
    return Refuse(fields, SelectLangText("Niepoprawna liczba figur do zbicia dla relaksacji heurystyk brzegowych",
                                         "Invalid number of figures to capture for relaxation of edge heuristics",
                                         "Неправильна кількість фігур для взяття для послаблення крайових евристик"));
  data.m_nRelaxOnCaptures = static_cast<uint8_t>(captures);
  // With 0 captures the pawn option has no meaning and keeps its previous value.
  if (captures != 0) data.m_bRelaxOnCapturesInclPawns = fields.IsChecked(C::RelaxInclPawns);
  long defer = 0;
  if (!ReadCount(fields, C::DeferMoves, 65535, defer))
    return Refuse(fields, SelectLangText("Niepoprawna liczba ruchów odroczenia", "Invalid number of moves to defer",
                                         "Неправильна кількість ходів відкладення"));
  data.m_nDeferCheckMoves = static_cast<uint16_t>(defer);
  // Deferring needs something to defer: a relaxation on captures or on an advanced pawn. Both
  // values must already be stored at this point.
  if (defer != 0 && data.m_nRelaxOnCaptures == 0 && !data.m_bRelaxOnAdvancedPawn)
    return Refuse(fields, "Defer check is meaningful only when 'on advanced pawn' or 'on figure captured' selected.");
  // Steps 11 to 13.
  SetBit(position, SH_AREKINGSNEAR, fields.IsChecked(C::KingsNear));
  SetBit(position, SH_DONTRECEDEBLACKKING, fields.IsChecked(C::DontRecede));
  SetBit(position, SH_SAVEQUEENROOK, fields.IsChecked(C::SaveQueenRook));
  const bool bInclPawns = fields.IsChecked(C::LoseInclPawns);
  const bool bInclPromotable = fields.IsChecked(C::LoseInclPromotable);
  if (bInclPawns && bInclPromotable)
    return Refuse(fields, "Only one of additional options of Don't lose any figures (incl. pawns + incl.promotable "
                          "pawns) can be selected.");
  // Each extra option switches the main heuristic on even if its own box is off. The scope below
  // then holds 1 for pawns, 2 for promotable pawns and 0 for neither.
  SetBit(position, SH_DONTLOSEANYFIGURES, fields.IsChecked(C::DontLoseFigures) || bInclPawns || bInclPromotable);
  data.m_nDontLoseFiguresScope = bInclPawns ? 1 : bInclPromotable ? 2 : 0;
  SetBit(position, SH_DONTLEAVEMAINDIAGONAL, fields.IsChecked(C::MainDiagonal));
  // Step 14: the black figure kept on a long diagonal.
  const uint8_t diagonal =
      ReadSquareField(fields, C::MainDiagonalFigure, "Black figure not let leave main diagonal", true);
  if (diagonal == 254) return false;
  // NO_SQUARE must be excluded before the board is indexed. A long diagonal has file equal to rank
  // or to 7 - rank: f3 is 21, with file 5 and rank 2, and 5 = 7 - 2 passes; d3 is 19, with file 3
  // and rank 2, and is refused.
  if (diagonal != NO_SQUARE &&
      (!IsBlack(position.m_Board[diagonal]) || (diagonal % 8 != diagonal / 8 && diagonal % 8 != 7 - diagonal / 8)))
    return Refuse(fields, SelectLangText("Niepoprawne pole (czarna figura, która nie może opuścić głównej przekątnej)",
                                         "Improper field (Black figure not let leave main diagonal)",
                                         "Неправильне поле (чорна фігура, якій не можна залишати головну діагональ)"));
  // An empty field stores NO_SQUARE here and so removes an earlier figure.
  data.m_sqMainDiagonalFigure = diagonal;
  // Steps 15 and 16.
  data.m_bPromotedMoveStrict = fields.IsChecked(C::PromotedStrict);
  const bool bPromoted = fields.IsChecked(C::Promoted);
  // The choice between any figure and the queen counts only while the main box is on; otherwise
  // both bits are cleared.
  SetBit(position, SH_DONTLETPROMOTEDFIGUREMOVE, bPromoted && fields.IsChecked(C::PromotedAny));
  SetBit(position, SH_DONTLETPROMOTEDQUEENMOVE, bPromoted && fields.IsChecked(C::PromotedQueen));
  SetBit(position, SH_DONTLETBLACKQUEENCHECKTWICE, fields.IsChecked(C::QueenCheckTwice));
  data.m_bDLFUDynamic = fields.IsChecked(C::UnblockDynamic);
  // Step 17.
  if (!fields.IsChecked(C::Unblock))
    position.m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  else if (!ReadUnblockList(position, fields))
    return false;
  // Steps 18 to 20.
  SetBit(position, SH_SINGLEQUEENMATE, fields.IsChecked(C::SingleQueen));
  SetBit(position, SH_REDUCTIONTOGLOBREGPOS, fields.IsChecked(C::Reduction));
  SetBit(position, SH_3MOVESTOMATE, fields.IsChecked(C::ThreeMoves));
  if (!fields.IsChecked(C::KeyFigure))
    position.m_SpecialHeuristics &= ~SH_KEYWHITEFIGURE;
  else if (!ReadKeyWhiteFigure(position, fields))
    return false;
  SetBit(position, SH_ONECOLORPLAYPOSSIBLE, fields.IsChecked(C::OneColor));
  SetBit(position, SH_SWEEPINGWHITEROOK, fields.IsChecked(C::SweepingRook));
  SetBit(position, SH_SKIPWORSTWHITEMOVES, fields.IsChecked(C::SkipWorst));
  // Step 21: the key line.
  if (!fields.IsChecked(C::KeyLine)) {
    position.m_SpecialHeuristics &= ~SH_KEYLINE;
  } else {
    position.m_SpecialHeuristics |= SH_KEYLINE;
    // Reset before the field is read, so a refused field does not leave the file of an earlier
    // run.
    problem.m_nKeyLineFile = -1;
    const std::string text = Trimmed(fields.Text(C::KeyLineFile), 7);
    // A text of any length but one becomes 0, which fails the range test below. "c" gives 'C' and
    // is stored as 2.
    const char file = text.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))) : 0;
    if (file < 'A' || file > 'H')
      return Refuse(fields, SelectLangText("Niepoprawne pole Key line", "Invalid field Key line", "Неправильне поле Key line"));
    problem.m_nKeyLineFile = static_cast<int8_t>(file - 'A');
  }
  // Step 22: the key diagonal, its squares in the high and the low byte.
  if (!fields.IsChecked(C::KeyDiagonal)) {
    position.m_SpecialHeuristics &= ~SH_KEYDIAGONAL;
  } else {
    position.m_SpecialHeuristics |= SH_KEYDIAGONAL;
    problem.m_shKeyDiagonal = -1;
    // Both fields are read before the test, so two bad fields give two messages.
    const uint8_t first = ReadSquareField(fields, C::KeyDiagonal1, "Key diagonal - field 1", false);
    const uint8_t second = ReadSquareField(fields, C::KeyDiagonal2, "Key diagonal - field 2", false);
    if (first == 254 || second == 254) return false;
    // Two squares share a diagonal when their file and rank distances are equal.
    if (std::abs(first % 8 - second % 8) != std::abs(first / 8 - second / 8))
      return Refuse(fields, SelectLangText("Niepoprawne pole Key diagonal", "Invalid field Key diagonal",
                                           "Неправильне поле Key diagonal"));
    // For b1 (1) and h7 (55) both distances are 6, and the value is 1 * 256 + 55 = 311. Squares go
    // up to 63, so a pair gives at most 16191, which fits and never equals the -1 for no diagonal.
    problem.m_shKeyDiagonal = static_cast<int16_t>(first << 8 | second);
  }
  // Steps 23 to 25.
  if (!ReadSeaSnake(position, fields)) return false;
  SetBit(position, SH_CAPTUREKNIGHT, fields.IsChecked(C::CaptureKnight));
  if (!fields.IsChecked(C::Zugzwang)) {
    position.m_SpecialHeuristics &= ~SH_ZUGZWANG;
  } else {
    position.m_SpecialHeuristics |= SH_ZUGZWANG;
    // The bit is already set when the moves are read; a bad move leaves the map empty and fails
    // the check.
    if (!ReadZugzwangMoves(position, fields)) return false;
  }
  // Steps 26 to 28: the passes and FindForcedMate.
  data.m_bRelaxHeuristics = fields.IsChecked(C::RelaxHeuristics);
  data.m_bHeuristicsFallback = fields.IsChecked(C::Fallback);
  data.m_bRunFinalPass = fields.IsChecked(C::RunPass2);
  // Must come after m_bRelaxHeuristics is stored above, because the note about ignored relaxations
  // depends on it.
  if (!ReadForcedMate(position, fields)) return false;
  data.m_bFFMAddNeighbourCaptures = fields.IsChecked(C::FFMKingZoneCaptures);
  // Cleared for every choice; only the last branch below can set it.
  data.m_bFFMPreliminary = 0;
  if (fields.IsChecked(C::VerifyYes)) {
    data.m_chVerifyHeuristics = 1;
  } else if (fields.IsChecked(C::VerifyNo)) {
    data.m_chVerifyHeuristics = 0;
  } else {
    // Neither yes nor no is stored as -1, and only then does the partial check of the edge
    // heuristics count.
    data.m_chVerifyHeuristics = -1;
    data.m_bFFMPreliminary = fields.IsChecked(C::VerifyPartiallyEdge);
  }
  data.m_bFFMCycleTwice = fields.IsChecked(C::FFMCycleTwice);
  // Step 29: the quicker-mate depth, in moves.
  const std::string depth = Trimmed(fields.Text(C::QuickerMate), 14);
  // An empty field turns the search for a quicker mate off, which is stored as -1.
  if (depth.empty()) {
    problem.m_shLookForQuickerMateDepth = -1;
  } else {
    const long long moves = LeadingInteger(depth);
    if (moves < 1 || moves > 16) return Refuse(fields, "Value of depth for quicker mate is out of range.");
    // Turns moves into half-moves: a mate in n moves takes n moves of one side and n - 1 of the
    // other. 3 moves give 5, and the largest value, 16, gives 31.
    problem.m_shLookForQuickerMateDepth = static_cast<int16_t>(2 * moves - 1);
  }
  // Computed after all steps have stored their settings. A step added to this check belongs before
  // this line, so that its values are in place.
  position.m_HeurParams = position.ComputeHeurParams();
  // Without special heuristics the root starts in the exact pass.
  if (position.m_SpecialHeuristics == 0) position.m_nPass = EXACT_PASS;
  return true;
}
