// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The printer dialog: the printer chosen from a list of every queue, radio
// groups for paper and staff size, a number field for the copies; F8
// stores and Esc leaves.
#include "modules/printer/printer_screen.h"

#include <algorithm>
#include <optional>

#include "modules/common/module.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "screenkit/list_window.h"
#include "store/printer_settings.h"

namespace zd::printer {
namespace {

constexpr int kHeight = 18;
constexpr int kWidth = 70;
constexpr Colour kHeadlineColour =
    Attr(Fore::White, Back::Green);  // as the speed dialog's headline
constexpr Colour kWhyColour = Attr(Fore::Red, Back::LightGrey);
constexpr Colour kChosenColour = Attr(Fore::Black, Back::Cyan);  // as a field
constexpr int kChosenWidth = 40;

// The printer list: as wide as a name the record's field holds, with room
// for what is said about it.
constexpr int kListWidth = 58;
constexpr int kListRows = 16;
constexpr int kShownName = 40;
constexpr char kCutMark = '\xAF';  // », where a longer name is cut

const char* const kPdfOnly = "PDF-Datei (nur die Datei, kein Drucker)";

// One line of the list: a queue, or the PDF only (queue "").
struct Choice {
  std::string queue;
  std::string note;  // what is said after the name (CP437)
};

// A queue's name as the screen shows it: in code page 437 where it has the
// letters, cut with a mark where it is longer than the list has room for.
std::string ShownName(const std::string& queue) {
  std::string shown = Cp437(queue);
  if (static_cast<int>(shown.size()) > kShownName) {
    shown.resize(kShownName - 1);
    shown += kCutMark;
  }
  return shown;
}

std::string ChoiceText(const Choice& choice) {
  if (choice.queue.empty()) return Cp437(kPdfOnly);
  return ShownName(choice.queue) + choice.note;
}

// The default first, the other queues as the server lists them, a stored
// queue the server does not have (so that F8 does not drop it), and the
// PDF only last, apart from every queue, also one called "PDF-Datei".
std::vector<Choice> Offered(const Destinations& destinations,
                            const std::optional<PrinterSettings>& stored) {
  std::vector<Choice> choices;
  const int count = static_cast<int>(destinations.names.size());
  if (destinations.defaultIndex >= 0 && destinations.defaultIndex < count) {
    choices.push_back(
        {destinations.names[static_cast<std::size_t>(destinations.defaultIndex)], " (Standard)"});
  }
  for (int i = 0; i < count; ++i) {
    if (i != destinations.defaultIndex)
      choices.push_back({destinations.names[static_cast<std::size_t>(i)], ""});
  }
  if (stored && !stored->printer.empty() &&
      std::none_of(choices.begin(), choices.end(),
                   [&](const Choice& c) { return c.queue == stored->printer; })) {
    choices.push_back({stored->printer, " (nicht am Server)"});
  }
  choices.push_back({"", ""});
  return choices;
}

struct DialogValues {
  int printer = 1;  // line of the list, from 1
  int paper = kA4;
  std::string copies = "1";
  int staffSize = kMedium;
};

DialogValues StartValues(const std::vector<Choice>& offered, const Destinations& destinations,
                         const std::optional<PrinterSettings>& stored) {
  DialogValues values;
  const PrinterSettings settings = stored.value_or(PrinterSettings{});
  int line = static_cast<int>(offered.size());  // the PDF only
  if (stored) {
    for (std::size_t i = 0; i < offered.size(); ++i) {
      if (offered[i].queue == settings.printer) line = static_cast<int>(i) + 1;
    }
  } else if (destinations.defaultIndex >= 0) {
    line = 1;
  }
  values.printer = line;
  values.paper = settings.paper;
  values.copies = std::to_string(settings.copies);
  values.staffSize = settings.staffSize;
  return values;
}

enum class Outcome { Store, Leave, ChoosePrinter };

// One round of the dialog.
Outcome RunDialog(ModuleApp& app, const std::vector<Choice>& offered,
                  const Destinations& destinations, DialogValues& values) {
  Kit& kit = app.kit;
  kit.MouseHide();
  int row = 0;
  int col = 0;
  kit.settings.dialogFieldWidth = 60;
  kit.DialogOpen(row, col, kHeight, kWidth, "", -1);
  kit.AddChoiceField(3, 48, "Papier :", 4, 48, "A^4:^Letter:", values.paper);
  kit.AddInputField(7, 48, "Exemplare :", 7, 60, 2, values.copies);
  kit.AddChoiceField(9, 48, "Notengröße :"_cp, 10, 48, "^klein:^mittel:^groß:"_cp,
                     values.staffSize);
  app.platform.screen.ShowCursor(false);
  kit.Print(row + 1, col + 1, "  Druckerparameter" + std::string(kWidth - 20, ' '),
            kHeadlineColour);
  kit.Print(row + 3, col + 3, "Drucker :", kit.settings.dialogTextColour);
  std::string chosen = ChoiceText(offered[static_cast<std::size_t>(values.printer - 1)]);
  chosen.resize(kChosenWidth, ' ');
  kit.Print(row + 4, col + 3, chosen.substr(0, kChosenWidth), kChosenColour);
  kit.AddButton(row + 6, col + 3, " F2 anderer Drucker ", keys::kF2);
  if (!destinations.why.empty()) {
    kit.Print(row + 13, col + 3, destinations.why.substr(0, kWidth - 6), kWhyColour);
  }
  kit.AddButton(row + 15, col + 40, "  speichern  ", keys::kF8);
  kit.AddButton(row + 15, col + 14, "   zurück   "_cp, keys::kEsc);
  kit.MouseShow();
  for (;;) {
    kit.DialogRun();
    const uint16_t key = kit.LastKey();
    if (key == keys::kEsc || key == keys::kF8 || key == keys::kF2) {
      kit.DialogClose();
      return key == keys::kF8    ? Outcome::Store
             : key == keys::kEsc ? Outcome::Leave
                                 : Outcome::ChoosePrinter;
    }
  }
}

// The scrolling list of every choice, at the one chosen; Enter takes a
// line, Esc keeps the choice as it was.
void ChoosePrinter(ModuleApp& app, const std::vector<Choice>& offered, DialogValues& values) {
  const int count = static_cast<int>(offered.size());
  if (static_cast<int>(app.listItems.size()) <= count)
    app.listItems.resize(static_cast<std::size_t>(count) + 1);
  for (int k = 1; k <= count; ++k) {
    app.listItems[static_cast<std::size_t>(k)] =
        ChoiceText(offered[static_cast<std::size_t>(k - 1)]);
  }
  // The window full from its first row to its last, the chosen line on it
  // and marked: near the end of the list the page starts earlier.
  const int rows = std::min(count, kListRows);
  app.listFirst = std::clamp(values.printer, 1, count - rows + 1);
  const int picked = SelectFromList(app, " Drucker wählen "_cp,
                                    ListPlace{count, 12, 3, rows, kListWidth, 0, values.printer});
  app.kit.MouseHide();
  app.kit.CloseWindow();
  if (picked >= 1 && picked <= count) values.printer = picked;
}

// Esc while the server is asked gives up the asking; nothing else waits.
bool NoEscYet(ModuleApp& app) {
  const InputEvent event = app.platform.input.WaitAtMost(0);
  return !(event.type == InputEvent::Type::Key && event.key == keys::kEsc);
}

// The server is asked while a box says so: a server that does not answer
// must not leave an empty screen.
Destinations AskServer(ModuleApp& app, const PrinterDevices& devices) {
  Kit& kit = app.kit;
  const KitSettings& s = kit.settings;
  kit.MouseHide();
  kit.OpenWindow(9, 20, 7, 42, s.dialogColour, s.dialogFrame, s.dialogShadow);
  kit.Print(11, 23, "Frage den Druckserver ...", s.dialogTextColour);
  kit.Print(13, 23, "Esc bricht ab", s.dialogTextColour);
  app.platform.screen.Present();
  Destinations destinations = devices.destinations([&app] { return NoEscYet(app); });
  kit.CloseWindow();
  kit.MouseShow();
  return destinations;
}

// A queue whose name the settings file could not give back as it is (a
// blank or a line feed in it, longer than CUPS allows: only a strange
// server lists such a name) is not offered; a line says so.
void LeaveOutUnstorable(Destinations& destinations) {
  std::vector<std::string> kept;
  int defaultIndex = -1;
  for (std::size_t i = 0; i < destinations.names.size(); ++i) {
    if (!StorableQueueName(destinations.names[i])) continue;
    if (static_cast<int>(i) == destinations.defaultIndex)
      defaultIndex = static_cast<int>(kept.size());
    kept.push_back(destinations.names[i]);
  }
  const std::size_t left = destinations.names.size() - kept.size();
  if (left == 0) return;
  destinations.names = std::move(kept);
  destinations.defaultIndex = defaultIndex;
  if (destinations.why.empty()) {
    destinations.why = Cp437(std::to_string(left) + " Drucker mit unbrauchbarem Namen ausgelassen");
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
  Destinations destinations = AskServer(app, devices);
  LeaveOutUnstorable(destinations);
  const std::vector<Choice> offered = Offered(destinations, stored);
  DialogValues values = StartValues(offered, destinations, stored);
  for (;;) {
    const Outcome outcome = RunDialog(app, offered, destinations, values);
    if (outcome == Outcome::Leave) return;
    if (outcome == Outcome::ChoosePrinter) {
      ChoosePrinter(app, offered, values);
      continue;
    }
    const double copies = LeadingValue(values.copies);
    if (copies >= 1 && copies <= kMostCopies && copies == static_cast<int>(copies)) {
      const PrinterSettings settings{offered[static_cast<std::size_t>(values.printer - 1)].queue,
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
