#include "settings/live.h"

#include "app/forms.h"
#include "config/form3.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QListWidget>

namespace sq {

// Stored data the save never writes: a slot with a command but no name keeps its command and
// shows it as its name, so nothing stored is lost; empty slots close up.
EntryList StoredEntries(const SettingsCopy& c) {
    EntryList e;
    for (int i = 0; i < kSlots; ++i) {
        QString name = c.value("sqpop" + QString::number(i));
        const QString command = c.value("sqcom" + QString::number(i));
        if (name.isEmpty())
            name = command;
        if (name.isEmpty())
            continue;
        e.position[i] = static_cast<int>(e.names.size());
        e.names << name;
        e.commands << command;
    }
    return e;
}

// "0" to "7" select that position, moved along with its entry if slots closed up; anything else,
// or a position the list does not have, leaves the list with no selection.
int StoredGesture(const QString& value, const EntryList& e) {
    static const QStringList valid = {"0", "1", "2", "3", "4", "5", "6", "7"};
    if (!valid.contains(value))
        return -1;
    const int p = value.toInt();
    if (p < 2)
        return p;
    if (p - 2 >= kSlots || e.position[p - 2] < 0)
        return -1;
    return e.position[p - 2] + 2;
}

int GestureChoice(int g) {
    if (form3Loaded())
        return GestureLists()[g]->currentIndex();
    const SettingsCopy& c = Copy();
    return StoredGesture(c.value(kGestureKeys[g]), StoredEntries(c));
}

QString EntryCommand(int i) {
    if (form3Loaded()) {
        const QListWidget* commands = form3().ui.Commands;
        return i >= 0 && i < commands->count() ? commands->item(i)->text() : QString();
    }
    const QStringList commands = StoredEntries(Copy()).commands;
    return i >= 0 && i < commands.size() ? commands[i] : QString();
}

bool PromptOnShutdown() {
    if (form3Loaded())
        return form3().ui.PromptOnSD->isChecked();
    return Copy().value("sqprompt") == QLatin1String("y");
}

QString ScreenSaverFile() {
    if (form3Loaded())
        return form3().ui.SSfile->text();
    return Copy().value("sqssstr");
}

} // namespace sq
