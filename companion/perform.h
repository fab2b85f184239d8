#pragma once
// Carries out one action of sq5dll; the refusal, if any, comes back as text for the user.

#include "companion/actions.h"

#include <optional>

namespace sq {

// Empty when the call was made and answered without error, or the program started; otherwise
// why not, naming the D-Bus error or the failure to start. Never tries anything else.
std::optional<QString> PerformAction(const CompanionAction& action);

} // namespace sq
