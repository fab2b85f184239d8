// The store shared by copies of the program: two saving at once, and one killed in mid-save.
// The savers are real processes (robust_saver) on a private XDG_CONFIG_HOME.
#include "tests/robust/storecheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>

namespace sq::robust {
namespace {

constexpr int kDeadlineMs = 60000;

class RobustStoreProcesses : public ::testing::Test {
protected:
    QString storeFile() const { return config_.filePath("Snapquit/Snapquit.conf"); }

    std::unique_ptr<QProcess> saver(const QString& tag, long rounds, int first, int last) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config_.path());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(ROBUST_SAVER,
                 {tag, QString::number(rounds), QString::number(first), QString::number(last)});
        EXPECT_TRUE(p->waitForStarted(kDeadlineMs)) << qPrintable(p->errorString());
        return p;
    }

    // Reads the saver's "saved" lines until it has reported n saves; false if it stopped first.
    static bool waitForSaves(QProcess& p, int n, int* seen) {
        QElapsedTimer clock;
        clock.start();
        while (*seen < n) {
            while (*seen < n && p.canReadLine())
                if (p.readLine().startsWith("saved "))
                    ++*seen;
            if (*seen >= n)
                break;
            if (p.state() != QProcess::Running || clock.elapsed() > kDeadlineMs)
                return false;
            p.waitForReadyRead(100);
        }
        return true;
    }

    static bool finishes(QProcess& p) {
        // waitForFinished answers false for a process that has already finished.
        if (p.state() != QProcess::NotRunning && !p.waitForFinished(kDeadlineMs))
            return false;
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Every key present holds a whole value of one of the savers.
    static void expectWholeValues(const std::map<QString, QString>& values, size_t keys) {
        EXPECT_EQ(values.size(), keys);
        for (const auto& [key, value] : values) {
            const auto saved = ParseSaved(value);
            ASSERT_TRUE(saved) << qPrintable(key) << " holds a torn value: " << qPrintable(value);
            EXPECT_EQ(KeyName(saved->key), key) << "a value landed under another key";
        }
    }

    // The file holds every key as one save of one saver left it: its tag and round, or nullopt
    // (with a failure) when keys of different saves are mixed.
    static std::optional<Saved> oneSave(const std::map<QString, QString>& values) {
        expectWholeValues(values, kKeys);
        std::optional<Saved> first;
        for (const auto& [key, value] : values) {
            const auto s = ParseSaved(value);
            if (!s)
                return std::nullopt;
            if (!first)
                first = s;
            if (s->tag != first->tag || s->round != first->round) {
                ADD_FAILURE() << "keys of different saves: " << qPrintable(key) << " holds "
                              << qPrintable(value) << ", " << qPrintable(first->tag) << " round "
                              << first->round << " elsewhere";
                return std::nullopt;
            }
        }
        return first;
    }

    QTemporaryDir config_;
};

// Both save all twenty keys, as two copies of the program pressing Save at the same moment: the
// file is always one whole save, and in the end the last save of one of them.
TEST_F(RobustStoreProcesses, TwoCopiesSavingAtOnceLeaveOneOfTheTwoSaves) {
    constexpr long rounds = 40;
    auto a = saver("A", rounds, 0, kKeys - 1);
    auto b = saver("B", rounds, 0, kKeys - 1);
    // Meanwhile every snapshot a third reader takes is one whole save.
    int snapshots = 0;
    while (a->state() == QProcess::Running || b->state() == QProcess::Running) {
        if (const auto now = ReadWholeFile(storeFile()); now && !now->empty()) {
            ++snapshots;
            ASSERT_TRUE(oneSave(*now)) << "torn while saving";
        }
        a->waitForFinished(5);
        b->waitForFinished(5);
    }
    ASSERT_TRUE(finishes(*a));
    ASSERT_TRUE(finishes(*b));
    const auto values = ReadWholeFile(storeFile());
    ASSERT_TRUE(values) << "the file does not parse";
    const auto last = oneSave(*values);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->tag == "A" || last->tag == "B");
    EXPECT_EQ(last->round, rounds - 1) << "the last save was lost";
    EXPECT_FALSE(QFile::exists(storeFile() + ".damaged"));
    RecordProperty("snapshots", snapshots);
}

// Two copies saving different keys: neither may undo the other's save.
TEST_F(RobustStoreProcesses, TwoCopiesSavingDifferentKeysLoseNoSave) {
    constexpr long rounds = 60;
    auto a = saver("A", rounds, 0, kKeys / 2 - 1);
    auto b = saver("B", rounds, kKeys / 2, kKeys - 1);
    ASSERT_TRUE(finishes(*a));
    ASSERT_TRUE(finishes(*b));
    const auto values = ReadWholeFile(storeFile());
    ASSERT_TRUE(values);
    expectWholeValues(*values, kKeys);
    for (int k = 0; k < kKeys; ++k) {
        const QString want = SavedValue(k < kKeys / 2 ? "A" : "B", rounds - 1, k);
        EXPECT_EQ(values->at(KeyName(k)), want)
            << "a save of " << qPrintable(KeyName(k)) << " was undone by the other copy";
    }
}

TEST_F(RobustStoreProcesses, ACopyKilledMidSaveLeavesTheOldOrTheNewFile) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        SCOPED_TRACE(attempt);
        const QString tag = QStringLiteral("K%1").arg(attempt);
        auto p = saver(tag, 0, 0, kKeys - 1);
        // At least one whole save, then the kill lands somewhere in the saves that follow.
        const int saves = 1 + attempt % 5;
        int seen = 0;
        ASSERT_TRUE(waitForSaves(*p, saves, &seen)) << "the saver stopped after " << seen;
        ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
        ASSERT_TRUE(p->waitForFinished(kDeadlineMs));

        const auto values = ReadWholeFile(storeFile());
        ASSERT_TRUE(values) << "the file does not parse after the kill";
        const auto save = oneSave(*values);
        ASSERT_TRUE(save) << "the kill left parts of two saves";
        ASSERT_EQ(save->tag, tag) << "a whole save of this saver was lost";
        EXPECT_GE(save->round, saves - 1) << "a save reported done was lost";
        ASSERT_FALSE(QFile::exists(storeFile() + ".damaged")) << "the kill left a torn file";
    }
    // What the kills leave besides the file: QSaveFile's temporary files and the lock.
    const QStringList left = QDir(config_.filePath("Snapquit")).entryList(QDir::Files);
    RecordProperty("files_left", left.join(' ').toStdString());
    // The next whole save takes the lock over and clears the temporary files (named with six
    // random letters; those of one case only could be a user's own copy, and stay).
    auto last = saver("L", 1, 0, kKeys - 1);
    ASSERT_TRUE(finishes(*last));
    static const QRegularExpression temporary("^Snapquit\\.conf\\.[A-Za-z]{6}$");
    for (const QString& name : QDir(config_.filePath("Snapquit")).entryList(QDir::Files)) {
        if (temporary.match(name).hasMatch() && name.toLower() != name && name.toUpper() != name)
            ADD_FAILURE() << "left behind: " << qPrintable(name);
    }
    const auto values = ReadWholeFile(storeFile());
    ASSERT_TRUE(values);
    const auto save = oneSave(*values);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->tag, "L");
}

} // namespace
} // namespace sq::robust
