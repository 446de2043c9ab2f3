/*
 * Supplies message captions in the user's language and reads numbers from field texts without
 * overflow.
 */
#include "view/dialogs/dialog_fields.h"

#include <cctype>
#include <climits>

#include "app/settings.h"

const char* DialogNoticeCaption(TDialogNotice notice) {
  if (notice == TDialogNotice::Warning) return SelectLangText("Ostrzeżenie", "Warning", "Увага");
  return SelectLangText("Informacja", "Information", "Інформація");
}

long long LeadingInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool bNegative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) bNegative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const int digit = text[i] - '0';
    // Tested before the multiplication, because signed overflow is undefined. The first digit that
    // would not fit ends the reading with the limit of the sign's side.
    if (value > (LLONG_MAX - digit) / 10) return bNegative ? LLONG_MIN : LLONG_MAX;
    value = value * 10 + digit;
  }
  return bNegative ? -value : value;
}
