// A program with its Configure window's Windows-directory lists and Advanced tab connected, and
// a private folder to point them at.
#pragma once

#include "app/tray.h"
#include "config/advanced.h"
#include "config/dirlists.h"
#include "config/volumes.h"
#include "tests/support/appfixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <ostream>

// Texts in failure messages as text, not as code units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace sq {

class AdvancedTest : public AppFixture {
protected:
    AdvancedTest() {
        TrayRecord().cbSize = 88;
        AddIcon();
        ConnectAdvancedTab(form3());
        p.calls.clear();
    }
    ~AdvancedTest() override { Disks() = DiskAccess{}; }

    Form3& f() { return form3(); }
    Ui::Form3& ui() { return form3().ui; }

    // A folder inside the private one, made with its parents; its clean absolute path.
    QString folder(const QString& relative) {
        EXPECT_TRUE(QDir(tmp.path()).mkpath(relative));
        return QDir::cleanPath(tmp.path() + '/' + relative);
    }
    QString file(const QString& relative) {
        const QString path = QDir::cleanPath(tmp.path() + '/' + relative);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        return path;
    }
    QString top() const { return QDir::cleanPath(tmp.path()); }

    // Dir as the user reads it, entry by entry.
    QStringList dirTexts() {
        QStringList out;
        for (int i = 0; i < ui().Dir->count(); ++i)
            out << ui().Dir->item(i)->text();
        return out;
    }
    QListWidgetItem* dirEntry(const QString& path) {
        for (int i = 0; i < ui().Dir->count(); ++i)
            if (DirItemPath(ui().Dir->item(i)) == path)
                return ui().Dir->item(i);
        ADD_FAILURE() << "Dir has no entry for " << path.toStdString();
        return nullptr;
    }
    // The entries from "/" down to the private folder, as Dir shows the ancestors.
    QStringList ancestorsOfTop() { return QStringList{"/"} + top().split('/', Qt::SkipEmptyParts); }

    // Drives of the test's own in place of this machine's.
    void useDrives(std::vector<DriveEntry> drives) {
        Disks().drives = [drives] { return drives; };
        FillDriveList(f());
    }

    QTemporaryDir tmp;
};

} // namespace sq
