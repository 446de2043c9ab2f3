// The commands other areas of the window carry out. Each area replaces the
// no-op handlers of its section with its own, through
// MainWindow::SetCommandHandler, and keeps its code in its own files; the
// command table (view/command_table.cpp) already holds every item, key and
// text. A command without a handler does nothing.

#include "window/main_window.h"

namespace {

void Pending(MainWindow& window, std::initializer_list<uint16_t> ids) {
  for (uint16_t id : ids) window.SetCommandHandler(id, [](uint16_t) {});
}

}  // namespace

void AddPlugInCommands(MainWindow& window) {
  // ---- Clipboard, variants, tags, links and help --------------------------
  Pending(window, {Cmd::CopyProblem, Cmd::CopyWithoutVariants, Cmd::CopyWithoutVariantsOrTags, Cmd::CopyFen,
                   Cmd::CopyFullFen, Cmd::Paste, Cmd::PasteMirror, Cmd::CopyMovesShort, Cmd::CopyMovesFull,
                   Cmd::CopyVariantsShort, Cmd::CopyVariantsFull, Cmd::PanelCopyProblem, Cmd::PanelCopyFen,
                   Cmd::PanelNewInstance, Cmd::PositionId});
  Pending(window, {Cmd::SaveMainVariant, Cmd::SaveVariantAs, Cmd::ShowMainVariant, Cmd::AnimateMainVariant,
                   Cmd::ShowVariant, Cmd::AnimateVariant, Cmd::StopAnimation, Cmd::RenameVariant,
                   Cmd::RemoveVariant, Cmd::BranchFirst});
  Pending(window, {Cmd::AddTag, Cmd::RemoveTag});
  Pending(window, {Cmd::OpenLink, Cmd::CopyLink, Cmd::SearchPdb, Cmd::SearchYacpdb});
  Pending(window, {Cmd::ManualPicture, Cmd::Readme, Cmd::FaqPage, Cmd::SolveModesPage, Cmd::ThreadHelp});

  // ---- Dialogs and problem search -----------------------------------------
  Pending(window, {Cmd::FindProblem, Cmd::FindNext, Cmd::FindPrevious, Cmd::SimilarPositions, Cmd::Options,
                   Cmd::SortIndications, Cmd::About, Cmd::SolveModes, Cmd::RedirectChoose});
  Pending(window, {Cmd::SaveRegister, Cmd::SaveRegisterAs, Cmd::SaveAndPinRegister, Cmd::LoadRegister,
                   Cmd::LoadRegisterFrom, Cmd::RegisterStatus});

  // ---- The window's in-place editors and boxes ----------------------------
  Pending(window, {Cmd::AddComment, Cmd::EditComment});

  // ---- Generation and register tools --------------------------------------
  Pending(window, {Cmd::Precalculate, 188, Cmd::CheckPartialData, Cmd::MaxMateNext, Cmd::MaxMatePrevious,
                   Cmd::PositionInformation, Cmd::PasteByIndex, Cmd::NextOfType, Cmd::PreviousOfType,
                   Cmd::GlobalRegisterStatus, Cmd::VerifyData, Cmd::VerifyDataResume, Cmd::ScanFens,
                   Cmd::DoubtfulVerdict, Cmd::NewEngineMoveProblem});
}
