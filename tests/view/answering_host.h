#pragma once
// A host for the window commands' tests: it records every message and
// answers the questions as told, else with their default answer.

#include <deque>
#include <string>
#include <vector>

#include "app/host.h"

// Records every message with its buttons and answers the questions as told
// (else their default).
class TAnsweringHost final : public TEngineHost {
 public:
  TAnsweringHost() : m_pPrevious(SetCurrentHost(this)) {}
  ~TAnsweringHost() override { SetCurrentHost(m_pPrevious); }
  TMessageAnswer MessageBox(const std::string&, const std::string& text, TMessageButtons buttons,
                            TMessageAnswer defaultAnswer) override {
    m_vTexts.push_back(text);
    m_vButtons.push_back(buttons);
    if (m_Answers.empty()) return defaultAnswer;
    const TMessageAnswer answer = m_Answers.front();
    m_Answers.pop_front();
    return answer;
  }
  bool Said(const std::string& part) const {
    for (const std::string& text : m_vTexts)
      if (text.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> m_vTexts;
  std::vector<TMessageButtons> m_vButtons;  // of each message, in order
  std::deque<TMessageAnswer> m_Answers;

 private:
  TEngineHost* m_pPrevious;
};
