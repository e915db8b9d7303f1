// The sound module's screen.
#include "modules/sound/sound_screen.h"

#include "modules/common/module.h"
#include "modules/common/placeholder.h"
#include "platform/cp437.h"

namespace zd::sound {

void SoundScreen(App& app) {
  modules::ModuleSong song;
  if (auto problem = modules::ReadModuleSong(app, song)) {
    modules::ShowProblem(app, *problem);
    return;
  }
  modules::ShowNotYetBox(app, "Sound", "Das Abspielen gibt es noch nicht."_cp,
                         "Zurück zum Hauptprogramm."_cp);
}

}  // namespace zd::sound
