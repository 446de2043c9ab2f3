#!/usr/bin/env bash
# The public directmates (tests/data/public_problems.tsv) as a problem file
# that corvanel-cli solves and judges: each entry asks every key, and its
# answer is the listed keys (none for a problem without solution).
#
#   scripts/public_problem_file.sh [TSV] > public.cp
#
# A problem file holds the placement only, with every castling right the
# placement allows and no en-passant right: an entry whose FEN says
# otherwise is left out, its id named on standard error.
set -euo pipefail

tsv=${1:-"$(cd "$(dirname "$0")/.." && pwd)/tests/data/public_problems.tsv"}
awk -F'\t' '
function square(file, rank) { return board[(8 - rank) * 8 + file] }
# The castling rights a placement allows: king and rook on their squares.
function placement_rights(placement,   i, c, n, rights) {
  n = 0
  for (i = 1; i <= length(placement); ++i) {
    c = substr(placement, i, 1)
    if (c == "/") continue
    if (c ~ /[1-8]/) { while (c-- > 0) board[n++] = "."; continue }
    board[n++] = c
  }
  rights = ""
  if (square(4, 1) == "K" && square(7, 1) == "R") rights = rights "K"
  if (square(4, 1) == "K" && square(0, 1) == "R") rights = rights "Q"
  if (square(4, 8) == "k" && square(7, 8) == "r") rights = rights "k"
  if (square(4, 8) == "k" && square(0, 8) == "r") rights = rights "q"
  return rights == "" ? "-" : rights
}
BEGIN { printf "UTF-8\r\n\r\n"; entries = 0 }
NR == 1 { next }
{
  split($2, fen, " ")
  if (fen[2] != "w" || fen[4] != "-" || fen[3] != placement_rights(fen[1])) {
    print "left out: " $1 " (" $2 ")" > "/dev/stderr"
    next
  }
  answer = ""
  if ($4 != "none") {
    count = split($4, keys, " ")
    for (k = 1; k <= count; ++k)
      answer = answer (k == 1 ? " " : ", ") substr(keys[k], 1, 2) "-" substr(keys[k], 3)
  }
  printf "%d #%d AllSolutions\r\n{\r\n\tDescription: %s\r\n\tFEN: %s\r\n\tAnswer:%s\r\n}\r\n\r\n", ++entries, $3, $1, fen[1], answer
}' "$tsv"
