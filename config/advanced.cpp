#include "config/advanced.h"

#include "commands/reporterror.h"
#include "config/dirlists.h"
#include "config/form3.h"
#include "config/volumes.h"
#include "platform/platform.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace sq {

namespace {

const QString kMsDosFilter =
    QStringLiteral("Program Information Files (*.pif)|*.pif|All Files (*.*)|*.*");
// The file must exist, no read-only box, and a chosen shortcut comes back as itself.
constexpr int kMsDosFlags = 1052676;
const QString kSaverFilter =
    QStringLiteral("Windows Screen Savers (*.scr)|*.scr|All Files (*.*)|*.*");
constexpr int kSaverFlags = 4100; // the file must exist, no read-only box
const char* const kConnectedProperty = "advancedTabConnected";

// Dir at dir, Drive following it when dir lies on another drive, and sqwin told.
bool openDir(Form3& f, const QString& dir) {
    if (!SetDirPath(f, dir))
        return false;
    PointDriveAtDir(f);
    Dir_Change(f);
    return true;
}

// The window while it is still whole: its children, torn down with it, still send signals and
// events after the Form3 part of it is gone.
Form3* whole(QObject* window) {
    return dynamic_cast<Form3*>(window);
}

// Enter opens Dir's entry instead of reaching the window's default button (Save). The drive
// list is read again whenever the user turns to it, so media mounted since show up; not while
// its drop-down is open, nor as the focus comes back from it: the choice made there would go.
class ListKeys : public QObject {
public:
    explicit ListKeys(Form3& f) : QObject(&f), dir_(f.ui.Dir), drive_(f.ui.Drive) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != dir_ && watched != drive_)
            return false;
        Form3* f = whole(parent());
        if (!f)
            return false;
        if (watched == dir_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Dir_Open(*f, dir_->currentItem());
                return true;
            }
        }
        if (watched == drive_ && turnsTo(event) && !drive_->view()->isVisible())
            FillDriveList(*f);
        return false;
    }

private:
    static bool turnsTo(QEvent* event) {
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        return event->type() == QEvent::FocusIn &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    }

    QListWidget* dir_;
    QComboBox* drive_;
};

// A handler of the window, run only while the window is whole.
template <typename Handler> auto on(Form3& f, Handler handler) {
    QObject* window = &f;
    return [window, handler](auto&&... args) {
        if (Form3* form = whole(window))
            handler(*form, args...);
    };
}

} // namespace

void ConnectAdvancedTab(Form3& f) {
    if (f.property(kConnectedProperty).toBool())
        return;
    f.setProperty(kConnectedProperty, true);

    // The lists start on the current folder, as drive and directory lists do; sqwin keeps its
    // text until the settings are loaded.
    FillDriveList(f);
    if (DirPath(f).isEmpty() && SetDirPath(f, platform().currentDir()))
        PointDriveAtDir(f);

    auto* keys = new ListKeys(f);
    f.ui.Dir->installEventFilter(keys);
    f.ui.Drive->installEventFilter(keys);
    QObject::connect(f.ui.Drive, &QComboBox::currentIndexChanged, &f,
                     on(f, [](Form3& w, int) { Drive_Change(w); }));
    QObject::connect(f.ui.Dir, &QListWidget::itemActivated, &f, on(f, &Dir_Open));
    QObject::connect(f.ui.MSDOSbrowse, &QPushButton::clicked, &f,
                     on(f, [](Form3& w, bool) { MSDOSbrowse_Click(w); }));
    QObject::connect(f.ui.SSbrowse, &QPushButton::clicked, &f,
                     on(f, [](Form3& w, bool) { SSbrowse_Click(w); }));
    QObject::connect(f.ui.SSset, &QPushButton::clicked, &f,
                     on(f, [](Form3& w, bool) { SSset_Click(w); }));
}

bool PointListsAt(Form3& f, const QString& dir) {
    return openDir(f, dir);
}

void Drive_Change(Form3& f) {
    const QString root = SelectedDriveRoot(f);
    if (root.isEmpty())
        return;
    platform().setBusy(true);
    bool opened = Disks().canRead(root);
    if (opened) {
        // The folder the drive showed last may have gone since; its root is there while the
        // drive is.
        const QString dir = DriveCurrentDir(f, root);
        opened = openDir(f, dir) || (dir != root && openDir(f, root));
    }
    platform().setBusy(false);
    if (opened)
        return;
    platform().beep();
    platform().messageBox(QStringLiteral("Cannot read from device ") + f.ui.Drive->currentText(),
                          MB::Ok, QStringLiteral("Snapquit"), QString(), 0);
    // Back to the drive Dir still shows, so the two lists agree.
    PointDriveAtDir(f);
}

void Dir_Change(Form3& f) {
    f.ui.sqwin->setText(DirPath(f));
}

void Dir_Open(Form3& f, QListWidgetItem* item) {
    const QString dir = DirItemPath(item);
    if (dir.isEmpty())
        return;
    // A folder removed or closed to us since the list was read.
    if (!openDir(f, dir))
        platform().beep();
}

void MSDOSbrowse_Click(Form3& f) {
    // Starts in the Windows directory where it can be entered, else wherever we stand.
    platform().setCurrentDir(f.ui.sqwin->text());
    const std::optional<QString> file =
        platform().openFile(QString(), kMsDosFilter, kMsDosFlags, platform().currentDir());
    if (!file)
        return;
    // The shortcut is looked for in the Windows directory, so only its name is kept.
    f.ui.msdosfile->setText(QFileInfo(*file).fileName());
}

void SSbrowse_Click(Form3& f) {
    const QString windows = f.ui.sqwin->text();
    platform().setCurrentDir(windows);
    // Without a Windows directory there is no system folder to look for; "/system" is not it.
    if (!windows.isEmpty())
        platform().setCurrentDir(QDir::cleanPath(windows + QStringLiteral("/system")));
    const std::optional<QString> file =
        platform().openFile(QString(), kSaverFilter, kSaverFlags, platform().currentDir());
    if (!file)
        return;
    f.ui.SSfile->setText(*file);
}

void SSset_Click(Form3& f) {
    // Started without its switch, a screen saver opens its own settings.
    const QString saver = f.ui.SSfile->text();
    if (saver.isEmpty() || !platform().startProgram(saver, {}, Show::Normal)) {
        ReportError(QStringLiteral("420"),
                    WithStartFailure(QStringLiteral("Snapquit could not run your screen saver")) +
                        QStringLiteral(".  Make sure you have selected one under the 'Advanced' "
                                       "tab of the Configuration window"),
                    QStringLiteral("ConfigSSset[91]"), QStringLiteral("r"));
    }
}

} // namespace sq
