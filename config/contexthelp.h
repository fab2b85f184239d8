// Context help for a window: Shift+F1, or the title bar's "?" where the window manager draws
// one, turns the pointer into a question mark; a click on a control then opens the help file at
// the control's topic, its dynamic property "helpContext".
#pragma once

class QWidget;

namespace sq {

// Once per window, after its controls exist. Lives as long as the window.
void InstallContextHelp(QWidget* window);

// The topic a click on w opens: w's own, else that of the nearest widget holding it within its
// window, the window included (so a window can give all its controls one topic); 0 for none.
int ContextHelpTopic(const QWidget* w);

} // namespace sq
