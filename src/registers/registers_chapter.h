// Registers: how a position meets the stores of analysed positions. The
// temporary register of its problem is probed only where the squares alone
// decide the position; the global register of precalculated results is
// looked up for the positions the move makers reach, marks the positions its
// data may answer and has its own short mate tests.
 public:

// Probes of the temporary register

// The registers key positions by their squares alone, so a position whose
// en-passant or castling situation differs from what its squares suggest is
// never looked up: false after a pawn's double step that an enemy pawn
// beside it may take, and when a king and rook stand on their squares
// without the castling right; false too when Black may pass and the pass
// marker finds no square. Every read and write of the temporary register
// passes this gate.
bool IsRegisterSafe() const;
// True when the position is register-safe and its problem's temporary
// register holds it as a mate within its plies. A position in which Black
// may pass is looked up with the pass mark on its squares.
bool IsMateInTemporaryRegister() const;

// The global register of precalculated results

// The global-register flag of a position a move maker reached: the move
// makers decide whether the precalculated data may answer it, these look it
// up.

// The register of the position's material (loaded when needed, counted in
// use until given back), or null without precalculated data. A deepening
// probe may use any register; otherwise null wherever the search may not use
// precalculated data.
TGlobalRegister* FindGlobalRegister(bool bDeepening) const;
// The register of the position's material that the search may use (loaded
// when needed), or null.
void GetGlobalRegisterOfPositionType(TGlobalRegister*& pRegister) const;
// The register verdict of the global-register flag: set when a register was
// found (given back at once), cleared for a register served from disk with
// fewer than 13 plies left when bSlowRule. False when none was found.
bool TakeGlobalRegisterVerdict(TGlobalRegister* pRegister, bool bSlowRule);
// The in-memory check: the flag set only for a plain register already held in
// memory, from 3 plies left (5 without a white queen).
void SetGlobalRegisterFlagFromMemory();

// Position types of the precalculated data

// The letters of the board's figure counts, Q R B N P q r b n p (no kings).
std::string GetPositionType() const;
// The key of the register lookups of the search: the standard key up to
// five figures besides the kings; above, at the root of a search only, the
// custom key of a locked position over its fixed squares, with the fixed
// squares and the keyed black pawns filled in (their counts stay 0
// otherwise).
TPositionTypeCode GetRegisterPositionTypeCode(TSquareList64& fixed, TSquareList64& keyedPawns) const;
// The same for the position the window shows: at any depth.
TPositionTypeCode GetRegisterPositionTypeCodeForWindow(TSquareList64& fixed, TSquareList64& keyedPawns) const;
// The type as the register names it: the custom type without origins when
// the key has fixed squares, else the plain type.
std::string GetRegisterPositionType();
// Sets the figure counts from type letters for a generator's board; the
// piece-lists flag is cleared when the lists cannot hold the figures.
void InitForGenerator(const std::string& letters);
// A black figure that attacks the square, neither pinned nor behind
// another, stands on a square of the set.
bool IsBlackAttackerOfSquareInSet(TSquare square, const TSquareList64& set);

// The searches by global register

// The light move makers of those searches, on a ply copy of the parent:
// false or MM_NOTMADE for an illegal move; a white capture that leaves White
// only knights (or nothing) against a black king that cannot be mated any
// more is refused too, and MM_DEFENDS tells that after Black's move White
// can no longer mate with the material left.
bool MakeWhiteMoveForRegisterSearch(TMove& move);
uint8_t MakeBlackMoveForRegisterSearch(TMove& move);
// White to move: the plies of White's shortest mate that starts with an
// en-passant capture, which no register records; 0 when none. The
// positions after the capture and each reply are read from their registers
// (an unknown value gives the capture up), without one from the material
// test; a position neither decides shows and throws "Register not found or
// loaded for position ... !". reg is the register of the board's own type.
uint16_t FindShortestMateByEnPassant(TGlobalRegister& reg);
// White to move: the plies of White's shortest forced mate that the stored
// values of the positions after each White move and Black reply give, over
// all of White's moves, by the same rules; 0 when they give none. The
// verification of precalculated data compares it with the stored value.
uint16_t GetMateLengthFromSuccessorRegisters(TGlobalRegister& reg);

