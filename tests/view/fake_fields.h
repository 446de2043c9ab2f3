/*
 * Code written against TDialogFields can run without a window: a test fills the texts and the
 * checked ids, calls the code, and then reads the recorded messages in the order they came.
 */
#pragma once
// A dialog's fields as a table of values, with the messages it showed.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "view/dialogs/dialog_fields.h"

class TFakeFields final : public TDialogFields {
 public:
  std::string Text(int id) const override {
    // An id that was never filled reads as an empty text, not as an error.
    const auto it = m_mapTexts.find(id);
    return it == m_mapTexts.end() ? std::string() : it->second;
  }
  bool IsChecked(int id) const override { return m_setChecked.contains(id); }
  void Message(TDialogNotice notice, const std::string& text) override { m_vMessages.push_back({notice, text}); }

  struct TShown {
    TDialogNotice m_Notice;
    std::string m_sText;
  };
  std::map<int, std::string> m_mapTexts;
  std::set<int> m_setChecked;
  std::vector<TShown> m_vMessages;
};
