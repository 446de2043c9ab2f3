#pragma once
// Compile-time switches of the attacker lists of a square:
// whether the side's own king is listed, whether a figure pinned to its king
// is listed with a mark or left out, and whether line figures standing behind
// another attacker on the same line are listed too.

#include <cstdint>

enum TAttackerKing : bool { NoKing = false, King = true };
enum TAttackerPins : bool { SkipPinned = false, MarkPinned = true };
enum TAttackerXRay : bool { NoXRay = false, XRay = true };

// Marks of an attacker list entry, added to the attacker's square.
constexpr uint8_t ATTACKER_PINNED = 64;
constexpr uint8_t ATTACKER_XRAY = 128;
