#pragma once
// Position types: the material signature of a global register, as a letter
// string (TPositionType: "QRBNP" for White, "qrbnp" for Black, each letter
// repeated by its count, kings never written) and as the packed key
// TPositionTypeCode (one 4-bit digit per letter, the first most significant,
// shifted left by one; bit 63 marks a custom register over fixed squares).
// Custom types go on after a "+" and hold parenthesised square groups.

#include <cstdint>
#include <string>

#include "board/chessboard.h"

using TPositionType = std::string;

// The letters of the type alphabet, in digit order (digit = position + 1).
inline constexpr const char POSITION_TYPE_LETTERS[] = "QRBNPqrbnpXx";
// Bit 63 of a key: a custom register, not decodable into letters.
constexpr TPositionTypeCode CUSTOM_POSITION_TYPE_BIT = TPositionTypeCode(1) << 63;
// Keys up to this are standard keys the register report decodes.
constexpr TPositionTypeCode LARGEST_DECODED_KEY = 0x10000000;

inline bool IsPawnLetter(char letter) { return letter == 'P' || letter == 'p'; }

// The letters of a standard key (up to seven); empty for 0. A custom key
// throws std::runtime_error.
TPositionType PositionTypeOfCode(TPositionTypeCode code);
// The key of the letters before the first "+"; throws std::runtime_error on
// a letter outside the alphabet or more than fifteen letters.
TPositionTypeCode PositionTypeCodeOf(const TPositionType& type);

// The letters before the first "+".
std::string PositionTypeLetters(const TPositionType& type);
// Some pawn letter before the first "+".
bool PositionTypeHasPawns(const TPositionType& type);
// An X or x anywhere.
bool PositionTypeHasX(const TPositionType& type);

// The base name of a type's data files: an underscore after a lower-case
// letter outside parenthesised groups before the first "+", and after one
// that directly follows a "+".
std::string GetPositionTypeFileName(const TPositionType& type);
// The type without the first occurrence of the letter; throws
// std::runtime_error when the letter does not occur.
TPositionType RemoveFromPosType(const TPositionType& type, char letter);
// The position in the longer type of a letter whose removal gives the
// shorter one, or -1; throws std::runtime_error unless the longer type has
// exactly one letter more.
int64_t GetIndexToRemoveToObtainOtherPosType(const TPositionType& longer, const TPositionType& shorter);

// The walk over the material signatures of one length that the check of the
// data on disk makes: the letters in the order Q R B N [P] q r b n [p], each
// at or after the one before it, the first always white. Advances the first
// `length` letters to the next signature; false after the last.
bool NextPositionType(int length, char* letters, bool bWithPawns);
// The signatures with which White cannot force mate, so that no data are
// expected for them.
bool IsMateImpossibleMaterial(const std::string& letters);
