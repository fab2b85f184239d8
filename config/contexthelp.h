// Context help for a window: Shift+F1, or the title bar's "?" where the window manager draws
// one, turns the pointer into a question mark; a click on a control then opens the help file at
// the control's topic, its dynamic property "helpContext".
#pragma once

class QAbstractButton;
class QWidget;

namespace sq {

// Once per window, after its controls exist. Lives as long as the window.
void InstallContextHelp(QWidget* window);

// Where the window manager draws no "?" in the title bar, a "?" button of parent's own that
// enters the mode the title bar's button and Shift+F1 enter, for the caller to place. Null
// where the title bar has one.
QAbstractButton* ContextHelpButton(QWidget* parent);
// The same button at the page's top right, kept there as the page is resized.
QAbstractButton* AddContextHelpButton(QWidget* page);

// The side of that button, in pixels.
constexpr int kContextHelpButtonSize = 16;

// The topic a click on w opens: w's own, else that of the nearest widget holding it within its
// window, the window included (so a window can give all its controls one topic); 0 for none.
int ContextHelpTopic(const QWidget* w);

} // namespace sq
