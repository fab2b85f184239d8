#include "app/forms.h"

#include "commands/timed.h"
#include "config/advanced.h"
#include "config/form3.h"
#include "config/popuptab.h"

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
