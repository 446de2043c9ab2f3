#pragma once
// A host for tests that records the messages that need no answer and gives
// every question its default answer; it is the current host while it lives.

#include <string>
#include <vector>

#include "app/host.h"

class TInformHost : public TEngineHost {
 public:
  TInformHost() : m_pPrevious(SetCurrentHost(this)) {}
  ~TInformHost() override { SetCurrentHost(m_pPrevious); }
  TInformHost(const TInformHost&) = delete;
  TInformHost& operator=(const TInformHost&) = delete;

  TMessageAnswer MessageBox(const std::string&, const std::string&, TMessageButtons,
                            TMessageAnswer defaultAnswer) override {
    return defaultAnswer;
  }
  void Inform(const std::string& caption, const std::string& text) override {
    m_Messages.push_back(caption + ": " + text);
  }
  std::vector<std::string> m_Messages;

 private:
  TEngineHost* m_pPrevious;
};
