/*
 * Turns a figure letter into its kind without a colour; the FEN reader adds the colour bit from
 * the letter's case.
 */
#include "board/figure_letters.h"

#include <string>

uint8_t FigureLetterToKind(char letter) {
  switch (letter) {
    case 'K': case 'k': return KING;
    case 'P': case 'p': return PAWN;
    case 'B': case 'b': case 'G': case 'g': return BISHOP;
    case 'R': case 'r': case 'W': case 'w': return ROOK;
    case 'Q': case 'q': case 'H': case 'h': return QUEEN;
    case 'N': case 'n': case 'S': case 's': return KNIGHT;
    default: throw std::string("Unknown figure letter: ") + letter;
  }
}
