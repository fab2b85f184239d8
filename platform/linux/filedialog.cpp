#include "platform/linux/filedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace sq {

namespace {

// Executables have no name pattern: while the host programs filter is chosen, the list is
// narrowed here, after the name filter ("*") let every file through.
class HostProgramProxy : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setActive(bool active) {
        if (active == active_)
            return;
        active_ = active;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!active_ || !files)
            return true;
        return IsHostProgram(files->fileInfo(files->index(row, 0, parent)));
    }

private:
    bool active_ = false;
};

} // namespace

std::optional<QString> ShowOpenFileDialog(const QString& title, const QString& filter, int flags,
                                          const QString& startDir) {
    const DialogFilters filters = ConvertFilter(filter);
    QFileDialog dialog(nullptr, title.isEmpty() ? QStringLiteral("Open") : title,
                       startDir.isEmpty() ? QDir::currentPath() : startDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog); // the proxy needs Qt's own dialog
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((flags & OFN::FileMustExist) ? QFileDialog::ExistingFile
                                                    : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontResolveSymlinks, (flags & OFN::NoDereferenceLinks) != 0);
    auto* proxy = new HostProgramProxy(&dialog);
    dialog.setProxyModel(proxy);
    dialog.setNameFilters(filters.filters);
    const QString first = filters.filters.value(filters.selected);
    dialog.selectNameFilter(first);
    proxy->setActive(first == kHostProgramsFilter);
    QObject::connect(&dialog, &QFileDialog::filterSelected, proxy, [proxy](const QString& chosen) {
        proxy->setActive(chosen == kHostProgramsFilter);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().first();
    // The classic dialog leaves the current directory in the chosen file's folder.
    if (!(flags & OFN::NoChangeDir))
        QDir::setCurrent(QFileInfo(chosen).absolutePath());
    return chosen;
}

} // namespace sq
