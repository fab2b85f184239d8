/*
 * Turns stored settings into what the Configure window and the tray show, and reads the chosen
 * colour back. SelectColour and SelectedColour share one table of names and buttons, so both
 * directions agree. The custom icon sits in one static slot that LoadCustomIcon fills and
 * CustomIcon reads; neither touches the window, so the tray picture can be had without it.
 */
#include "settings/apply.h"

#include "app/forms.h"
#include "app/pictures.h"
#include "app/program.h"
#include "commands/reporterror.h"
#include "config/advanced.h"
#include "config/form3.h"
#include "platform/platform.h"

#include <QImageReader>
#include <QPixmap>

namespace sq {

namespace {
QIcon& lastCustomIcon() {
    static QIcon icon;
    return icon;
}

// The member pointer names a button without needing a window; it is resolved against the form's ui
// at each use.
struct Colour {
    const char* name;
    QRadioButton* Ui::Form3::*option;
};
const Colour kColours[] = {{"gray", &Ui::Form3::gray},
                           {"red", &Ui::Form3::red},
                           {"blue", &Ui::Form3::blue},
                           {"cyan", &Ui::Form3::cyan},
                           {"cust", &Ui::Form3::cust}};
} // namespace

QString StoreMessage() {
    return WithContact(QStringLiteral("Snapquit could not open the system registry.  For more "
                                      "information, "));
}

void TellSetAsideStore() {
    const QString aside = platform().takeSetAsideStore();
    if (aside.isEmpty())
        return;
    platform().setBusy(false);
    platform().messageBox(
        QStringLiteral("Snapquit could not understand its settings file, so it has kept that "
                       "file unchanged as ") +
            aside + QStringLiteral(" and started new settings."),
        MB::IconExclamation, QStringLiteral("Snapquit"), HelpFilePath(), 18);
}

QString IconFileMessage(const QString& path) {
    return QStringLiteral("Snapquit could not read the file ") + path +
           QStringLiteral(".  Make sure this file exists and is a Windows compatible icon file");
}

void SetWindowsDirectory(const QString& dir) {
    Form3& f = form3();
    f.ui.sqwin->setText(dir);
    // A directory that is missing here (the classic default, for one) leaves the lists as they
    // were and sqwin with the text as given.
    PointListsAt(f, dir);
}

void SelectColour(const QString& colour) {
    Form3& f = form3();
    for (const Colour& c : kColours) {
        if (colour != QLatin1String(c.name))
            continue;
        if (colour == QLatin1String("cust")) {
            // The option's own handling would ask for a file; the load is only restoring it.
            f.ignoreme = QStringLiteral("yes");
            (f.ui.*c.option)->setChecked(true);
            // Cleared at once, so that a later choice of this option by the user asks for a file
            // again.
            f.ignoreme.clear();
        } else {
            (f.ui.*c.option)->setChecked(true);
        }
    }
}

QString SelectedColour() {
    for (const Colour& c : kColours)
        if ((form3().ui.*c.option)->isChecked())
            return QString::fromLatin1(c.name);
    return {};
}

QIcon ColourIcon() {
    return ColourPicture(SelectedColour());
}

QIcon ColourPicture(const QString& colour) {
    // Red is not listed because it is the fallback: "red", "cust" and an empty text all pass the
    // loop and end in the last line.
    for (const char* name : {"gray", "blue", "cyan"})
        if (colour == QLatin1String(name))
            return pictures::TwoSizes(colour);
    return pictures::TwoSizes(QStringLiteral("red"));
}

QIcon LoadIconFile(const QString& path) {
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    // One read takes one image, the first where an icon file holds several.
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return QIcon(QPixmap::fromImage(image));
}

bool LoadCustomIcon(const QString& path) {
    const QIcon icon = LoadIconFile(path);
    if (icon.isNull())
        return false;
    // Reached only after a good read, so a failed load keeps the icon loaded before.
    lastCustomIcon() = icon;
    return true;
}

bool ShowCustomIcon() {
    Form3& f = form3();
    // The path must be in custfile before the call. On failure the preview is left as it was, and
    // LoadIntoForm3 then hides it and selects red.
    if (!LoadCustomIcon(f.custfile))
        return false;
    const QIcon icon = CustomIcon();
    // QIcon scales down but not up: a 16 by 16 picture stays that size in a larger label.
    f.ui.custpic->setPixmap(icon.pixmap(f.ui.custpic->size()));
    f.ui.nocustpic->hide();
    f.ui.custpic->show();
    return true;
}

QIcon CustomIcon() {
    return lastCustomIcon();
}

} // namespace sq
