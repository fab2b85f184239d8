// The Desktop Icon tab: its one button opens the shortcut wizard, which minimizes this window.
#include "config/form3.h"

#include "wizard/wizard.h"

namespace sq {

void Form3::createbutt_Click() {
    ShowWizard();
}

} // namespace sq
