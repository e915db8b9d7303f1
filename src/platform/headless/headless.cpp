// The test machine.
#include "platform/headless/headless.h"
#include "platform/errors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace zd::headless {

std::string HeadlessScreen::Text(int row, int col, int count) const {
  std::string out;
  for (int c = col; c < col + count; ++c) out.push_back(static_cast<char>(Get(row, c).ch));
  return out;
}

std::string HeadlessScreen::Dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += Cp437ToUtf8(Row(r));
    out += '\n';
  }
  return out;
}

int HeadlessSpeaker::BeepCount() const { return ToneCount(800); }

int HeadlessSpeaker::ToneCount(int hertz) const {
  int n = 0;
  for (const ToneRecord& t : tones) n += t.hertz == hertz;
  return n;
}

void HeadlessInput::Type(const std::string& cp437) {
  for (const char c : cp437) Key(keys::CharKey(static_cast<uint8_t>(c)));
}

void HeadlessInput::Click(int row, int col) {
  script.push_back({ScriptStep::Type::Down, 0, row, col});
  script.push_back({ScriptStep::Type::Up, 0, row, col});
}

InputEvent HeadlessInput::Wait() {
  ++waits;
  // Each wait takes a tick of the machine's time, so that timed things move on.
  clock_.now += 1;
  while (!script.empty() && (script.front().type == ScriptStep::Type::Advance ||
                              script.front().type == ScriptStep::Type::Action)) {
    ScriptStep step = std::move(script.front());
    script.pop_front();
    if (step.type == ScriptStep::Type::Advance) {
      clock_.now += step.row;
    } else {
      step.action();
    }
  }
  if (script.empty()) throw ScriptEnded{};
  const ScriptStep step = script.front();
  script.pop_front();
  InputEvent event;
  switch (step.type) {
    case ScriptStep::Type::Key:
      event.type = InputEvent::Type::Key;
      event.key = step.key;
      break;
    case ScriptStep::Type::Down:
      SetMouse(step.row, step.col, true);
      event.type = InputEvent::Type::MouseDown;
      break;
    case ScriptStep::Type::Up:
      SetMouse(step.row, step.col, false);
      event.type = InputEvent::Type::MouseUp;
      break;
    case ScriptStep::Type::Move:
      SetMouse(step.row, step.col, MouseButton());
      event.type = InputEvent::Type::MouseMove;
      break;
    case ScriptStep::Type::HangUp:
      throw HangUp{};
    case ScriptStep::Type::Woken:
      NoWakeUp();
      event.type = InputEvent::Type::Woken;
      break;
    case ScriptStep::Type::Advance:
    case ScriptStep::Type::Action:
      break;
  }
  event.row = MouseRow();
  event.col = MouseCol();
  return event;
}

int HeadlessDos::CheckModule(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? 53 : 75;
  if (access(path.c_str(), X_OK) != 0) return 70;
  return 0;
}

}  // namespace zd::headless
