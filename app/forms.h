// The windows that live for the whole run, reached by name as the rest of the program needs.
#pragma once

#include <memory>

namespace sq {

class Form3;

// The Configure window, created hidden on first use and filled from the settings loaded by then.
Form3& form3();
// Whether it exists yet.
bool form3Loaded();
// Drops the window (tests start each case with a fresh one).
void UnloadForm3();

} // namespace sq
