// The fixed frame of the screen: desktop, title rows with name and date, and
// the status row with the current song.
#include "platform/cp437.h"
#include "shell/globals.h"

namespace zd {
namespace {

constexpr int kDesktop = 0x0B;      // light cyan on black
constexpr int kTitleRow = 0x6F;     // white on brown
constexpr int kTitleRule = 0x63;    // cyan on brown
constexpr int kNamePrefix = 0x1E;   // yellow on blue
constexpr int kName = 0x1C;         // light red on blue
constexpr int kNameRule = 0x13;     // cyan on blue
constexpr int kStatusRow = 0x60;    // black on brown
constexpr int kSongBox = 0x4E;      // yellow on red
constexpr uint8_t kDoubleLine = 0xCD;

}  // namespace

void DrawScreenFrame(App& app) {
  Kit& kit = app.kit;
  Screen& screen = app.platform.screen;
  kit.MouseHide();
  kit.ShadeScreen(kDesktop);

  screen.ShowCursor(false);
  kit.Print(1, 1, std::string(Screen::kCols, ' '), kTitleRow);
  kit.Print(2, 1, std::string(Screen::kCols, static_cast<char>(kDoubleLine)), kTitleRule);
  kit.Print(1, 4, " " + app.titlePrefix, kNamePrefix);
  kit.Print(1, 5 + static_cast<int>(app.titlePrefix.size()), app.titleName + " ", kName);
  const std::size_t ruleLength = app.titlePrefix.size() + app.titleName.size() + 2;
  kit.Print(2, 4, std::string(ruleLength, static_cast<char>(kDoubleLine)), kNameRule);
  kit.Print(1, 15, " " + app.screenTitle + " ", kTitleRow);
  kit.Print(2, 57,
            " " + kit.WeekdayName() + " " + app.dayText + "." + app.monthText + "." +
                app.yearText + " ",
            kTitleRule);

  kit.Print(25, 1, std::string(Screen::kCols, ' '), kStatusRow);
  // The title rows cannot be reached with the mouse.
  kit.MouseLimit(3, 1, 23, 80);
  kit.MouseShow();
  if (!app.currentSongName.empty()) {
    kit.Print(25, 1, " aktuelles Lied :  "_cp, kStatusRow);
    kit.Print(25, 20, " " + app.currentSongName + ".git * " + app.currentSongText + " ", kSongBox);
  }
}

}  // namespace zd
