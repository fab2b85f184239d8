// The help viewer's window on the real help file: opening at a topic, history, find.
#include "help/findbar.h"
#include "help/helpwindow.h"
#include "tests/support/artifacts.h"
#include "tests/support/programicon_check.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

const QString kFile = QStringLiteral(SQ_HELP_FILE);

// Where the line that carries the named anchor lies, in document coordinates; null if none.
QRectF anchorLine(QTextDocument* document, const QString& name) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QRectF box = document->documentLayout()->blockBoundingRect(block);
        const auto lineAt = [&](int position) {
            const QTextLine line = block.layout()->lineForTextPosition(position);
            return QRectF(box.left(), box.top() + line.y(), box.width(), line.height());
        };
        // Qt puts an empty anchor before a heading on the heading's block.
        if (block.charFormat().anchorNames().contains(name))
            return lineAt(0);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().anchorNames().contains(name))
                return lineAt(f.position() - block.position());
        }
    }
    return {};
}

// Viewport point of the first link to href at or below the top of the view, or (-1, -1).
QPoint linkPoint(QTextBrowser* browser, const QString& href) {
    QTextDocument* document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isAnchor() && f.charFormat().anchorHref() == href) {
                QTextCursor cursor(document);
                cursor.setPosition(f.position() + f.length() / 2);
                const QPoint at = browser->cursorRect(cursor).center();
                if (at.y() >= 0)
                    return at;
            }
        }
    }
    return {-1, -1};
}

class HelpViewer : public ::testing::Test {
protected:
    void open(int topic) {
        window.open(kFile, topic);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QTextBrowser* browser() { return window.browser(); }
    int scroll() { return browser()->verticalScrollBar()->value(); }
    bool anchorVisible(const QString& name) {
        const QRectF line = anchorLine(browser()->document(), name);
        return !line.isNull() && line.top() >= scroll() - 1 &&
               line.bottom() <= scroll() + browser()->viewport()->height();
    }
    // Follows a link the way a user does: a click on the next one in view, or below it.
    void click(const QString& href) {
        const QString name = href.mid(1);
        QPoint at = linkPoint(browser(), href);
        if (at.y() >= browser()->viewport()->height()) {
            browser()->verticalScrollBar()->setValue(scroll() + at.y() - 40);
            at = linkPoint(browser(), href);
        }
        ASSERT_GE(at.y(), 0) << "no link to " << href.toStdString();
        QTest::mouseClick(browser()->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(browser()->source().fragment(), name);
    }

    sq::help::HelpWindow window;
};

TEST_F(HelpViewer, OpensAtTheTopicWithItsHeadingInView) {
    open(18);
    EXPECT_EQ(window.windowTitle(), "Snapquit Help Desk");
    // sqhelp's own, whatever the application carries.
    const QIcon application = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon());
    EXPECT_TRUE(sq::IsProgramIcon(window.windowIcon()));
    QApplication::setWindowIcon(application);
    EXPECT_GT(scroll(), 0) << "topic 18 is far down the file";
    EXPECT_TRUE(anchorVisible(QStringLiteral("18")));
    EXPECT_TRUE(window.statusText().isEmpty());
    EXPECT_FALSE(window.backAction()->isEnabled()) << "the topic is the first page";
}

TEST_F(HelpViewer, AnUnknownTopicShowsTheWholeFileAndSaysSo) {
    open(777);
    EXPECT_EQ(scroll(), 0);
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("777")))
        << window.statusText().toStdString();
    EXPECT_FALSE(browser()->document()->isEmpty());
}

