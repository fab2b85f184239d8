// What a screen reader hears of a window: dialogs reported as dialogs, names without the
// blanks some captions carry (the captions themselves keep them).
#pragma once

class QWidget;

namespace sq {

// Once per window, after its controls exist.
void MakeAccessible(QWidget* window);

} // namespace sq
