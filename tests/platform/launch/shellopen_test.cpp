// The shell's "open" against real folders: programs, launchers and documents start what they
// should, in the caller's folder, and each failure gives its classic answer.
#include "platform/linux/linuxplatform.h"

#include "tests/platform/helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

namespace sq {
namespace {

// A private desktop: applications and mimeapps.list only where the test puts them, stub
// programs that record how they were started.
class LinuxShellOpen : public ::testing::Test {
public: // the cases' set-up functions use the helpers
    // env_ is filled with paths built from root_, so root_ has to stay declared before it.
    // MimeDataDir is appended to the data folders so that file types can still be recognised,
    // while applications come from the folders the test fills.
    LinuxShellOpen()
        : env_{{"XDG_CONFIG_HOME", path("config")},
               {"XDG_CONFIG_DIRS", path("sysconfig")},
               {"XDG_DATA_HOME", path("data")},
               {"XDG_DATA_DIRS", path("sysdata") + u':' + test::MimeDataDir()},
               {"XDG_CURRENT_DESKTOP", QString()}} {
        for (const char* d : {"work", "work2", "docs", "bin"})
            QDir().mkpath(path(d));
        test::WriteRecorder(path("bin/prog"), out("prog"));
        test::WriteRecorder(path("bin/editor"), out("editor"));
        // The space in this folder's name forces a launcher to quote its program in Exec.
        test::WriteRecorder(path("my bin/tool"), out("tool"));
        test::WriteFile(path("docs/note.txt"), "a note\n");
    }

    QString path(const QString& rel) const { return root_.filePath(rel); }
    QString out(const QString& name) const { return root_.filePath(name + ".json"); }
    // Resolves symbolic links, which a started program's own folder has resolved as well. Qt
    // returns an empty string for a path that does not exist, so use it on existing ones.
    QString canonical(const QString& rel) const { return QFileInfo(path(rel)).canonicalFilePath(); }

    // Registers the editor stub under the given id. Without extra the entry claims no file type,
    // so it is reached only through a mimeapps.list; pass a MimeType line in extra to let it be
    // found by type.
    void application(const QString& id, const QString& extra = QString()) {
        test::WriteFile(path("data/applications/" + id),
                        ("[Desktop Entry]\nType=Application\nName=Editor\nExec=" +
                         path("bin/editor") + " %f\n" + extra)
                            .toUtf8());
    }
    // Writes the user's own list. The system-wide one lies under sysconfig and is written directly
    // by the case that needs it.
    void mimeapps(const QString& text) {
        test::WriteFile(path("config/mimeapps.list"), text.toUtf8());
    }

