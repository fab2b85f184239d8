#include "app/forms.h"

#include "commands/timed.h"
#include "config/advanced.h"
#include "config/form3.h"
#include "config/popuptab.h"
#include "settings/apply.h"
#include "settings/keys.h"

namespace sq {

namespace {
std::unique_ptr<Form3>& instance() {
    static std::unique_ptr<Form3> f;
    return f;
}
} // namespace

Form3& form3() {
    if (!instance()) {
        instance() = std::make_unique<Form3>();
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
    instance().reset();
}

} // namespace sq
