// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The printer dialog: one radio group per choice, a number field for the
// copies, F8 stores and Esc leaves.
#include "modules/printer/printer_screen.h"

#include <algorithm>
#include <optional>

#include "modules/common/module.h"
#include "store/printer_settings.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keys.h"

namespace zd::printer {
namespace {

// At most this many printers are offered; more would not fit the dialog.
constexpr std::size_t kMostPrinters = 8;
constexpr std::size_t kShownNameWidth = 24;

constexpr int kHeight = 18;
constexpr int kWidth = 70;
constexpr int kHeadlineColour = Attr(Fore::White, Back::Green);  // as the speed dialog's headline
constexpr int kWhyColour = Attr(Fore::Red, Back::LightGrey);

// The option text of a printer: no "^" (it would mark a hotkey) and no ":"
// (it ends an option).
std::string OptionText(const std::string& name, bool isDefault) {
  std::string text = name.substr(0, kShownNameWidth);
  std::replace(text.begin(), text.end(), '^', '\'');
  std::replace(text.begin(), text.end(), ':', '.');
  return isDefault ? text + " (Standard)" : text;
}

struct DialogValues {
  int printer = 1;  // option number
  int paper = kA4;
  std::string copies = "1";
  int staffSize = kMedium;
};

// The list offered: the server's printers, then "PDF-Datei".
std::vector<std::string> Offered(const Destinations& destinations) {
  std::vector<std::string> names(destinations.names.begin(),
                                 destinations.names.begin() +
                                     static_cast<long>(std::min(kMostPrinters, destinations.names.size())));
  names.push_back(kPdfFile);
  return names;
}

DialogValues StartValues(const std::vector<std::string>& offered, const Destinations& destinations,
                         const std::optional<PrinterSettings>& stored) {
  DialogValues values;
  const PrinterSettings settings = stored.value_or(PrinterSettings{});
  auto at = std::find(offered.begin(), offered.end(), settings.printer);
  if (!stored && destinations.defaultIndex >= 0 &&
      destinations.defaultIndex < static_cast<int>(offered.size()) - 1) {
    at = offered.begin() + destinations.defaultIndex;
  }
  if (at == offered.end()) at = offered.end() - 1;
  values.printer = static_cast<int>(at - offered.begin()) + 1;
  values.paper = settings.paper;
  values.copies = std::to_string(settings.copies);
  values.staffSize = settings.staffSize;
  return values;
}

// One round of the dialog; true when the user stored with F8.
bool RunDialog(ModuleApp& app, const std::vector<std::string>& offered, const Destinations& destinations,
               DialogValues& values) {
  Kit& kit = app.kit;
  std::string options;
  for (std::size_t i = 0; i < offered.size(); ++i) {
    const bool isDefault = static_cast<int>(i) == destinations.defaultIndex;
    options += (i + 1 == offered.size() ? std::string(kPdfFile) : OptionText(offered[i], isDefault)) + ":";
  }
  kit.MouseHide();
  int row = 0;
  int col = 0;
  kit.settings.dialogFieldWidth = 60;
  kit.DialogOpen(row, col, kHeight, kWidth, "", -1);
  kit.AddChoiceField(3, 3, "Drucker :", 4, 3, options, values.printer);
  kit.AddChoiceField(3, 48, "Papier :", 4, 48, "A^4:^Letter:", values.paper);
  kit.AddInputField(7, 48, "Exemplare :", 7, 60, 2, values.copies);
  kit.AddChoiceField(9, 48, "Notengröße :"_cp, 10, 48, "^klein:^mittel:^groß:"_cp, values.staffSize);
  app.platform.screen.ShowCursor(false);
  kit.Print(row + 1, col + 1, "  Druckerparameter" + std::string(kWidth - 20, ' '), kHeadlineColour);
  if (!destinations.why.empty()) {
    kit.Print(row + 13, col + 3, destinations.why.substr(0, kWidth - 6), kWhyColour);
  }
  kit.AddButton(row + 15, col + 40, "  speichern  ", keys::kF8);
  kit.AddButton(row + 15, col + 14, "   zurück   "_cp, keys::kEsc);
  kit.MouseShow();
  for (;;) {
    kit.DialogRun();
    const uint16_t key = kit.LastKey();
    if (key == keys::kEsc || key == keys::kF8) {
      kit.DialogClose();
      return key == keys::kF8;
    }
  }
}

}  // namespace

void PrinterScreen(ModuleApp& app, const PrinterDevices& devices) {
  ReturnTarget target;
  if (auto problem = ReadReturnFile(app.homeDirectory, devices.findProgram, target)) {
    // The way back stays the main program's.
    modules::ShowProblem(app, *problem);
    return;
  }
  app.chainPath = target.programPath;
  app.titlePrefix = target.titlePrefix;
  app.titleName = target.titleName;
  DrawScreenFrame(app);

  std::optional<PrinterSettings> stored;
  try {
    stored = ReadPrinterSettings(app.homeDirectory);
  } catch (const RunTimeError&) {
    // An unreadable settings file is replaced by the one stored next.
  }
  const Destinations destinations = devices.destinations();
  const std::vector<std::string> offered = Offered(destinations);
  DialogValues values = StartValues(offered, destinations, stored);
  for (;;) {
    if (!RunDialog(app, offered, destinations, values)) return;
    const double copies = LeadingValue(values.copies);
    if (copies >= 1 && copies <= kMostCopies && copies == static_cast<int>(copies)) {
      const PrinterSettings settings{offered[static_cast<std::size_t>(values.printer - 1)],
                                     std::clamp(values.paper, kA4, kLetter),
                                     static_cast<int>(copies),
                                     std::clamp(values.staffSize, kSmall, kLarge)};
      WritePrinterSettings(app.homeDirectory, settings);
      return;
    }
    app.platform.speaker.Beep();
  }
}

}  // namespace zd::printer
