/*
 * Each constant is a single distinct bit, so settings are joined with |, tested with & and dropped
 * one by one without touching the others. SH_KEYLINE and SH_KEYDIAGONAL together, for example,
 * make 0x3000, and clearing the first leaves 0x2000. A new heuristic needs a bit that no other
 * constant uses.
 */
#pragma once
// The special-heuristics word that a position carries (m_SpecialHeuristics):
// one bit per pruning heuristic, chosen by the special-heuristics selection and
// relaxed pass by pass.

#include <cstdint>

using TSpecialHeuristics = uint32_t;

constexpr TSpecialHeuristics SH_AREKINGSNEAR = 0x1;
constexpr TSpecialHeuristics SH_SWEEPINGWHITEROOK = 0x2;
constexpr TSpecialHeuristics SH_KEEPKINGONTHEEDGE = 0x4;
constexpr TSpecialHeuristics SH_ONECOLORPLAYPOSSIBLE = 0x8;
constexpr TSpecialHeuristics SH_ZUGZWANGTRIANGLES = 0x10;
constexpr TSpecialHeuristics SH_DONTLEAVEMAINDIAGONAL = 0x20;
constexpr TSpecialHeuristics SH_KEEPKINGWITHINEXTEDGE = 0x40;
constexpr TSpecialHeuristics SH_DONTLETFIGUREUNBLOCK = 0x80;
// The values are not consecutive: 0x100 has no name here, so a loop that shifts through the word
// must expect bits without a constant.
constexpr TSpecialHeuristics SH_FINDFORCEDMATE = 0x200;
constexpr TSpecialHeuristics SH_DONTRECEDEBLACKKING = 0x400;
constexpr TSpecialHeuristics SH_DONTLETPROMOTEDQUEENMOVE = 0x800;
constexpr TSpecialHeuristics SH_KEYLINE = 0x1000;
constexpr TSpecialHeuristics SH_KEYDIAGONAL = 0x2000;
constexpr TSpecialHeuristics SH_SAVEQUEENROOK = 0x4000;
constexpr TSpecialHeuristics SH_DONTLOSEANYFIGURES = 0x8000;
constexpr TSpecialHeuristics SH_DONTLETBLACKQUEENCHECKTWICE = 0x10000;
constexpr TSpecialHeuristics SH_USEBLOCKBLACKPAWNSLEVEL = 0x20000;
constexpr TSpecialHeuristics SH_KEYSQUARE = 0x40000;
constexpr TSpecialHeuristics SH_ASSERTBLACKKINGSURROUNDED = 0x80000;
constexpr TSpecialHeuristics SH_SINGLEQUEENMATE = 0x100000;
constexpr TSpecialHeuristics SH_3MOVESTOMATE = 0x200000;
constexpr TSpecialHeuristics SH_KEYWHITEFIGURE = 0x400000;
constexpr TSpecialHeuristics SH_CAPTUREKNIGHT = 0x800000;
constexpr TSpecialHeuristics SH_SKIPWORSTWHITEMOVES = 0x1000000;
constexpr TSpecialHeuristics SH_DONTLETPROMOTEDFIGUREMOVE = 0x2000000;
constexpr TSpecialHeuristics SH_KEEPKINGNEARCORNER = 0x4000000;
constexpr TSpecialHeuristics SH_SEASNAKE = 0x8000000;
constexpr TSpecialHeuristics SH_REDUCTIONTOGLOBREGPOS = 0x40000000;
// This is the top bit, which is why the word is unsigned. Held in a signed 32-bit variable, such
// as the doubtful-reason word, it reads as -2147483648, so a test for "greater than zero" would
// miss it; it still lies far below the small negative reason codes.
constexpr TSpecialHeuristics SH_ZUGZWANG = 0x80000000;