    QTemporaryDir root_;
    // Public like the helpers, because some cases change PATH through it in their set-up. Such a
    // change lasts for the remaining rows of the same test.
    test::ScopedEnv env_;
    LinuxPlatform platform_;
};

// One row of a table: what to prepare, what to open, and what must come of it. Rows are filled by
// position, so the order of the fields matters. When started is empty, argv and cwd are not looked
// at.
struct OpenCase {
    const char* name;
    // Null when the fixture's own files are enough.
    std::function<void(LinuxShellOpen&)> prepare;
    QString file; // relative to the test's folder, absolute, or "=" and as given
    QString dir;  // the caller's current folder, relative to the test's folder
    int answer;
    QString started;  // which stub records, "" for none
    QStringList argv; // {root} stands for the test's folder
    QString cwd;      // relative to the test's folder
};

class LinuxShellOpenCases : public LinuxShellOpen {
public:
    // Prepares the case, opens the file and compares first the answer, then the stub's record. The
    // answer alone would not show which program ran, with which words or in which folder.
    void run(const OpenCase& c) {
        if (c.prepare)
            c.prepare(*this);
        // "=name" is handed over as written, to be taken from the caller's folder.
        const QString file = c.file.startsWith(u'=')                       ? c.file.mid(1)
                             : c.file.startsWith(u'/') || c.file.isEmpty() ? c.file
                                                                           : path(c.file);
        // Rows of a table share one folder, so a record from an earlier row could pass for this
        // one's.
        for (const char* stub : {"prog", "editor", "tool", "term"})
            QFile::remove(out(stub));
        const int answer = platform_.shellOpen(file, path(c.dir), Show::Current);
        EXPECT_EQ(answer, c.answer);
        // Ends here when no start is expected, and also after a wrong answer, which has already
        // been reported; waiting for a record would then only cost time.
        if (c.started.isEmpty() || answer != c.answer)
            return;
        const auto record = test::WaitForRecord(out(c.started));
        ASSERT_TRUE(record.has_value()) << "nothing recorded by " << qPrintable(c.started);
        QStringList argv;
        // The root folder's name is known only at run time, so rows write {root}. It becomes the
        // resolved path, which means that files must reach the program with symbolic links
        // resolved.
        for (const QString& a : c.argv)
            argv << QString(a).replace(QStringLiteral("{root}"),
                                       QFileInfo(root_.path()).canonicalFilePath());
        EXPECT_EQ(record->argv, argv);
        EXPECT_EQ(record->cwd, canonical(c.cwd));
    }
};

// The answers tell a missing file from a missing folder: "bin/prog --flag" lies in an existing
// folder and gives FileNotFound, "nothere/prog" gives PathNotFound. Only the row with "=" tests a
// relative name, since run turns the others into absolute paths.
TEST_F(LinuxShellOpenCases, Programs) {
    // Copies a real binary and takes its execute bit away. Its content still marks it as a
    // program, so the answer is a refusal and not a search for an application to open it with.
    const auto noRun = [](LinuxShellOpen& t) {
        QFile::copy(QStringLiteral("/bin/true"), t.path("bin/copy"));
        QFile::setPermissions(t.path("bin/copy"), QFile::ReadOwner | QFile::WriteOwner);
    };
    // clang-format off
    const OpenCase cases[] = {
        {"a program starts in the caller's folder", nullptr, "bin/prog", "work", SE::Ok, "prog", {}, "work"},
        {"a program started from its own folder", nullptr, "bin/prog", "bin", SE::Ok, "prog", {}, "bin"},
        {"a relative name is taken from the caller's folder", nullptr, "=prog", "bin", SE::Ok, "prog", {}, "bin"},
        {"a path with arguments after it is one missing name", nullptr, "bin/prog --flag", "work", SE::FileNotFound, "", {}, ""},
        {"an empty name", nullptr, "", "work", SE::FileNotFound, "", {}, ""},
        {"a missing folder", nullptr, "nothere/prog", "work", SE::PathNotFound, "", {}, ""},
        {"a file used as a folder", nullptr, "docs/note.txt/prog", "work", SE::PathNotFound, "", {}, ""},
        {"a caller's folder that is gone", nullptr, "bin/prog", "gone", SE::PathNotFound, "", {}, ""},
        // Holds as root too: nobody may run a file without an execute bit.
        {"a program without the right to run it", noRun, "bin/copy", "work", SE::AccessDenied, "", {}, ""},
    };
    // clang-format on
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
    }
}

// The rows follow the order of choice: the defaults in mimeapps.list come first, taken from left
// to right, then applications that claim the type by MimeType. An entry that is not installed or
// whose program is missing is passed over, and NoAssociation is left when no candidate remains.
TEST_F(LinuxShellOpenCases, Documents) {
    const OpenCase cases[] = {
        {"a text opens in the default application of mimeapps.list",
         [](LinuxShellOpen& t) {
             // This entry claims no type, so only the list written next can lead to it.
             t.application("editor.desktop");
             t.mimeapps("[Default Applications]\ntext/plain=editor.desktop\n");
         },
         "docs/note.txt",
         "work",
         SE::Ok,
         "editor",
         {"{root}/docs/note.txt"},
         "work"},
        {"a C source opens in the application for its parent type text/plain",
         [](LinuxShellOpen& t) {
             // Nothing is registered for C sources themselves; the match comes from their type
             // being a kind of text/plain.
             t.application("editor.desktop", "MimeType=text/plain;\n");
             test::WriteFile(t.path("docs/main.c"), "int main(void) { return 0; }\n");
         },
         "docs/main.c",
         "work",
         SE::Ok,
         "editor",
         {"{root}/docs/main.c"},
         "work"},
        {"a default that is not installed gives way to the next",
         [](LinuxShellOpen& t) {
             t.application("editor.desktop");
             // gone.desktop is never written, so the second name in the list has to be used.
             t.mimeapps("[Default Applications]\ntext/plain=gone.desktop;editor.desktop;\n");
         },
         "docs/note.txt",
         "work",
         SE::Ok,
         "editor",
         {"{root}/docs/note.txt"},
         "work"},
        {"a default whose program is missing gives way to the MimeType of another",
         [](LinuxShellOpen& t) {
             test::WriteFile(t.path("data/applications/broken.desktop"),
                             "[Desktop Entry]\nType=Application\nExec=/nonexistent/x %f\n");
             // The MimeType value here has no closing semicolon, unlike in the other rows, and
             // must still be understood.
             t.application("editor.desktop", "MimeType=text/plain\n");
             t.mimeapps("[Default Applications]\ntext/plain=broken.desktop\n");
         },
         "docs/note.txt",
         "work",
         SE::Ok,
         "editor",
         {"{root}/docs/note.txt"},
         "work"},
        {"an application in a sub-folder of the system's data folders, by URL",
         [](LinuxShellOpen& t) {
             test::WriteFile(t.path("sysdata/applications/kde/viewer.desktop"),
                             ("[Desktop Entry]\nType=Application\nExec=" + t.path("bin/editor") +
                              " --view %U\n")
                                 .toUtf8());
             test::WriteFile(t.path("sysconfig/mimeapps.list"),
                             "[Default Applications]\ntext/plain=kde-viewer.desktop\n");
         },
         "docs/note.txt",
         "work",
         SE::Ok,
         "editor",
         {"--view", "file://{root}/docs/note.txt"},
         "work"},
        {"an executable text without #! is a document, not a program",
         [](LinuxShellOpen& t) {
             t.application("editor.desktop", "MimeType=text/plain;\n");
             // The execute bit alone does not make a program: the text has no #! line, so it goes
             // to the editor in spite of mode 0755.
             test::WriteFile(t.path("docs/flagged.txt"), "not a program\n", 0755);
         },
         "docs/flagged.txt",
         "work",
         SE::Ok,
         "editor",
         {"{root}/docs/flagged.txt"},
         "work"},
        {"a removed association leaves no application",
         [](LinuxShellOpen& t) {
             t.application("editor.desktop", "MimeType=text/plain;\n");
             // The editor claims text/plain and would be chosen; the removal cancels that claim,
             // and there is no other candidate.
             t.mimeapps("[Removed Associations]\ntext/plain=editor.desktop\n");
         },
         "docs/note.txt",
         "work",
         SE::NoAssociation,
         "",
         {},
         ""},
        {"no application registered",
         nullptr,
         "docs/note.txt",
         "work",
         SE::NoAssociation,
         "",
         {},
         ""},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears both lists and both application folders before run calls prepare, so that a row
        // sees only what it registers itself. The last row depends on this: it expects no
        // application at all.
        QFile::remove(path("config/mimeapps.list"));
        QFile::remove(path("sysconfig/mimeapps.list"));
        QDir(path("data/applications")).removeRecursively();
        QDir(path("sysdata/applications")).removeRecursively();
        run(c);
    }
}

// Nothing is cleared between these rows: the editor registered for the Link row stays, and so does
// a changed PATH. Keep that in mind when adding or moving a row.
TEST_F(LinuxShellOpenCases, Launchers) {
    const OpenCase cases[] = {
        {"a .desktop file starts its Exec in its Path, field codes replaced",
         [](LinuxShellOpen& t) {
             // Traced through: the quoted path with a space stays one word, %c gives
             // --name=Launcher, %f and %U vanish because no document is passed, %i becomes the two
             // words --icon and snap, %k the launcher's own path, and 100%% ends as 100%. The stub
             // must report work2, from Path, and not the caller's work.
             test::WriteFile(t.path("docs/launch.desktop"),
                             ("[Desktop Entry]\nType=Application\nName=Launcher\nIcon=snap\n"
                              "Exec=\"" +
                              t.path("my bin/tool") +
                              "\" --name=%c %f %U %i \"two words\" --from %k 100%%\n"
                              "Path=" +
                              t.path("work2") + "\nTerminal=false\n")
                                 .toUtf8());
         },
         "docs/launch.desktop",
         "work",
         SE::Ok,
         "tool",
         {"--name=Launcher", "--icon", "snap", "two words", "--from", "{root}/docs/launch.desktop",
          "100%"},
         "work2"},
        {"a Link entry opens its file as a document",
         [](LinuxShellOpen& t) {
             t.application("editor.desktop", "MimeType=text/plain;\n");
             // The file URL has to be turned back into a plain path: the editor receives the same
             // argument as if the note had been opened directly, and runs in the caller's folder.
             test::WriteFile(t.path("docs/link.desktop"),
                             ("[Desktop Entry]\nType=Link\nName=Note\nURL=" +
                              QUrl::fromLocalFile(t.path("docs/note.txt")).toString() + "\n")
                                 .toUtf8());
         },
         "docs/link.desktop",
         "work",
         SE::Ok,
         "editor",
         {"{root}/docs/note.txt"},
         "work"},
        {"a terminal program starts in the desktop's terminal",
         [](LinuxShellOpen& t) {
             test::WriteRecorder(t.path("term/x-terminal-emulator"), t.out("term"));
             // With PATH reduced to this folder the stub is the only terminal to be found. It
             // records -e followed by the program and its arguments as separate words; prog itself
             // is not run.
             t.env_.set("PATH", t.path("term"));
             test::WriteFile(t.path("docs/top.desktop"),
                             ("[Desktop Entry]\nType=Application\nTerminal=true\nExec=" +
                              t.path("bin/prog") + " --batch\n")
                                 .toUtf8());
         },
         "docs/top.desktop",
         "work",
         SE::Ok,
         "term",
         {"-e", "{root}/bin/prog", "--batch"},
         "work"},
        {"a terminal program without a terminal",
         [](LinuxShellOpen& t) {
             // The terminal stub of the row before still exists, but PATH no longer leads to it.
             // This PATH stays for the rows below, none of which expects a start.
             t.env_.set("PATH", t.path("empty"));
             test::WriteFile(t.path("docs/top.desktop"),
                             ("[Desktop Entry]\nType=Application\nTerminal=true\nExec=" +
                              t.path("bin/prog") + "\n")
                                 .toUtf8());
         },
         "docs/top.desktop",
         "work",
         SE::NoAssociation,
         "",
         {},
         ""},
        {"a launcher whose program is missing",
         [](LinuxShellOpen& t) {
             // The launcher exists, so the answer is about the program it names.
             test::WriteFile(t.path("docs/gone.desktop"),
                             "[Desktop Entry]\nType=Application\nExec=/nonexistent/tool\n");
         },
         "docs/gone.desktop",
         "work",
         SE::FileNotFound,
         "",
         {},
         ""},
        {"a launcher with an open quote",
         [](LinuxShellOpen& t) {
             // The quote is never closed, so no command can be read from Exec. The answer is
             // NoAssociation even though the program named there exists.
             test::WriteFile(
                 t.path("docs/bad.desktop"),
                 ("[Desktop Entry]\nType=Application\nExec=\"" + t.path("bin/prog")).toUtf8());
         },
         "docs/bad.desktop",
         "work",
         SE::NoAssociation,
         "",
         {},
         ""},
        {"a launcher whose Path is missing",
         [](LinuxShellOpen& t) {
             // A missing Path is an error of its own: the caller's folder exists but is not used
             // in its place.
             test::WriteFile(t.path("docs/nowhere.desktop"),
                             ("[Desktop Entry]\nType=Application\nExec=" + t.path("bin/prog") +
                              "\nPath=" + t.path("nothere") + "\n")
                                 .toUtf8());
         },
         "docs/nowhere.desktop",
         "work",
         SE::PathNotFound,
         "",
         {},
         ""},
        {"a Link entry pointing at itself does not loop",
         [](LinuxShellOpen& t) {
             test::WriteFile(t.path("docs/self.desktop"), ("[Desktop Entry]\nType=Link\nURL=" +
                                                           t.path("docs/self.desktop") + "\n")
                                                              .toUtf8());
         },
         "docs/self.desktop",
         "work",
         SE::NoAssociation,
         "",
         {},
         ""},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
    }
}

// The default application for texts runs its file through a shell: the document's name must
// reach the shell as one word, whatever it holds, and never run as code.
TEST_F(LinuxShellOpen, DocumentNamesNeverBecomeShellCode) {
    // The field code stands inside the text given to sh -c, so the path is put into shell code and
    // has to be quoted for the shell as well as for Exec.
    test::WriteFile(path("data/applications/catter.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Catter\n"
                    "Exec=sh -c \"cat %f > /dev/null\"\n");
    mimeapps("[Default Applications]\ntext/plain=catter.desktop\n");
    // The shell's cat is a stub that records the words it was given.
    test::WriteRecorder(path("bin/cat"), out("cat"));
    // bin comes first so that the shell finds the stub before the real cat; the rest of PATH is
    // kept so that sh itself is found.
    test::ScopedEnv searchPath{{"PATH", path("bin") + u':' + qEnvironmentVariable("PATH")}};
    // Each name holds something a shell treats specially: separators, command substitution,
    // quotes, a line break or spaces. Unquoted, "a  b .txt" would arrive as three words. All end
    // in .txt, so that they open as text.
    const char* const names[] = {
        "notes;touch INJECTED;.txt",
        "$(touch INJECTED).txt",
        "`touch INJECTED`.txt",
        "it's \"quoted\".txt",
        "line\ntouch INJECTED\n.txt",
        "-rf.txt",
        "a  b .txt",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        QFile::remove(out("cat"));
        const QString file = path("docs/") + QString::fromUtf8(name);
        test::WriteFile(file, "text\n");
        ASSERT_EQ(platform_.shellOpen(file, path("work"), Show::Current), SE::Ok);
        const auto record = test::WaitForRecord(out("cat"));
        ASSERT_TRUE(record.has_value()) << "the shell never ran cat";
        // One argument, equal to the full path, shows that the name was neither split nor changed
        // on its way through the shell.
        EXPECT_EQ(record->argv, QStringList{QFileInfo(file).canonicalFilePath()});
        EXPECT_EQ(record->cwd, canonical("work"));
        // A touch that ran would use the shell's current folder, which is work; the other two
        // folders are checked in case it ran elsewhere.
        for (const char* folder : {"work", "docs", "bin"})
            EXPECT_FALSE(QFileInfo::exists(path(folder) + "/INJECTED")) << folder;
    }
}

// Permissions stop only a user who is not root; as root the file is readable and opens.
TEST_F(LinuxShellOpen, UnreadableFilesAreRefused) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file; the execute-bit case covers answer 5 as root";
    // Mode 0 gives nobody the right to read. No application is registered here, so AccessDenied
    // instead of NoAssociation shows that the missing right is reported before the lack of an
    // application.
    test::WriteFile(path("docs/secret.txt"), "secret\n", 0);
    // A launcher has to be read before its Exec is known, so it is refused in the same way and not
    // reported as a missing program.
    test::WriteFile(path("docs/secret.desktop"), "[Desktop Entry]\nType=Application\nExec=x\n", 0);
    EXPECT_EQ(platform_.shellOpen(path("docs/secret.txt"), path("work"), 5), SE::AccessDenied);
    EXPECT_EQ(platform_.shellOpen(path("docs/secret.desktop"), path("work"), 5), SE::AccessDenied);
}

} // namespace
} // namespace sq
