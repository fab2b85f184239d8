/*
 * Measures whether captions fit their controls, using the style's own metrics, and saves pictures
 * of message boxes. ExpectControlsFit asks clipped about each visible child and also checks its
 * place in the window. CheckBoxesShown runs the caller's code while a timer looks for modal boxes,
 * passes each through ExpectControlsFit and closes it. FitPicture puts the current style and font
 * size in the file name, so a TestPointsFont must be alive before controls are measured or
 * pictures named.
 */
#include "tests/support/fitcheck.h"

#include "tests/support/artifacts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QtMath>

#include <gtest/gtest.h>

#include <algorithm>

namespace sq {

namespace {

// An exact fit passes: need 80 with have 80 gives an empty string, need 81 gives "needs 81 px, has
// 80".
QString tooSmall(const char* what, int need, int have) {
    return need > have ? QString("%1 needs %2 px, has %3").arg(what).arg(need).arg(have)
                       : QString();
}

// A wrapped label breaks where a line may break (blanks, after a "/" or "-"): a run with no such
// place that is wider than the label (a long file name) runs off its edge, however tall it is.
QString wrappedClipped(const QLabel* l) {
    const int width = l->contentsRect().width();
    // QTextLayout does not break at a newline character, so each one becomes a line separator
    // first. The swap is one character for one, which keeps textStart valid as an index into the
    // label's own text.
    QTextLayout layout(QString(l->text()).replace(u'\n', QChar::LineSeparator), l->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QString why;
    for (QTextLine line = layout.createLine(); line.isValid() && why.isEmpty();
         line = layout.createLine()) {
        line.setLineWidth(width);
        why = tooSmall("line width", qCeil(line.naturalTextWidth()), width);
        if (!why.isEmpty())
            why += QStringLiteral(" for ") + l->text().mid(line.textStart(), 40);
    }
    layout.endLayout();
    // Height is judged only once no line is too wide, so the reason names the first fault found.
    return why.isEmpty() ? tooSmall("height", l->heightForWidth(l->width()), l->height()) : why;
}

void checkBox(QMessageBox* box, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    // A failed ASSERT returns from this function only. The caller still closes the box, so show is
    // not left waiting.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    ExpectControlsFit(box);
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box->frameGeometry()))
        << "box " << box->frameGeometry().width() << "x" << box->frameGeometry().height()
        << " on a screen of " << screen.width() << "x" << screen.height();
    const QString file = FitPicture(QStringLiteral("box-") + name);
    EXPECT_TRUE(box->grab().save(file)) << file.toStdString();
}

} // namespace

void ExpectControlsFit(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Visibility is taken relative to window, so children count even when the window itself is
        // not on the screen, while explicitly hidden ones are skipped.
        if (!w->isVisibleTo(window))
            continue;
        const QString id =
            w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
        EXPECT_EQ(clipped(w).toStdString(), "") << id.toStdString();
        // Mapped into window's coordinates, because a nested child's own position is relative to
        // its direct parent.
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(window->rect().contains(at)) << id.toStdString() << " leaves its window";
    }
}

int CheckBoxesShown(const QString& name, const std::function<void()>& show) {
    int seen = 0;
    // Waiting for exposure in checkBox runs the event loop, so the timer can fire again while the
    // same box is still open. Without this flag that box would be checked and counted twice.
    bool busy = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // One box at a time; a closed one is never the active modal widget again.
        if (!box || busy)
            return;
        busy = true;
        checkBox(box, name + QStringLiteral("-%1").arg(++seen));
        // Ends the modal loop that show is blocked in, letting it go on to its next box or return.
        // The code under test gets 0 as the box's result.
        box->done(0);
        busy = false;
    });
    poll.start();
    show();
    return seen;
}

QString words(const QLabel* l) {
    return l->text().trimmed();
}

QString clipped(QWidget* w) {
    const QFontMetrics fm(w->font());
    // Labels set to rich text match no later case either, so they count as whole: their markup
    // cannot be measured as plain characters.
    if (auto* l = qobject_cast<QLabel*>(w);
        l && !l->text().isEmpty() && l->textFormat() != Qt::RichText) {
        if (l->wordWrap())
            return wrappedClipped(l);
        // The trailing blanks are trimmed off before measuring, since only the words must fit.
        return tooSmall("width", fm.horizontalAdvance(words(l)), l->contentsRect().width());
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const auto part = qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents
                                                      : QStyle::SE_RadioButtonContents;
        // The contents rectangle is what the style leaves beside the indicator, so the mark's own
        // width is already taken off. TextShowMnemonic leaves the "&" of a shortcut out of the
        // measured width.
        return tooSmall("width", fm.size(Qt::TextShowMnemonic, b->text()).width(),
                        b->style()->subElementRect(part, &opt, b).width());
    }
    if (auto* b = qobject_cast<QPushButton*>(w); b && !b->text().isEmpty()) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        // The style's margin is added to the caption: a 50 px text with a margin of 6 needs a
        // button at least 56 px wide.
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
        return tooSmall("width", fm.size(Qt::TextShowMnemonic, b->text()).width() + margin,
                        b->width());
    }
    // A tool bar's button with its picture beside the text: the style's own size for both.
    if (auto* b = qobject_cast<QToolButton*>(w); b && !b->text().isEmpty())
        return tooSmall("width", b->sizeHint().width(), b->width());
    return {};
}

QRect painted(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // Without a picture, the result is a zero-sized rectangle at the label's position, so
        // callers still learn where it is.
        if (l->text().isEmpty())
            return l->pixmap().isNull() ? QRect(l->pos(), QSize(0, 0)) : l->geometry();
        // A widget paints inside its own box: what runs past it is cut (clipped says so).
        const QRect box = l->contentsRect();
        const QSize text = l->wordWrap() ? QSize(box.width(), l->heightForWidth(box.width()))
                                         : l->fontMetrics().size(0, l->text());
        // The text is placed by the label's alignment, then cut to the box: a left-aligned 130 px
        // text in a 100 px box yields 100. The last step moves it from label to parent
        // coordinates.
        return (QStyle::alignedRect(l->layoutDirection(), l->alignment(), text, box) & box)
            .translated(l->pos());
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        const bool radio = qobject_cast<QRadioButton*>(w);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect text = b->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
        const int indicator = b->style()->pixelMetric(
            radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, &opt, b);
        // text.x() covers the indicator and the gap after it. With the text starting at 20 and a
        // caption of 50, the painted width is 70; the height is the taller of mark and font.
        const QSize size(text.x() + b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width(),
                         std::max(indicator, b->fontMetrics().height()));
        return QStyle::alignedRect(b->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, size,
                                   b->rect())
            .translated(b->pos());
    }
    return w->geometry();
}

TestPointsFont::TestPointsFont() {
    // An unset or non-numeric variable reads as 0, which falls back to 8 points, as a negative one
    // does.
    const int points = qEnvironmentVariableIntValue("SQ_TEST_POINTS");
    QFont font = QApplication::font();
    font.setPointSize(points > 0 ? points : 8);
    QApplication::setFont(font);
}

// Goes back to 8 points whatever size was in force before the constructor, so nested objects do
// not restore each other's size.
TestPointsFont::~TestPointsFont() {
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
}

QString FitPicture(const QString& name) {
    return ArtifactsDir() + QStringLiteral("/fit-%1-%2-%3pt.png")
                                .arg(QApplication::style()->name(), name)
                                .arg(QApplication::font().pointSize());
}

} // namespace sq
