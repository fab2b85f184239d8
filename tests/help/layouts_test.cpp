// Every context-help number in the window layouts is a topic of the help file's list.
#include "help/topics.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

struct HelpContext {
    QString file;
    QString widget;
    QString number; // as written in the layout
};

// The <number> of every <property name="helpContext">, with the widget that carries it.
QList<HelpContext> helpContextsOf(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<HelpContext> found;
    // Names of the widgets open at this point, outermost first, so the last one is the widget that
    // carries a property found now.
    QStringList widgets;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"widget") {
            widgets.append(xml.attributes().value(QLatin1String("name")).toString());
        } else if (xml.isEndElement() && xml.name() == u"widget") {
            // Safe on the list because the reader reports an end tag only for an element it has
            // reported as started.
            widgets.removeLast();
        } else if (xml.isStartElement() && xml.name() == u"property" &&
                   xml.attributes().value(QLatin1String("name")) == u"helpContext") {
            // With no widget open the index is -1, for which value() gives an empty name instead
            // of failing.
            HelpContext c{QFileInfo(path).fileName(), widgets.value(widgets.size() - 1), {}};
            if (xml.readNextStartElement()) {
                // Any other child element is kept as its tag, for example "<string>", which
                // toInt() rejects later, so the failure shows what stood there.
                c.number = xml.name() == u"number"
                               ? xml.readElementText()
                               : QStringLiteral("<%1>").arg(xml.name().toString());
            }
            found.append(c);
        }
    }
    // atEnd() is also true after a parse error, so a malformed layout ends the loop and is told
    // apart only here. Contexts found before the error are still returned.
    if (xml.hasError())
        *error = xml.errorString();
    return found;
}

TEST(HelpLayouts, EveryHelpContextIsATopic) {
    const QDir dir(QStringLiteral(SQ_LAYOUTS_DIR));
    const QStringList layouts = dir.entryList({QStringLiteral("*.ui")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(layouts.isEmpty()) << "no layouts in " << SQ_LAYOUTS_DIR;
    int seen = 0;
    for (const QString& name : layouts) {
        QString error;
        const QList<HelpContext> contexts = helpContextsOf(dir.filePath(name), &error);
        EXPECT_TRUE(error.isEmpty()) << name.toStdString() << ": " << error.toStdString();
        for (const HelpContext& c : contexts) {
            bool ok = false;
            const int topic = c.number.toInt(&ok);
            // toInt() gives 0 for text that is no number, so ok must hold before the topic counts.
            EXPECT_TRUE(ok && sq::help::IsTopic(topic))
                << c.file.toStdString() << ": " << c.widget.toStdString() << " asks for topic "
                << c.number.toStdString() << ", which the help file does not have";
            ++seen;
        }
    }
    // The Configure window carries its numbers already; none found means the reader is wrong.
    EXPECT_GT(seen, 0);
}

} // namespace
