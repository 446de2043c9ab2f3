/*
 * Grows a tree of moves in which each node owns its children, and writes it depth first as
 * indented text, gathered in memory before one append.
 */
#include "search/analysis/move_lists/move_tree_log.h"

#include <sstream>
#include <string>

#include "platform/files.h"

TMoveTreeNode::TMoveTreeNode() : m_Move{0, 0, 0, 0} {}

TMoveTreeNode& TMoveTreeNode::AddChild(const TMove& move) {
  m_Children.push_back(std::make_unique<TMoveTreeNode>());
  m_Children.back()->m_Move = move;
  // The child lives on the heap, so this reference survives later growth of m_Children, but not
  // ClearChildren.
  return *m_Children.back();
}

// Equal from and to squares keep the marker distinct from any real move.
void TMoveTreeNode::AddTempRegisterMarkerChild() { AddChild(TMove{9, 9, 0, 0}); }

void TMoveTreeNode::ClearChildren() { m_Children.clear(); }

void TMoveTreeNode::AppendToLogFile(const std::filesystem::path& fileName) const {
  if (m_Children.empty()) return;
  // One append, never through a link planted at the log's name.
  std::ostringstream out;
  out << std::string(58, '-') << '\n';
  WriteTree(out, 0);
  AppendToFile(fileName, out.str());
}

void TMoveTreeNode::WriteTree(std::ostream& out, int depth) const {
  int childDepth = depth;
  if (IsTempRegisterMarker()) {
    out << std::string(depth, '\t') << "From temporary register\n";
    return;
  }
  // The root prints nothing and leaves the depth unchanged, so first moves stand unindented.
  if (!IsRoot()) {
    out << std::string(depth, '\t') << static_cast<char>('a' + FileOf(m_Move.m_From))
        << RankOf(m_Move.m_From) + 1 << '-' << static_cast<char>('a' + FileOf(m_Move.m_To))
        << RankOf(m_Move.m_To) + 1 << '\n';
    childDepth = depth + 1;
  }
  for (const auto& child : m_Children) child->WriteTree(out, childDepth);
}
