#include "config/dirlists.h"

#include "config/form3.h"
#include "config/volumes.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVariantMap>

#include <algorithm>

namespace sq {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndent = 10; // pixels per level, as the classic list stepped its folders in
const char* const kPathProperty = "dirPath";
const char* const kDriveDirsProperty = "driveDirs";

// Steps each entry in by its depth, so the ancestors read as a path and the subfolders sit
// under the open folder.
class DirLook : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem shifted(option);
        shifted.rect.adjust(indent(index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    static int indent(const QModelIndex& index) { return index.data(kDepthRole).toInt() * kIndent; }
};

bool holds(const QString& root, const QString& path) {
    return root == QLatin1String("/") || path == root || path.startsWith(root + '/');
}

QString child(const QString& folder, const QString& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The two folder pictures, asked of the style once per filling: the style finds each in the
// icon theme afresh, which for a folder of many subfolders took most of the window's opening.
struct FolderLooks {
    explicit FolderLooks(const QWidget* list)
        : open(list->style()->standardIcon(QStyle::SP_DirOpenIcon)),
          closed(list->style()->standardIcon(QStyle::SP_DirClosedIcon)) {}
    QIcon open;
    QIcon closed;
};

void addEntry(QListWidget* list, const FolderLooks& looks, const QString& text, const QString& path,
              int depth, bool open) {
    auto* item = new QListWidgetItem(open ? looks.open : looks.closed, text, list);
    item->setData(kPathRole, path);
    item->setData(kDepthRole, depth);
    item->setToolTip(path);
}

void fillDir(QListWidget* list, const QString& root, const QString& dir) {
    if (!dynamic_cast<DirLook*>(list->itemDelegate())) {
        list->setItemDelegate(new DirLook(list));
        list->setIconSize(QSize(16, 16)); // small folders, so that the frame holds five rows
    }
    list->clear();
    const FolderLooks looks(list);
    QString folder = root;
    int depth = 0;
    addEntry(list, looks, root, root, depth, true);
    for (const QString& name : dir.mid(root.size()).split('/', Qt::SkipEmptyParts)) {
        folder = child(folder, name);
        addEntry(list, looks, name, folder, ++depth, true);
    }
    const int open = list->count() - 1;
    const QStringList subfolders = QDir(dir).entryList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : subfolders)
        addEntry(list, looks, name, child(dir, name), depth + 1, false);
    list->setCurrentRow(open);
    // The open folder's parent on top: the way up and the folders below both in sight.
    list->scrollToItem(list->item(std::max(open - 1, 0)), QAbstractItemView::PositionAtTop);
}

bool shows(const QComboBox* list, const std::vector<DriveEntry>& drives) {
    if (list->count() != static_cast<int>(drives.size()))
        return false;
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i) != drives[i].text || list->itemData(i).toString() != drives[i].root)
            return false;
    return true;
}

void remember(Form3& f, const QString& root, const QString& dir) {
    QVariantMap dirs = f.ui.Drive->property(kDriveDirsProperty).toMap();
    dirs.insert(root, dir);
    f.ui.Drive->setProperty(kDriveDirsProperty, dirs);
}

} // namespace

QString DirPath(const Form3& f) {
    return f.ui.Dir->property(kPathProperty).toString();
}

QString DirItemPath(const QListWidgetItem* item) {
    return item ? item->data(kPathRole).toString() : QString();
}

bool SetDirPath(Form3& f, const QString& dir) {
    // A relative text would be taken from wherever the program happens to stand.
    if (!QDir::isAbsolutePath(dir))
        return false;
    const QString path = QDir::cleanPath(dir);
    if (!Disks().canRead(path))
        return false;
    if (f.ui.Drive->count() == 0)
        FillDriveList(f);
    const QString root = DriveRootOf(f, path);
    fillDir(f.ui.Dir, root, path);
    f.ui.Dir->setProperty(kPathProperty, path);
    remember(f, root, path);
    return true;
}

void FillDriveList(Form3& f) {
    QComboBox* list = f.ui.Drive;
    const std::vector<DriveEntry> drives = Disks().drives();
    // The same drives again leave the list and the user's place in it alone.
    if (shows(list, drives))
        return;
    const QSignalBlocker quiet(list);
    list->clear();
    for (const DriveEntry& d : drives)
        list->addItem(d.text, d.root);
    PointDriveAtDir(f);
}

QString SelectedDriveRoot(const Form3& f) {
    return f.ui.Drive->currentData().toString();
}

QString DriveRootOf(const Form3& f, const QString& path) {
    QString best = QStringLiteral("/");
    int bestLength = -1;
    for (int i = 0; i < f.ui.Drive->count(); ++i) {
        const QString root = f.ui.Drive->itemData(i).toString();
        if (holds(root, path) && root.size() > bestLength) {
            best = root;
            bestLength = static_cast<int>(root.size());
        }
    }
    return best;
}

QString DriveCurrentDir(const Form3& f, const QString& root) {
    return f.ui.Drive->property(kDriveDirsProperty).toMap().value(root, root).toString();
}

void PointDriveAtDir(Form3& f) {
    const QString path = DirPath(f);
    const QSignalBlocker quiet(f.ui.Drive);
    f.ui.Drive->setCurrentIndex(path.isEmpty() ? -1 : f.ui.Drive->findData(DriveRootOf(f, path)));
}

} // namespace sq
