// The Task Bar Icon tab: the tray icon's colour or a picture of the user's own. The tray itself
// changes only when the settings are saved.
#include "config/form3.h"

#include "commands/reporterror.h"
#include "platform/platform.h"
#include "settings/apply.h"

namespace sq {

namespace {
// The classic filter, with the picture types Linux icons come in beside the Windows ones.
const QString kIconFilter = QStringLiteral(
    "Windows Icons (*.ico, *.icn)|*.ico;*.icn;*.png;*.svg;*.xpm|All Files (*.*)|*.*");
constexpr int kIconDialogFlags = 4100; // the file must exist; no read-only box
} // namespace

void Form3::showNoCustomIcon() {
    custfile.clear();
    ui.nocustpic->show();
    ui.custpic->hide();
}

// As if the user had clicked Red.
void Form3::selectRed() {
    ui.red->setChecked(true);
    red_Click();
}

void Form3::gray_Click() {
    showNoCustomIcon();
}

void Form3::red_Click() {
    showNoCustomIcon();
}

void Form3::blue_Click() {
    showNoCustomIcon();
}

void Form3::cyan_Click() {
    showNoCustomIcon();
}

void Form3::cust_Click() {
    if (ignoreme == QLatin1String("yes"))
        return;
    const std::optional<QString> file =
        platform().openFile(QString(), kIconFilter, kIconDialogFlags, platform().currentDir());
    if (!file) {
        selectRed();
        return;
    }
    custfile = *file;
    // Shows the picture in custpic in place of the placeholder when it can be read.
    if (!ShowCustomIcon()) {
        ReportError(QStringLiteral("503"),
                    QStringLiteral("Snapquit could not open the specified file.  Make sure it is "
                                   "a Windows compatible icon file"),
                    QStringLiteral("ConfigCust[91]"), QStringLiteral("r"));
        selectRed();
        custfile.clear();
    }
}

} // namespace sq
