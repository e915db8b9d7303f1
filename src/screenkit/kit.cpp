// The kit object and its start-up.
#include "screenkit/kit.h"

#include "screenkit/dialog_state.h"
#include "screenkit/menu_state.h"

namespace zd {

Kit::Kit(Platform& platform)
    : platform_(platform),
      menu_(std::make_unique<MenuState>()),
      dialog_(std::make_unique<DialogState>()) {}

Kit::~Kit() = default;

}  // namespace zd
