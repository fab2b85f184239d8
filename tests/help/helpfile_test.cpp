// The help file itself: every topic the program asks for is there, right before a heading, and
// every link inside the file leads somewhere.
#include "help/helpfile.h"
#include "help/topics.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

struct Anchor {
    QString name;
    QString nextTag; // the first tag after the anchor, e.g. "h2"
};

QList<Anchor> anchorsOf(const QString& html) {
    static const QRegularExpression re(
        QString::fromLatin1(R"re(<a\s+name="([^"]*)"\s*>\s*</a>\s*(?:<\s*([a-zA-Z0-9]+))?)re"));
    QList<Anchor> anchors;
    for (const QRegularExpressionMatch& m : re.globalMatch(html))
        anchors.append({m.captured(1), m.captured(2).toLower()});
    return anchors;
}

QStringList localLinksOf(const QString& html) {
    static const QRegularExpression re(QString::fromLatin1(R"re(<a\s+href="#([^"]*)")re"));
    QStringList links;
    for (const QRegularExpressionMatch& m : re.globalMatch(html))
        links.append(m.captured(1));
    return links;
}

class HelpFile : public ::testing::Test {
protected:
    void SetUp() override {
        html = readText(QStringLiteral(SQ_HELP_FILE));
        ASSERT_FALSE(html.isEmpty()) << "no help file beside the executables: " << SQ_HELP_FILE;
        anchors = anchorsOf(html);
        for (const Anchor& a : anchors)
            names.insert(a.name);
    }
    QString html;
    QList<Anchor> anchors;
    QSet<QString> names;
};

TEST_F(HelpFile, BuildCopiesTheSourceUnchanged) {
    EXPECT_EQ(html, readText(QStringLiteral(SQ_HELP_SOURCE)));
}

TEST_F(HelpFile, EveryTopicOfTheProgramIsAnAnchor) {
    for (int topic : sq::help::kTopics)
        EXPECT_TRUE(names.contains(QString::number(topic))) << "topic " << topic << " missing";
}

// A numbered anchor that is not in the list is a typo or a topic nobody can reach.
TEST_F(HelpFile, EveryNumberedAnchorIsATopicOfTheProgram) {
    for (const Anchor& a : anchors) {
        bool numeric = false;
        const int n = a.name.toInt(&numeric);
        if (numeric) {
            EXPECT_TRUE(sq::help::IsTopic(n)) << "anchor " << a.name.toStdString();
        }
    }
}

TEST_F(HelpFile, EveryAnchorIsFollowedByAHeadingAndNamedOnce) {
    static const QRegularExpression heading(QStringLiteral("^h[1-6]$"));
    ASSERT_FALSE(anchors.isEmpty());
    for (const Anchor& a : anchors)
        EXPECT_TRUE(heading.match(a.nextTag).hasMatch())
            << "anchor " << a.name.toStdString() << " is followed by <" << a.nextTag.toStdString()
            << ">";
    EXPECT_EQ(names.size(), anchors.size()) << "an anchor name is used twice";
}

TEST_F(HelpFile, LinksLeadToAnchorsAndTheContentsLinkEveryTopic) {
    const QStringList links = localLinksOf(html);
    for (const QString& link : links)
        EXPECT_TRUE(names.contains(link)) << "broken link #" << link.toStdString();
    const QSet<QString> linked(links.begin(), links.end());
    for (int topic : sq::help::kTopics)
        EXPECT_TRUE(linked.contains(QString::number(topic))) << "no link to topic " << topic;
}

// What the viewer will see: Qt's HTML reader keeps every empty anchor.
TEST_F(HelpFile, TheRenderedDocumentKeepsEveryTopic) {
    QTextDocument document;
    document.setHtml(html);
    EXPECT_EQ(document.metaInformation(QTextDocument::DocumentTitle), "Snapquit Help Desk");
    for (int topic : sq::help::kTopics)
        EXPECT_TRUE(sq::help::HasAnchor(document, QString::number(topic))) << "topic " << topic;
    EXPECT_TRUE(sq::help::HasAnchor(document, QStringLiteral("contents")));
    EXPECT_FALSE(sq::help::HasAnchor(document, QStringLiteral("17")));
}

// The help never names a tool of another system as if it were here.
TEST_F(HelpFile, NamesNoForeignTool) {
    for (const char* word : {"winhelp", ".exe", "registry editor", "regedit"})
        EXPECT_FALSE(html.contains(QLatin1String(word), Qt::CaseInsensitive)) << word;
}

} // namespace
