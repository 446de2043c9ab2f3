#pragma once
// Until the command table takes them over: the exchange commands in an
// "&Edit" and a "&Help" menu, and the clicks on the description's links.

class QMenuBar;
class BoardView;

void AddExchangeMenus(QMenuBar& menuBar, BoardView& board);
