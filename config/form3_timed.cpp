// The Timed tab: its settings can be changed only while timed commands are enabled. What the
// values do when saved belongs to the timed command itself.
#include "config/form3.h"

namespace sq {

// The values stay as they are, so unticking and ticking again gives the same settings back.
void Form3::TimeEnabled_Click() {
    const bool on = ui.TimeEnabled->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui.TimeFrame), static_cast<QWidget*>(ui.TimeCombo),
                       static_cast<QWidget*>(ui.Hr), static_cast<QWidget*>(ui.Min),
                       static_cast<QWidget*>(ui.TimePrompt)})
        w->setEnabled(on);
}

} // namespace sq
