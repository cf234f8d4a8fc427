#pragma once
// Key codes and shift states as the program's key handlers expect them.
#include <Qt>

namespace ruzi {

// The old platform's key code of a Qt key (13 Enter, 9 Tab, 27 Escape, 37-40 arrows,
// 48-57 digits, 65-90 letters, 112-135 F1-F24, ...); other keys below 128 keep their
// code, the rest give 0.
int VbKeyCode(int qtKey);
// The old platform's shift state: 1 Shift, 2 Ctrl, 4 Alt, added up.
int VbShiftState(Qt::KeyboardModifiers mods);

}  // namespace ruzi
