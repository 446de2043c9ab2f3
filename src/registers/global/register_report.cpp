// The report of the global registers in memory.

#include "registers/global/register_report.h"

#include <map>

#include "app/host.h"
#include "app/settings.h"
#include "registers/global/global_register.h"

namespace {

// Builds a localized text on the global registers in memory and shows it in a message box. The
// text starts with total memory use, adds a line on loads only while some are pending, then lists
// the collected entries in key order. Entries without a size are gathered into one closing line.
// With no container, nothing is shown.
constexpr uint64_t MIB = uint64_t(1) << 20;
constexpr uint64_t MS_PER_SECOND = 1000;

}  // namespace

std::string FormatGlobalRegisterStatus(TGlobalRegisterContainer& container) {
  std::string text = SelectLangText("Bieżący rozmiar globalnego rejestru w pamięci: ",
                                    "Current size of global register in memory: ",
                                    "Поточний розмір глобального реєстру в пам'яті: ") +
                     std::to_string(container.GetMemoryUsage() / MIB) + " MB";
  size_t pending;
  {
    // Both locks cover only this count and are released before the entries are collected, so the
    // two parts may reflect different moments.
    std::lock_guard load(container.m_csLoad);
    std::lock_guard lock(container.m_csPending);
    pending = container.m_mapPendingLoads.size();
  }
  if (pending)
    text += SelectLangText("\nŁadowanie ", "\nLoading ", "Завантаження ") + std::to_string(pending) +
            SelectLangText(" rejestru/ów w toku.", " register(s) pending.", "регістри/ів в очікуванні.");
  std::map<std::string, TGlobalRegisterContainer::TRegisterInfo> entries;
  container.CollectRegisterReport(entries);
  if (entries.empty()) return text;
  text += SelectLangText("\n\nSzczegóły:\n", "\n\nDetails:\n", "\n\nДеталі:\n");
  // Read after the collection so that copied access times do not lie ahead of it; the unsigned
  // subtraction below would otherwise wrap.
  const uint64_t now = container.Clock().NowMs();
  std::string unavailable;
  for (const auto& [key, info] : entries) {
    // -1 marks an entry without a size; divided like the others it would print as 0 MB.
    if (info.m_nSize == -1) {
      unavailable += key + " ";
      continue;
    }
    text += key + " " + std::to_string(info.m_nSize / int64_t(MIB)) + " MB";
    // The age appears only at use count zero, rounded to the nearest second: 1499 ms gives 1, 1500
    // ms gives 2.
    if (info.m_nUseCount != 0)
      text += " AllocCount=" + std::to_string(info.m_nUseCount);
    else
      text += " LastAccess " + std::to_string((now - info.m_nLastAccess + MS_PER_SECOND / 2) / MS_PER_SECOND) +
              " sec(s). ago";
    text += "\n";
  }
  if (!unavailable.empty())
    text += unavailable + "-" +
            SelectLangText(" niedostępny/zbędny/za mało pamięci\n", " unavailable/redundant/not enough memory\n",
                           " недоступний/надлишковий/недостатньо пам'яті\n");
  return text;
}

void ShowGlobalRegisterStatus() {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  if (!container) return;
  CurrentHost().MessageBox(SelectLangText("Informacja", "Information", "Інформація"),
                           FormatGlobalRegisterStatus(*container), TMessageButtons::Ok, TMessageAnswer::Ok);
}
