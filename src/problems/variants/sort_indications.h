#pragma once
// Sort indications: white moves the engine tries first, described by figure,
// squares, capture, promotion and checks, for a given move number of the
// solution (0: any), optionally only when the line so far followed a saved
// variant or the position matches a placement pattern.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "problems/variants/variant.h"

class TChessboard;

constexpr uint8_t SORT_ANY_CAPTURE = 255;

struct TSortIndication {
  uint8_t m_Figure = 0;        // 0 any figure, else a figure code
  uint8_t m_From = NO_SQUARE;  // 255 when not given
  uint8_t m_To = 0;
  uint8_t m_Capture = SORT_ANY_CAPTURE;        // 1 must capture, 0 must not, 255 either
  uint8_t m_Checks = 0;                        // 0 none required, 1 check, 2 double check
  uint8_t m_Promotion = 0;                     // promoted kind, 0 none
  int16_t m_nNumber = 0;                       // white move number; 0 unnumbered
  uint8_t m_bStrong = 0;                       // written with a leading "~"
  uint8_t m_bGuarded = 0;                      // written with "*" before the check signs
  const TVariant* m_pSourceVariant = nullptr;  // the stored variant it was made from
  uint8_t m_bChained = 1;                      // applies only when the lower numbers matched too
  std::string m_sPattern;                      // FEN placement the position before the move must match

  std::string ToText() const;
};

// Reads one indication into the given record (its other fields kept).
// Throws a std::string message on bad text.
void ParseSortIndication(TSortIndication& indication, const std::string& text);

// Puts its white move number ("1. ", "2. ", ...) in front of the text of
// every white move of a variant (the entries at even positions) that does
// not begin with one; a text beginning with "0" is castling and is numbered.
// The number is that of the white move, whether or not the moves before it
// carried theirs.
void NumberSortIndicationLines(std::vector<TVariantMove>& moves);

// The value stored under a move number (or another short key), or null.
template <class TValue>
const TValue* FindByShortKey(const std::map<int16_t, TValue>& map, int16_t key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

struct TVariantNameLess {
  bool operator()(const TVariant& a, const TVariant& b) const { return a.m_wsName < b.m_wsName; }
};

class TSortIndications {
 public:
  std::map<int16_t, std::vector<TSortIndication>> m_mapIndications;
  std::set<TVariant, TVariantNameLess> m_setVariants;  // the variants indications were made from
  uint8_t m_bHasUnnumbered = 0;
  uint8_t m_nMaxPatternLetters = 0;

  TSortIndications() = default;
  // Copies keep their own variants: the indications of a copy point into the
  // copy's set, never into the source's.
  TSortIndications(const TSortIndications& source);
  TSortIndications& operator=(const TSortIndications& source);

  std::string ToText() const;
  // Replaces the content by the indications of the text; on a bad piece the
  // previous content is restored and the message thrown on.
  void Parse(const std::string& text);
  void Add(const TSortIndication& indication);
  // Stores the variant and adds one indication per white move of it.
  void AddVariant(const TVariant& variant);
  void Clear();
  // Takes the squares of the indications where a transform of the start
  // position takes the figures; an indication whose square leaves the board
  // goes. Returns the texts of those that went.
  std::vector<std::string> MoveSquares(const TSquareMap& map);
  bool HasUnnumbered() const { return m_bHasUnnumbered; }
  uint8_t GetMaxPatternLetters() const { return m_nMaxPatternLetters; }
  bool IsEmpty() const { return m_mapIndications.empty(); }
  // Whether these are the indications kept in the snapshot of the current
  // problem (the caller passes them): the same number of move numbers and,
  // number by number in order, the same indications in the same order.
  bool EqualsCurrentSnapshot(const TSortIndications& snapshot) const;
  // Some indication can speak of the white move of the number: one is
  // unnumbered, or the largest number reaches it.
  bool AppliesToMoveNumber(int number) const {
    return !IsEmpty() && (HasUnnumbered() || number <= m_mapIndications.rbegin()->first);
  }

  // True when the moves played before the position at the move numbers
  // below n match indications of their numbers.
  bool Match(int n, const TChessboard* position) const;
  // The first indication of the move number, then of no number, that the
  // white move which led to the position meets; null when none does.
  const TSortIndication* FindMatchingIndication(int number, const TChessboard& after) const;
  // True when the variant's first k moves equal the last k moves that led to
  // the position.
  static bool VariantAgreesWithLine(const TVariant& variant, const TChessboard* position, int k);

 private:
  // Whether the white move of the given number that led to the position
  // matches the indication.
  bool MatchesIndication(const TSortIndication& indication, int number, const TChessboard& after) const;
};

// Adds the built-in indications of a known position: solution lines (move
// numbers removed) become variants, texts with a comma replace the
// indications, and pattern moves are added with their placement pattern.
// `added` counts the variants added, also when a text throws its message.
int AddKnownPositionIndications(TSortIndications& indications, const std::vector<std::string>* solutions,
                                const std::map<std::string, std::string>* moves, int& added);
