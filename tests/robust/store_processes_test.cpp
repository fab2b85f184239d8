// The store shared by copies of the program: two saving at once, and one killed in mid-save.
// The savers are real processes (robust_saver) on a private XDG_CONFIG_HOME.
#include "tests/robust/storecheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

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

    QTemporaryDir config_;
};

// Both write all twenty keys. QSettings merges per key, so "one of the two saves" can only
// mean: the file is never torn and every key holds a value one of them wrote, whole. Each key
// is last written by both in their final round, so it ends with one of those two values.
TEST_F(RobustStoreProcesses, TwoCopiesSavingTheSameKeysLeaveWholeValues) {
    constexpr long rounds = 40;
    auto a = saver("A", rounds, 0, kKeys - 1);
    auto b = saver("B", rounds, 0, kKeys - 1);
    // Meanwhile every snapshot a third reader takes parses and holds whole values.
    int snapshots = 0;
    while (a->state() == QProcess::Running || b->state() == QProcess::Running) {
        if (const auto now = ReadWholeFile(storeFile())) {
            ++snapshots;
            for (const auto& [key, value] : *now)
                ASSERT_TRUE(ParseSaved(value)) << "torn while saving: " << qPrintable(value);
        }
        a->waitForFinished(5);
        b->waitForFinished(5);
    }
    ASSERT_TRUE(finishes(*a));
    ASSERT_TRUE(finishes(*b));
    const auto values = ReadWholeFile(storeFile());
    ASSERT_TRUE(values) << "the file does not parse";
    expectWholeValues(*values, kKeys);
    for (const auto& [key, value] : *values) {
        const Saved s = *ParseSaved(value);
        EXPECT_TRUE(s.tag == "A" || s.tag == "B");
        EXPECT_EQ(s.round, rounds - 1)
            << qPrintable(key) << " lost its last save: " << qPrintable(value);
    }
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

// The rounds of one saver's values, key by key, as one of its successive saves leaves them: a
// first stretch of keys at round R, the rest at R - 1.
bool isOneOfTheSaves(const std::vector<long>& rounds) {
    const long r = rounds.front();
    size_t j = 0;
    while (j < rounds.size() && rounds[j] == r)
        ++j;
    while (j < rounds.size() && rounds[j] == r - 1)
        ++j;
    return j == rounds.size();
}

TEST_F(RobustStoreProcesses, ACopyKilledMidSaveLeavesTheOldOrTheNewFile) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        SCOPED_TRACE(attempt);
        const QString tag = QStringLiteral("K%1").arg(attempt);
        auto p = saver(tag, 0, 0, kKeys - 1);
        // A first whole round, then a varying number of keys into the next ones.
        const int saves = kKeys + (attempt * 7) % 37;
        int seen = 0;
        ASSERT_TRUE(waitForSaves(*p, saves, &seen)) << "the saver stopped after " << seen;
        ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
        ASSERT_TRUE(p->waitForFinished(kDeadlineMs));

        const auto values = ReadWholeFile(storeFile());
        ASSERT_TRUE(values) << "the file does not parse after the kill";
        expectWholeValues(*values, kKeys);
        std::vector<long> rounds;
        for (int k = 0; k < kKeys; ++k) {
            const auto s = ParseSaved(values->at(KeyName(k)));
            ASSERT_TRUE(s);
            ASSERT_EQ(s->tag, tag) << "a whole round of this saver was lost";
            rounds.push_back(s->round);
        }
        EXPECT_TRUE(isOneOfTheSaves(rounds)) << "keys from saves that never were together";
        ASSERT_FALSE(QFile::exists(storeFile() + ".damaged")) << "the kill left a torn file";
    }
    // What the kills leave besides the file: QSaveFile's temporary files and the lock.
    const QStringList left = QDir(config_.filePath("Snapquit")).entryList(QDir::Files);
    RecordProperty("files_left", left.join(' ').toStdString());
}

} // namespace
} // namespace sq::robust
