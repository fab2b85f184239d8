/*
 * Checks that a help file can be opened, giving the reason as text when it cannot, and searches a
 * loaded document for a topic's anchor.
 */
#include "help/helpfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

namespace sq::help {

QString DefaultTitle() {
    return QStringLiteral("Snapquit Help Desk");
}

QString HelpFileProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("The help file %1 does not exist.").arg(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a help file.").arg(path);
    // Opening proves more than permission bits do (root ignores them, and so can ACLs).
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The help file %1 cannot be read: %2.").arg(path, file.errorString());
    return {};
}

bool HasAnchor(const QTextDocument& document, const QString& name) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // An empty block has no fragments, so a name held by the block's own format would be
        // missed by the loop below.
        const QTextCharFormat blockFormat = block.charFormat();
        if (blockFormat.isAnchor() && blockFormat.anchorNames().contains(name))
            return true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Whole names are compared, so topic 1 does not match an anchor named 18.
            if (format.isAnchor() && format.anchorNames().contains(name))
                return true;
        }
    }
    return false;
}

} // namespace sq::help
