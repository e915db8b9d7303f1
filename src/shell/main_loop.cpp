// Start-up, the main loop with its menu bar, and the dispatch of the chosen
// command.
#include "shell/main_loop.h"

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "shell/module_names.h"
#include "songs/song_files.h"

namespace zd {
namespace {

void AssignKitSettings(Kit& kit) {
  KitSettings& s = kit.settings;
  s.inputWidth = 80;
  s.inputColour = 0;
  s.inputMarkColour = 0;
  s.inputMarked = -1;
  s.buttonColour = 0x20;
  s.buttonHotColour = 0x2E;
  s.scrollLeftChar = 0x11;
  s.scrollRightChar = 0x10;
  s.scrollUpChar = 0x1E;
  s.scrollDownChar = 0x1F;
  s.scrollTrackChar = 0xB1;
  s.doubleClickTicks = 6;
  s.clickTicks = 4;
  s.keyUpperCase = 0;
}

void AssignMenuSettings(Kit& kit) {
  KitSettings& s = kit.settings;
  s.menuBarRow = 1;
  s.menuBarColour = 0x70;
  s.menuBarTitleColour = 0x47;
  s.menuItemColour = 0x70;
  s.menuHotColour = 0x74;
  s.menuSelectColour = 0x0F;
  s.menuItemGap = 4;
  s.menuCurrentItem = 0;
  s.menuKeepOpen = 0;
  s.pullDownShadow = 0;
  s.pullDownFrameColour = 0x78;
  s.pullDownItemColour = 0x70;
  s.pullDownGreyColour = 0x78;
  s.pullDownHotColour = 0x74;
  s.pullDownSelectColour = 0x0F;
  s.pullDownTitleColour = 0x7F;
  s.pullDownTitlePos = 2;
  s.pullDownFrame = 1;
  s.pullDownMaxRow = 24;
  s.pullDownMaxCol = 80;
}

void AssignDialogSettings(Kit& kit) {
  KitSettings& s = kit.settings;
  s.dialogTitlePos = 2;
  s.dialogShadow = 2;
  s.dialogFieldWidth = 25;
  s.fieldCursor = 1;
  s.messageTitlePos = 7;
  s.messageTitle = " Fehler ";
}

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

}  // namespace

bool StartUp(App& app) {
  Kit& kit = app.kit;
  Platform& pc = app.platform;
  // The screen starts as a plain 80 x 25 colour text screen.
  kit.ClearScreen(0x07);

  app.titlePrefix = "X";
  app.titleName = "KORDELA";

  app.homeDirectory = pc.dos.CurrentDirectory();
  if (!app.homeDirectory.empty() && app.homeDirectory.back() == '/') app.homeDirectory.pop_back();

  const Date today = pc.clock.Today();
  app.dateText = TwoDigits(today.month) + "-" + TwoDigits(today.day) + "-" +
                 std::to_string(today.year);
  app.dayText = app.dateText.substr(3, 2);
  app.monthText = app.dateText.substr(0, 2);
  app.yearText = app.dateText.substr(6, 4);

  kit.cursorHook = [&pc](int state) { pc.screen.ShowCursor(state != 0); };
  kit.idleHook = [] {};
  kit.KitInit();
  AssignKitSettings(kit);
  if (!kit.WindowStackInit()) {
    app.exitCode = 1;
    return false;
  }
  kit.MenuResultTarget(&app.menuResult[0]);
  AssignMenuSettings(kit);
  kit.DialogColours(1);
  AssignDialogSettings(kit);
  kit.DialogColours(1);

  app.fingeringTable.assign(kFingeringCapacity + 2, FingeringEntry{});
  app.fingeringCount = kFingeringCapacity;
  app.currentFingering = 1;

  app.printColour = 0x0F;
  kit.ClearScreen(app.printColour);

  ReadCurrentSong(app);
  return true;
}

Continuation MainLoop(App& app) {
  Kit& kit = app.kit;
  for (std::size_t i = 1; i < app.listItems.size(); ++i) app.listItems[i].clear();
  kit.MouseHide();
  app.screenTitle = "Übertragungsprogramm :  Noten auf Kordelagriffe"_cp;
  DrawScreenFrame(app);
  kit.MouseHide();

  // The kit takes the texts over, so the bar is built from the literals on
  // every pass.
  std::string labels[7] = {"[^-]", "^Datei", "^Editor", "^Grafik", "^Sound", "Ei^nstellungen",
                           "^Info"};
  std::string pullDowns[7] = {
      "",
      "{dh[ Datei ... ]"_cp + "^Lied hinzufügen       :"_cp + "^vorhandene bearbeiten :"_cp +
          "^beenden               :"_cp + "}",
      "",
      "",
      "",
      "{dh[ Einstellungen ... ]"_cp + "^Druckerparameter      :"_cp +
          "^Spielgeschwindigkeit  :"_cp + "}",
      "",
  };
  kit.MenuColours(0);
  kit.settings.pullDownShadow = 2;
  kit.settings.menuBarRow = 3;
  kit.MenuBarStart("");
  for (int i = 0; i < 7; ++i) kit.MenuBarAdd(labels[i], pullDowns[i]);
  return Continuation::MenuLoop;
}

namespace {

// Runs a module in place of the program; a module that is missing or cannot
// be started is a run-time error.
Continuation ChainTo(App& app, const std::string& module) {
  const std::string path = app.homeDirectory + "/" + module;
  if (const int error = app.platform.dos.CheckModule(path)) throw RunTimeError{error};
  app.chainPath = path;
  return Continuation::End;
}

}  // namespace

Continuation MenuLoop(App& app) {
  Kit& kit = app.kit;
  kit.MenuBarRun();
  kit.MenuCloseLevels(-1);
  kit.MouseShow();

  const int label = app.menuResult[0];
  const int entry = app.menuResult[1];
  const bool haveSong = !app.currentSongName.empty();
  if (label == 1) return Continuation::QuitConfirm;
  if (label == 2 && entry == 1) return Continuation::NewSongDialog;
  if (label == 2 && entry == 2) return Continuation::ArchiveBrowser;
  if (label == 2 && entry == 3) return Continuation::QuitConfirm;
  if (label == 3) return Continuation::EditorCommand;
  if (label == 4 && haveSong) return ChainTo(app, kGraphicsModule);
  if (label == 5 && haveSong) return ChainTo(app, kSoundModule);
  if (label == 4 || label == 5) return Continuation::NoSongNotice;
  if (label == 6 && entry == 1) {
    WriteReturnFile(app);
    return ChainTo(app, kPrinterModule);
  }
  if (label == 6 && entry == 2) return Continuation::SpeedDialog;
  if (label == 7) return Continuation::ShowInfo;
  if (kit.LastKey() == keys::kEsc) return Continuation::QuitConfirm;
  return Continuation::MenuLoop;
}

}  // namespace zd