TEST_F(HelpViewer, BackAndForwardRetraceFollowedLinks) {
    open(0);
    EXPECT_EQ(scroll(), 0);
    click(QStringLiteral("#18"));
    EXPECT_TRUE(anchorVisible(QStringLiteral("18")));
    click(QStringLiteral("#settings"));
    EXPECT_TRUE(anchorVisible(QStringLiteral("settings")));

    // Alt+Left on the text goes back one page, not two.
    QTest::keyClick(browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(browser()->source().fragment(), "18");
    EXPECT_TRUE(anchorVisible(QStringLiteral("18")));
    window.backAction()->trigger();
    EXPECT_EQ(browser()->source().fragment(), "");
    EXPECT_FALSE(window.backAction()->isEnabled());
    EXPECT_TRUE(window.forwardAction()->isEnabled());

    QTest::keyClick(browser(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(browser()->source().fragment(), "18");
    window.forwardAction()->trigger();
    EXPECT_EQ(browser()->source().fragment(), "settings");
    EXPECT_FALSE(window.forwardAction()->isEnabled());
}

TEST_F(HelpViewer, HomeShowsTheContents) {
    open(950);
    ASSERT_GT(scroll(), 0);
    window.homeAction()->trigger();
    EXPECT_EQ(browser()->source().fragment(), "");
    EXPECT_EQ(scroll(), 0);
    window.backAction()->trigger();
    EXPECT_TRUE(anchorVisible(QStringLiteral("950")));
}

// A search in a topic opened far down the file starts where the reader is, and one that finds
// nothing leaves the view where it was.
TEST_F(HelpViewer, FindStartsInTheTopicInViewAndKeepsTheViewWhenNothingIsFound) {
    open(18);
    const int topic = scroll();
    ASSERT_GT(topic, 0);
    sq::help::FindBar* bar = window.findBar();
    bar->open();
    // The file speaks of errors before this topic too; its heading is the first in view.
    QTest::keyClicks(bar->edit(), QStringLiteral("error"));
    ASSERT_FALSE(bar->notFound());
    EXPECT_GE(scroll(), topic) << "the search went back above the topic";
    const QRect match = browser()->cursorRect();
    EXPECT_TRUE(browser()->viewport()->rect().contains(match));
    const int view = scroll();
    QTest::keyClicks(bar->edit(), QStringLiteral("qqq"));
    EXPECT_TRUE(bar->notFound());
    EXPECT_EQ(scroll(), view);
}

// The last topic's heading comes to the top of the view as every other one does, at the
// opening size and in a taller window.
TEST(HelpLastTopic, ScrollsItsHeadingToTheTop) {
    const QString dir = QStringLiteral(SNAPQUIT_ARTIFACTS);
    QDir().mkpath(dir);
    for (const int height : {480, 760}) {
        sq::help::HelpWindow window;
        window.resize(560, height);
        window.open(kFile, 16);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTextBrowser* browser = window.browser();
        const QRectF heading = anchorLine(browser->document(), QStringLiteral("16"));
        ASSERT_FALSE(heading.isNull());
        EXPECT_NEAR(heading.top(), browser->verticalScrollBar()->value(), 2.0) << height;
        EXPECT_GT(browser->verticalScrollBar()->value(), 0);
        EXPECT_TRUE(window.grab().save(dir + QStringLiteral("/help-16-%1.png").arg(height)));
    }
}

TEST_F(HelpViewer, EscClosesTheViewer) {
    open(18);
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(browser(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

class HelpFind : public HelpViewer {
protected:
    void SetUp() override {
        open(0);
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(browser(), Qt::Key_F, Qt::ControlModifier);
        bar = window.findBar();
        ASSERT_TRUE(bar->isVisible());
        ASSERT_TRUE(bar->edit()->hasFocus());
    }
    QString selected() { return browser()->textCursor().selectedText(); }
    int at() { return browser()->textCursor().selectionStart(); }
    // Share of the find box's pixels that are clearly red.
    double redShare() {
        const QImage image = bar->edit()->grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 170 && c.blue() < 170;
            }
        return double(red) / (image.width() * image.height());
    }

    sq::help::FindBar* bar = nullptr;
};

TEST_F(HelpFind, TypingFindsAndSelectsEnterMovesOn) {
    QTest::keyClicks(bar->edit(), QStringLiteral("polkit"));
    EXPECT_EQ(selected().toLower(), "polkit");
    const int first = at();
    EXPECT_FALSE(bar->notFound());

    QTest::keyClick(bar->edit(), Qt::Key_Return);
    EXPECT_EQ(selected().toLower(), "polkit");
    EXPECT_GT(at(), first);
    QTest::keyClick(bar->edit(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(at(), first);
    EXPECT_TRUE(bar->edit()->hasFocus()) << "Enter stays in the bar";
}

TEST_F(HelpFind, NothingFoundMarksTheBarRedAndKeepsThePlace) {
    QTest::keyClicks(bar->edit(), QStringLiteral("logind"));
    const int place = at();
    EXPECT_LT(redShare(), 0.05);
    QTest::keyClicks(bar->edit(), QStringLiteral("qqq"));
    EXPECT_TRUE(bar->notFound());
    EXPECT_GT(redShare(), 0.3);
    EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("findMessage"))->text(), "Phrase not found");
    EXPECT_EQ(at(), place);

    // Back to a phrase that is there: the mark goes.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(bar->edit(), Qt::Key_Backspace);
    EXPECT_FALSE(bar->notFound());
    EXPECT_LT(redShare(), 0.05);
}

TEST_F(HelpFind, EscClosesTheBar) {
    QTest::keyClick(bar->edit(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(browser()->hasFocus());
    EXPECT_TRUE(window.isVisible()) << "the first Esc is the bar's";
}

TEST_F(HelpFind, EscOnTheTextClosesTheOpenBarFirst) {
    browser()->setFocus();
    QTest::keyClick(browser(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(browser(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// A picture of the error topic, as a user opening it from an error message sees it.
TEST(HelpScreenshot, Topic18) {
    sq::help::HelpWindow window;
    window.open(kFile, 18);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), QSize(560, 480));
    const QString dir = sq::ArtifactsDir();
    QDir().mkpath(dir);
    EXPECT_TRUE(window.grab().save(dir + QStringLiteral("/help-18.png")));
}

} // namespace
