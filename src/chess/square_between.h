#pragma once
// The plain line test of the engine.

// True when square a lies strictly between squares b and c on one rank, file
// or diagonal; false when b and c share no line, and when a equals b or c.
bool IsSquareBetween(int a, int b, int c);
