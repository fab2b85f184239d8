// The open-file dialog: the classic filter text ("Name|*.a;*.b|All Files (*.*)|*.*") as Qt
// name filters, with this host's programs offered where a filter asks for Windows programs.
#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <optional>

namespace sq {

// The filter shown beside one asking for Windows programs: every file passes its pattern, and
// the dialog narrows the list with IsHostProgram.
extern const QString kHostProgramsFilter;

struct DialogFilters {
    QStringList filters; // Qt name filters, "Name (*.a *.b)"
    int selected = 0;    // the host programs when the first filter asks for Windows programs
};

// "*.*" becomes "*"; a name that ends in its own pattern list, "All Files (*.*)", drops it for
// the converted one. A pair with no pattern, or an empty text, gives "All Files (*)".
DialogFilters ConvertFilter(const QString& filter);

// A file a user could start on this host: a folder (to walk into), an executable file, a
// .desktop launcher or a shell script.
bool IsHostProgram(const QFileInfo& file);

// Flag numbers of the classic dialog that change what Qt does.
namespace OFN {
constexpr int NoChangeDir = 0x8;
constexpr int FileMustExist = 0x1000;
constexpr int NoDereferenceLinks = 0x100000;
} // namespace OFN

std::optional<QString> ShowOpenFileDialog(const QString& title, const QString& filter, int flags,
                                          const QString& startDir);

} // namespace sq
