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
// without the castling right. A position without a parent is always safe.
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

// The global-register marking of a position (the solving driver applies it
// to the root): F_GLOBAL_REGISTER_PROBE is set when precalculated data may
// answer the position and cleared otherwise; true when set.
bool MarkGlobalRegisterPosition();