// The mate search by global register over fixed squares (the fill of custom
// registers asks it): White to move mates within n moves when every position
// after a black reply is looked up in the register of its type (an unknown
// value is no mate). Figures on fixed squares never move; of them only those
// on capturable squares may be taken. The black side answers for a position
// after White's move. The context is passed on unused. Throws std::string
// when a register is missing or no ply is left for a longer search.
bool FindMateByGlobalRegister(uint16_t n, const TSquareList64& fixed, const TSquareList64& capturable,
                              TGlobalRegister* context);
bool FindMateByGlobalRegisterBlackSide(uint16_t n, const TSquareList64& fixed, const TSquareList64& capturable,
                                       TGlobalRegister* context);

// The generator's mate tests (registers/global/generator_search.cpp), asked
// of a position decoded from an index of the register under generation:
// plies left are also the board's m_nMoves. Positions of the register's
// material are read from the register's own storage at an index derived
// from the parent's; other material from the finished registers of the
// container. White node: some white move leaves Black lost within the plies
// left. Black node: every legal reply leaves White a mate within them (no
// reply: true only when checkmated). The Container form of the black node
// reads every value through the container (index unused). Failures are
// thrown as std::string.
enum class TRegisterMaterial : uint8_t { Pawns, NoPawns };
enum class TRegisterStorage : uint8_t { BitData, PackedBuffer, Plain, Container };
template <TRegisterMaterial Material, TRegisterStorage Storage>
bool FindMateByGlobalRegister(TGlobalRegister& reg, uint16_t plies, uint64_t index);
template <TRegisterMaterial Material, TRegisterStorage Storage>
bool FindMateByGlobalRegisterBlackSide(TGlobalRegister& reg, uint16_t plies, uint64_t index);

// The global-register marking of a position (the solving driver applies it
// to the root): F_GLOBAL_REGISTER_PROBE is set when precalculated data may
// answer the position and cleared otherwise; true when set.
bool MarkGlobalRegisterPosition();

// The precalculated-data verdict without blocked black pawns
// (blocked_pawn_register_verdict.cpp).

// The precalculated mate length in plies of a position, read and given back
// at once: 0 no mate, -1 not read (castling or en passant, or no answer);
// nothing when no precalculated data apply to its material.
using TMateLengthLookup = std::optional<int16_t> (*)(TChessboard& position);
// White without pawns and with a bishop, rook or queen: the black pawns that
// take no part in the fight (far from their king, off its file, shielding
// neither king from a line piece) are taken off, and the precalculated data
// of the smaller position show no mate within the plies left plus 2. A rule,
// not a proof (a removed pawn can matter as a capture target that opens a
// line); withdrawn when a removed pawn could still move and White can
// stalemate Black in one move. The position is as before afterwards, but for
// F_GLOBAL_REGISTER_PROBE: set when the data were found for the smaller
// position, cleared when they were not asked; untouched when no pawn came
// off. The lookup form lets a test stand in for the data. Whether the pattern
// evaluator may take this rule as the last word in the final pass is the
// question of the screening's global rules (setting UseGlobalRules).
bool IsNoMateProvenWithoutBlockedBlackPawns();
bool IsNoMateProvenWithoutBlockedBlackPawns(TMateLengthLookup lookup);
// White to move: some legal white move leaves Black, not in check, without a
// legal move. Tries captures of Black's mobile figures and pins of them when
// Black has figures that can move, else every white move.
bool HasWhiteStalematingMove();
// The white moves that pin the black figure on (file, rank) to the black
// king: a queen or line piece of the line's kind arriving on the line behind
// it (a pawn promoting there too), or a white figure stepping off the line to
// uncover one. Empty unless the figure stands on a clear line with its king
// and does not move along it. Unchecked moves; their number.
uint8_t ListWhiteMovesPinningBlackFigure(TMove* pMoves, int file, int rank) const;
