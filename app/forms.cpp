#include "app/forms.h"

#include "commands/timed.h"
#include "config/advanced.h"
#include "config/form3.h"
#include "config/popuptab.h"
#include "settings/apply.h"
#include "settings/keys.h"

namespace sq {

namespace {
// Never destroyed at exit: the process ends without closing handlers, and a widget torn down
// by exit() after the display connection is gone (Qt calls exit() when the X server dies)
// would crash there.
Form3*& instance() {
    static Form3* f = nullptr;
    return f;
}
} // namespace

Form3& form3() {
    if (!instance()) {
        instance() = new Form3;
        ConnectTimedCommand();
        ConnectPopupTab(*instance());
        ConnectAdvancedTab(*instance());
        // Built on first use, the window takes the settings over from the copy: from here on
        // its controls are the live ones.
        if (Copy().loaded)
            LoadIntoForm3(Copy());
    }
    return *instance();
}

bool form3Loaded() {
    return instance() != nullptr;
}

void UnloadForm3() {
    delete instance();
    instance() = nullptr;
}

} // namespace sq
