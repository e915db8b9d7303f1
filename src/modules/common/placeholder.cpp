// A plain box for a module that does not do its work yet.
#include "modules/common/placeholder.h"

namespace zd::modules {

void ShowNotYetBox(App& app, const std::string& title, const std::string& line1,
                   const std::string& line2) {
  Kit& kit = app.kit;
  kit.MouseHide();
  kit.settings.messageTitle = title;
  kit.MessageOk(line1, line2);
  kit.MouseShow();
}

}  // namespace zd::modules
