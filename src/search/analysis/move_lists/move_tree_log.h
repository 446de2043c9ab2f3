#pragma once
// TMoveTreeNode: the small tree of moves that node analysis builds while it
// looks for a quick mate, appended to a log file when a mate is found.
//
// The root stands for no move (a1-a1); a child whose move is b2-b2 marks a
// result taken from the temporary register and has no children.

#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

#include "board/moves/move.h"

struct TMoveTreeNode {
  TMove m_Move;
  std::vector<std::unique_ptr<TMoveTreeNode>> m_Children;

  // A root node.
  TMoveTreeNode();

  // Appends a child for the move and returns it.
  TMoveTreeNode& AddChild(const TMove& move);
  void AddTempRegisterMarkerChild();
  void ClearChildren();

  // Appends a line of dashes and the tree to the file; a tree without
  // children writes nothing and does not create the file.
  void AppendToLogFile(const std::filesystem::path& fileName) const;
  // One line per move, indented by one tab per depth.
  void WriteTree(std::ostream& out, int depth) const;

  bool IsRoot() const { return m_Move.m_From == 0 && m_Move.m_To == 0; }
  bool IsTempRegisterMarker() const { return m_Move.m_From == 9 && m_Move.m_To == 9; }
};
