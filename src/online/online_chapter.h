// Starts the online tablebase query of the position in a thread of its own:
// 0 when queries are off or the position has more than five figures besides
// the kings, 255 when no query slot or thread could be had, 1 when started.
uint8_t StartOnlineTablebaseQueryThread(TTablebaseAnswerCallback callback) const;
