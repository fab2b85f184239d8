// Reading the help file and finding its topics.
#pragma once

#include <QString>

class QTextDocument;

namespace sq::help {

// Empty when path names a readable file; otherwise why not, for the user.
QString HelpFileProblem(const QString& path);

// True when the laid-out document holds an anchor of that name (<a name="18">).
bool HasAnchor(const QTextDocument& document, const QString& name);

// Title used when the file has no <title>.
QString DefaultTitle();

} // namespace sq::help
