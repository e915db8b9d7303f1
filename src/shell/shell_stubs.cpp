// PLACEHOLDER until written.
#include "shell/error_handler.h"
#include "shell/main_loop.h"
#include "shell/notices.h"
#include "shell/speed_dialog.h"

namespace zd {

// With these bodies a run ends after one step: StartUp returns true, so RunProgram goes to
// MainLoop, which answers End at once.
bool StartUp(App&) { return true; }
Continuation MainLoop(App&) { return Continuation::End; }
Continuation MenuLoop(App&) { return Continuation::End; }
Continuation ShowNotice(App&) { return Continuation::End; }
Continuation ResumeAtTarget(App&) { return Continuation::End; }
// Leaves confirmAnswer as it was, so a caller reads whatever value stood there before.
void AskYesNo(App&) {}
Continuation ShowInfo(App&) { return Continuation::End; }
Continuation NoSongNotice(App&) { return Continuation::End; }
Continuation QuitConfirm(App&) { return Continuation::End; }
Continuation SpeedDialog(App&) { return Continuation::End; }
void ShowRunTimeError(App&, int) {}
void DrawScreenFrame(App&) {}
double LeadingValue(const std::string&) { return 0; }
std::string NumberText(double) { return ""; }

}  // namespace zd
