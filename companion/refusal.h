#pragma once
// What sq5dll tells the user about a refusal: one line for stderr, and the plain words of the
// message box.

#include "companion/perform.h"

namespace sq {

// The longest piece of a foreign text (an error message, an inhibitor's who or why) that a
// message carries; the rest is cut off and marked with "...".
constexpr int kForeignTextLimit = 300;

// text with control characters taken out (line breaks and tabs become blanks, escape sequences
// lose their ESC and so print as plain text) and cut to kForeignTextLimit characters.
QString ForeignText(const QString& text);

// The stderr line after "refused: ": the service, its error name and its text, and who blocks.
QString RefusalLine(const Failure& failure);

// The message box: what did not happen for switch sw (/S /R /D /W) and why, in plain words.
QString RefusalText(const QString& sw, const Failure& failure);

} // namespace sq
