UTF-8


1 #2 AllSolutions
{
	Description: cp-03: Martin Väth no. 1 [vaeth/chessproblem:contrib/test.pl (entry 3)]
	FEN: 8/3Q4/5k2/8/8/3PB1P1/8/K2B4
	Answer:  Bd1-b3,  Bd1-h5
}

2 #2
{
	Description: cp-34: Martin Väth no. 32 [vaeth/chessproblem:contrib/test.pl (entry 34)]
	FEN: 3k1K2/8/8/1B6/8/2Q5/8/8
	Answer:  Kf8-g7
}

3 #2
{
	Description: cp-39: Martin Väth no. 37 [vaeth/chessproblem:contrib/test.pl (entry 39)]
	FEN: 8/8/8/8/8/2K1p3/2Q5/4k3
	Answer:  Qc2-g2
}

4 #2
{
	Description: py-ep-1: Alberto Armeni | 3530, Freie Presse, 29.7.1994 [thomas-maeder/popeye:BEISPIEL/ep.inp#1]
	FEN: 5r2/2P1p3/1K1k2N1/1bN1p1p1/2P1P1pB/6PB/5P2/5r1R
	Answer:  f2-f4
}

5 #2
{
	Description: ol-chest-1: Shire, David J. 2007 [dturevski/olive-gui:collections/chest_test.olv #1]
	FEN: 1Q4n1/1K5B/1B2Pp2/1N3r2/2P1kN1p/1P1pPn2/3bpPP1/3Rq3
	Answer:  Nf4:d3
}

6 #2
{
	Description: cp-63: Erich Brunner 1927 [vaeth/chessproblem:contrib/test.pl (entry 63)]
	FEN: 1k2N3/1P3Np1/6P1/K1B1R1P1/3P3p/5R1B/4P2p/7Q
	Answer:  Nf7-h8
}

7 #2
{
	Description: cp-56: Samuel Loyd 1889 [vaeth/chessproblem:contrib/test.pl (entry 56)]
	FEN: 3r3r/pbp2pbp/1p5q/8/Q6P/B2B1PPN/1R2P1N1/2k1nK1R
	Answer:  Ba3-f8
}

8 #2
{
	Description: py-twin-10: twin-a Peter Gvozdj\'ak [thomas-maeder/popeye:BEISPIEL/twin.inp#10]
	FEN: 6b1/Qp1PPqp1/n2K1pPB/2N3R1/4p1P1/1P2k1nB/1PR1pN1b/4r1r1
	Answer:  Rc2-c3
}

9 #2
{
	Description: cp-46: Tivadar Kardos 1964 (a) [vaeth/chessproblem:contrib/test.pl (entry 46)]
	FEN: 8/2P4R/1P1k4/8/2K2P2/8/8/8
	Answer:  c7-c8B
}

10 #2
{
	Description: cp-48: Tivadar Kardos 1964 (c) [vaeth/chessproblem:contrib/test.pl (entry 48)]
	FEN: 8/2P4R/k7/8/2K2PP1/8/8/8
	Answer:  c7-c8N
}

11 #2
{
	Description: ol-ivanov-12: Иванов, Альберт Федотович 1957-09-27 [dturevski/olive-gui:collections/ivanov_albert.olv (history c64bced) #12]
	FEN: 8/4P3/3p4/3k2K1/1r2R3/2Q5/8/8
	Answer:  e7-e8N
}

12 #2 AllSolutions
{
	Description: py-battle_play-6: #2 with short solution [thomas-maeder/popeye:TESTS/battle_play.inp#6]
	FEN: k3N3/P7/K6p/8/8/8/8/8
	Answer:  Ka6-b6,  Ne8-c7
}

13 #3 AllSolutions
{
	Description: cp-02: promotion-key 2-keys [vaeth/chessproblem:contrib/test.pl (entry 2)]
	FEN: 8/2P5/8/8/8/8/N7/k1K5
	Answer:  c7-c8Q,  c7-c8R
}

14 #3
{
	Description: cp-37: Martin Väth no. 35 [vaeth/chessproblem:contrib/test.pl (entry 37)]
	FEN: 8/2P5/8/5B2/8/8/8/k1K5
	Answer:  c7-c8R
}

15 #3
{
	Description: cp-68: Samuel Loyd 1876 [vaeth/chessproblem:contrib/test.pl (entry 68)]
	FEN: b7/PP6/8/8/7K/6B1/6N1/4R1bk
	Answer:  b7:a8N
}

16 #3
{
	Description: cp-10: Martin Väth no. 8 [vaeth/chessproblem:contrib/test.pl (entry 10)]
	FEN: 1r3N2/1nb3n1/1qbr1p2/1pp1k1p1/2pp1p2/QR2pBP1/4P1NB/3R3K
	Answer:  Rb3:e3
}

17 #3
{
	Description: cp-50: Frank Healey 1861 [vaeth/chessproblem:contrib/test.pl (entry 50)]
	FEN: 8/1n3Np1/1N4Q1/1bkP4/p1p2p2/P1P2R2/3P2PK/B2R4
	Answer:  Rd1-h1
}

18 #3 AllSolutions
{
	Description: mt-0043 [vondele/matetrack:matetrack.epd (line 43)]
	FEN: k7/1pRN1p2/p3r2p/Q2N2p1/3PPP2/8/5P1P/R5K1
	Answer:  Qa5:a6,  Qa5-b4,  Qa5-b5,  Qa5-c5,  Rc7:b7,  Rc7-c8,  Nd5-b6,  Nd7-b6
}

19 #3 AllSolutions
{
	Description: mt-0044 [vondele/matetrack:matetrack.epd (line 44)]
	FEN: n3b3/Npp4R/p1pp4/k7/N7/Kp6/8/R5B1
	Answer:  Na4-b6,  Na4-c5,  Bg1-d4,  Bg1-e3,  Bg1-f2
}

20 #3 AllSolutions
{
	Description: mt-0035: promotion-key 2-keys [vondele/matetrack:matetrack.epd (line 35)]
	FEN: 8/3P2P1/3N4/3k4/4N3/4K3/8/8
	Answer:  d7-d8N,  g7-g8Q
}

21 #4 AllSolutions
{
	Description: cp-41: Lord Dunsany [vaeth/chessproblem:contrib/test.pl (entry 41)]
	FEN: RNBKQBNR/8/8/8/8/8/pppppppp/rnbqkbnr
	Answer:  Nb8-c6,  Nb8-d7
}

22 #4
{
	Description: cp-69: Dr. Ado Kraemer 1930 [vaeth/chessproblem:contrib/test.pl (entry 69)]
	FEN: 6B1/2B3KP/8/RP6/Nk6/8/8/6b1
	Answer:  h7-h8B
}

23 #4
{
	Description: mt-0048 [vondele/matetrack:matetrack.epd (line 48)]
	FEN: 1N3b2/p1kN3p/K4PPP/P1p1P3/2R2P2/1P1P4/3pppBB/3Q1R2
	Answer:  g6-g7
}

24 #4
{
	Description: mt-0100 [vondele/matetrack:matetrack.epd (line 100)]
	FEN: Bq1B1K2/3PpN2/P3Pp2/P1p2P2/2Pk1b1R/1p6/pN1P1P2/QR6
	Answer:  a6-a7
}

25 #4 AllSolutions
{
	Description: mt-0106: heavy-white(14) 3-keys [vondele/matetrack:matetrack.epd (line 106)]
	FEN: nB6/1p1Np3/1P3p2/p2P1Np1/P3P2p/P1p2P2/2rp1kPP/nbbK1B1R
	Answer:  Bb8-e5,  Nd7-e5,  Nf5-h6
}

26 #4
{
	Description: mt-0062 [vondele/matetrack:matetrack.epd (line 62)]
	FEN: 3R1B1K/5p2/2p2p2/b1rPNP1n/q1rkNP2/1Pp2Q1p/1n6/5B2
	Answer:  Rd8-e8
}

27 #4
{
	Description: sy-canad-203 [proebrock/sisyphos:main.c (canad 203, 7 plies)]
	FEN: 1rn3k1/ppqNr1p1/2p1bp1B/3pN3/8/5RQ1/P4PPP/6K1
	Answer:  Nd7:f6
}

28 #5
{
	Description: sy-blum2-360 [proebrock/sisyphos:main.c (blum2 360, 9 plies)]
	FEN: 8/4R3/8/1B1k4/4p1N1/8/8/6BK
	Answer:  Bg1-b6
}

29 #5
{
	Description: sy-blum1-339 [proebrock/sisyphos:main.c (blum1 339, 9 plies)]
	FEN: 8/8/8/7Q/2k4p/4P3/P6K/2N5
	Answer:  a2-a3
}

30 #5 AllSolutions
{
	Description: sy-blum1-176: promotion-key 4-keys [proebrock/sisyphos:main.c (blum1 176, 9 plies)]
	FEN: 8/1P6/2k4N/2N5/P1K5/8/8/8
	Answer:  b7-b8B,  Nh6-f5,  Nh6-f7,  Nh6-g8
}

31 #5 AllSolutions
{
	Description: sy-blum1-62 [proebrock/sisyphos:main.c (blum1 62, 9 plies)]
	FEN: 8/8/7R/3k2B1/8/3K4/4P3/8
	Answer:  Bg5-d8,  Rh6-b6
}

32 #5
{
	Description: cp-54: Samuel Loyd 1867 [vaeth/chessproblem:contrib/test.pl (entry 54)]
	FEN: n1rb4/1p3p1p/1p6/1R5K/8/p3p1PN/1PP1R3/N6k
	Answer:  b2-b4
}
