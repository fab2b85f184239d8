// The hand-drawn window layouts: every control where its table puts it, with its caption and
// design state, no caption clipped in the program's 8-point font, and a screenshot of each window.
#include "tests/app/layouts_tables.h"
#include "tests/support/artifacts.h"
#include "ui_death.h"
#include "ui_form1.h"
#include "ui_form2.h"
#include "ui_popupfrm.h"
#include "ui_sqwindow.h"
#include "ui_wizard.h"

#include <QApplication>
#include <QDir>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// The Ui object may go out of scope here because it only holds pointers; the widgets it creates
// are children of the window and are deleted with it.
template <class Ui> std::unique_ptr<QWidget> build() {
    auto window = std::make_unique<QWidget>();
    Ui ui;
    ui.setupUi(window.get());
    return window;
}

// Holds functions instead of finished windows because this map is filled before main runs, when
// there is no QApplication yet and no widget may be created. The keys must equal the window names
// in the tables, as window() looks them up with at(), which throws for an unknown name.
const std::map<QString, std::function<std::unique_ptr<QWidget>()>> windows = {
    {"SQwindow", build<Ui::SQwindow>}, {"Death", build<Ui::Death>},
    {"PopupFrm", build<Ui::PopupFrm>}, {"Wizard", build<Ui::Wizard>},
    {"Form1", build<Ui::Form1>},       {"Form2", build<Ui::Form2>},
};

using namespace layouts;

QString describe(const char* window, const char* name) {
    return QString("%1.%2").arg(window, name);
}

// The QAbstractButton cast covers push buttons and check boxes alike. A plain frame such as Line1
// matches no cast and yields an empty string, which is what its table row expects.
QString captionOf(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return box->title();
    return {};
}

// Why text is clipped in w, or empty when it fits. Sets the text on w.
QString clipping(QWidget* w, const QString& text) {
    const QFontMetrics fm(w->font());
    QStyle* style = w->style();
    // An exact fit is accepted: a need of 247 px in 247 px returns an empty string, 248 gives
    // "needs 248 px, has 247".
    const auto tooWide = [](int need, int have) {
        return need > have ? QString("needs %1 px, has %2").arg(need).arg(have) : QString();
    };
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
        const QRect cr = label->contentsRect();
        // A wrapping label can only run out of height, so its width is not measured.
        // heightForWidth uses the label's own text, which is why setText has to come first. Eight
        // lines of 13 px need 104 and just fit a label 104 high.
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            return need > label->height()
                       ? QString("wraps to %1 px, has %2").arg(need).arg(label->height())
                       : QString();
        }
        // Trailing blanks only carry an underline across as a rule: the edge may cut them.
        const QString visible = QString(text).replace(QRegularExpression(" +$"), "");
        if (QString wide = tooWide(fm.horizontalAdvance(visible), cr.width()); !wide.isEmpty())
            return wide;
        // Labels are top-aligned; the glyphs must show inside the label and the window.
        QPainterPath glyphs;
        // addText takes the baseline, so the ascent is added to place the first line at the top of
        // the label. The path's bounds cover the glyphs' real ink, not the font's full line
        // height, so a low box passes as long as the strokes themselves show.
        glyphs.addText(0, cr.top() + fm.ascent(), label->font(), visible);
        const QRect ink = glyphs.boundingRect().toAlignedRect();
        // A label with a negative y loses its upper rows to the window edge. SQwindow's Label1
        // sits at -4, so in its own coordinates the visible part starts at 4, not at 0.
        const int top = std::max(cr.top(), -w->y());
        if (!visible.isEmpty() && (ink.top() < top || ink.bottom() > cr.bottom()))
            return QString("glyphs from %1 to %2, room from %3 to %4")
                .arg(ink.top())
                .arg(ink.bottom())
                .arg(top)
                .arg(cr.bottom());
        return {};
    }
    // This branch has to stay ahead of the QAbstractButton one, which would also match a push
    // button and then measure it with the check box rectangle. TextShowMnemonic keeps the "&" of a
    // shortcut out of the width.
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        button->setText(text);
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = text;
        const QRect cr = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        return tooWide(fm.size(Qt::TextShowMnemonic, text).width(), cr.width());
    }
    if (auto* check = qobject_cast<QAbstractButton*>(w)) {
        check->setText(text);
        QStyleOptionButton opt;
        opt.initFrom(check);
        opt.text = text;
        const QRect cr = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, check);
        return tooWide(fm.size(Qt::TextShowMnemonic, text).width(), cr.width());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        // initFrom does not fill in the frame width, yet the style needs it to work out the area
        // left for text.
        opt.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit);
        const QRect cr = style->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        const int margin = 2; // QLineEdit's own horizontal margin inside the frame
        if (fm.height() > cr.height())
            return QString("line of %1 px, has %2").arg(fm.height()).arg(cr.height());
        return tooWide(fm.horizontalAdvance(text), cr.width() - 2 * margin);
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        opt.frame = true;
        const QRect field =
            style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        // The text argument is not used for a combo box. Every item is measured instead, because
        // the user can choose any of them, and the reason returned names the first item that is
        // too wide.
        for (int i = 0; i < combo->count(); ++i)
            if (QString wide = tooWide(fm.horizontalAdvance(combo->itemText(i)), field.width());
                !wide.isEmpty())
                return combo->itemText(i) + ": " + wide;
        return {};
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        box->setTitle(text);
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = text;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        // right() is the last pixel inside the rectangle, so in a box 297 wide a title ending at
        // 296 still fits and one ending at 297 does not.
        return label.right() >= box->width() ? QString("title ends at %1").arg(label.right())
                                             : QString();
    }
    return {};
}

class Layouts : public ::testing::Test {
protected:
    // The font has to be set before the first window is built, because the expected sizes and the
    // clipping checks assume 8-point text.
    static void SetUpTestSuite() {
        QFont font = QApplication::font();
        font.setPointSize(8);
        QApplication::setFont(font);
    }

    // Each window once per test, built fresh from its layout.
    QWidget* window(const QString& name) {
        // Looking up a new name adds an empty slot, which the next lines fill. The map owns the
        // window, so the returned pointer is good until the fixture goes away. GoogleTest makes a
        // new fixture for each test, so texts that clipping() leaves on the controls do not reach
        // other tests.
        auto& w = built_[name];
        if (!w)
            w = windows.at(name)();
        return w.get();
    }

    // Returns nullptr when the parent or the control is not found. The final search covers direct
    // children only, so a control that has moved into or out of a group box counts as missing.
    QWidget* control(const char* windowName, const char* parent, const char* name) {
        QWidget* top = window(windowName);
        QWidget* owner = parent ? top->findChild<QWidget*>(parent) : top;
        return owner ? owner->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly) : nullptr;
    }

private:
    std::map<QString, std::unique_ptr<QWidget>> built_;
};

TEST_F(Layouts, WindowsHaveTheirClientSizeAndCaption) {
    for (const Client& c : clients) {
        SCOPED_TRACE(c.window);
        QWidget* w = window(c.window);
        EXPECT_EQ(w->objectName(), c.window);
        EXPECT_EQ(w->size(), QSize(c.width, c.height));
        EXPECT_EQ(w->windowTitle(), c.title);
        if (c.fixed) {
            EXPECT_EQ(w->minimumSize(), w->size());
            EXPECT_EQ(w->maximumSize(), w->size());
        }
    }
}

TEST_F(Layouts, ControlsMatchTheirTables) {
    // Collects the names seen per window for the reverse check at the end, which finds controls
    // that are in a layout but not in its table.
    std::map<QString, QStringList> listed;
    for (const Control& c : controls) {
        SCOPED_TRACE(describe(c.window, c.name).toStdString());
        listed[c.window] << c.name;
        QWidget* w = control(c.window, c.parent, c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->inherits(c.kind)) << w->metaObject()->className();
        EXPECT_EQ(w->geometry(), QRect(c.x, c.y, c.w, c.h));
        EXPECT_EQ(captionOf(w), c.caption);
        // The windows are never shown, so isVisible() would be false throughout; isHidden() tells
        // whether the control itself was hidden explicitly.
        EXPECT_FALSE(w->isHidden());
        // Asks for the control's own setting, leaving out what it inherits. Info3 lies in the
        // disabled PopupFrame but is not disabled itself, and its row has no Disabled bit.
        EXPECT_EQ(!w->isEnabledTo(w->parentWidget()), bool(c.state & Disabled));
        EXPECT_EQ(w->font().bold(), bool(c.state & Bold));
        EXPECT_EQ(w->font().underline(), bool(c.state & Underline));
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(button->isDefault(), bool(c.state & Default));
            EXPECT_TRUE(button->autoDefault()); // Enter presses the button that has the focus
        }
        auto* label = qobject_cast<QLabel*>(w);
        if (label && (c.state & Picture)) {
            EXPECT_EQ(label->hasScaledContents(), bool(c.state & Stretched));
        } else if (label) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText); // paths may hold '<'
            EXPECT_EQ(label->wordWrap(), bool(c.state & Wrap));
            // Vertical bits are masked off first. A label with neither Centre nor Right in its row
            // must have neither alignment, which leaves left-aligned text.
            const Qt::Alignment h = label->alignment() & Qt::AlignHorizontal_Mask;
            EXPECT_EQ(h.testFlag(Qt::AlignHCenter), bool(c.state & Centre));
            EXPECT_EQ(h.testFlag(Qt::AlignRight), bool(c.state & Right));
            EXPECT_TRUE(label->alignment() & Qt::AlignTop);
        }
    }
    // Nothing in a layout that its table does not know.
    for (const auto& [name, make] : windows) {
        for (QWidget* w : window(name)->findChildren<QWidget*>()) {
            const QString child = w->objectName();
            // Unnamed children and those starting with "qt_" are skipped, as Qt creates such
            // helpers inside its own widgets.
            if (!child.isEmpty() && !child.startsWith("qt_")) {
                EXPECT_TRUE(listed[name].contains(child))
                    << describe(name.toUtf8(), child.toUtf8()).toStdString();
            }
        }
    }
}

TEST_F(Layouts, PicturesAndIconsAreTheDrawnOnes) {
    const struct {
        const char* window;
        const char* name; // nullptr: the window's icon
        const char* picture;
    } pictures[] = {
        {"SQwindow", "Image1", "logo"},    {"SQwindow", nullptr, "handshake32"},
        {"Death", "Image1", "warning"},    {"PopupFrm", "JesterPic", "jester"},
        {"PopupFrm", nullptr, "snapquit"}, {"Wizard", nullptr, "snapquit"},
        {"Form1", "Image3", "logo"},       {"Form1", nullptr, "snapquit"},
        {"Form2", "Image1", "qrv"},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(describe(p.window, p.name ? p.name : "windowIcon").toStdString());
        const QImage drawn(QString(":/icons/%1.svg").arg(p.picture));
        ASSERT_FALSE(drawn.isNull());
        QWidget* w = window(p.window);
        if (!p.name) {
            // The icon is rendered at the drawing's size and converted to its format, because
            // images that differ in either do not compare as equal.
            EXPECT_EQ(
                w->windowIcon().pixmap(drawn.size()).toImage().convertToFormat(drawn.format()),
                drawn);
            continue;
        }
        auto* label = w->findChild<QLabel*>(p.name);
        ASSERT_NE(label, nullptr);
        // Scaling by the label happens when it paints, so even a stretched picture still holds the
        // drawing at its original size.
        EXPECT_EQ(label->pixmap().toImage(), drawn);
    }
    // The About window's double-click area shows nothing.
    EXPECT_TRUE(window("Form1")->findChild<QLabel*>("Image1")->pixmap().isNull());
}

TEST_F(Layouts, ControlsCarryTheirHelpTopics) {
    const std::map<QString, int> topics = {
        {"SQwindow.Image1", 500},      {"SQwindow.message", 500},
        {"SQwindow.msg2", 500},        {"SQwindow.Command1", 500},
        {"PopupFrm.Info1", 950},       {"PopupFrm.PopupName", 950},
        {"PopupFrm.Info2", 951},       {"PopupFrm.PopupTask", 951},
        {"PopupFrm.Info3", 952},       {"PopupFrm.PopupOtherFile", 952},
        {"PopupFrm.PopupBrowse", 953}, {"PopupFrm.Command1", 954},
        {"PopupFrm.Command2", 955},
    };
    for (const Control& c : controls) {
        const QString name = describe(c.window, c.name);
        // An absent property reads as an invalid QVariant. A control outside the map must not have
        // the property at all, and for a listed one a missing property converts to 0 and fails
        // against its number.
        const QVariant topic = control(c.window, c.parent, c.name)->property("helpContext");
        const auto wanted = topics.find(name);
        if (wanted == topics.end())
            EXPECT_FALSE(topic.isValid()) << name.toStdString();
        else
            EXPECT_EQ(topic.toInt(), wanted->second) << name.toStdString();
    }
}

TEST_F(Layouts, ControlsDoNotOverlap) {
    // Drawn on top of each other on purpose: the blinking mark reaches into the logo's corner, the
    // invisible double-click area lies on the notice line, and the page number's box (not its
    // glyphs) reaches into the page text.
    const QStringList meant = {"SQwindow.Image1+Label1", "Form1.Label8+Image1",
                               "Wizard.StepNum+StepInfo"};
    // A one-line label only draws its top line: the rest of its box may lie under the next row.
    const auto drawn = [this](const Control& c) {
        auto* label = qobject_cast<QLabel*>(control(c.window, c.parent, c.name));
        const bool line = label && !label->wordWrap() && !(c.state & Picture);
        // With a 13 px line, Form1's Label4 covers 144 to 156 here, though its 17 px box reaches
        // row 160, where Label6 begins.
        return QRect(c.x, c.y, c.w, line ? std::min(c.h, label->fontMetrics().height()) : c.h);
    };
    for (auto i = std::begin(controls); i != std::end(controls); ++i) {
        for (auto j = i + 1; j != std::end(controls); ++j) {
            // Positions under different parents have different origins, so such pairs cannot be
            // compared.
            if (QString(i->window) != j->window || QString(i->parent) != QString(j->parent))
                continue;
            const QString pair = QString("%1.%2+%3").arg(i->window, i->name, j->name);
            // The check works both ways: an intended pair that stops overlapping fails too. As j
            // always follows i, names in meant must be in table order.
            EXPECT_EQ(drawn(*i).intersects(drawn(*j)), meant.contains(pair)) << pair.toStdString();
        }
    }
}

TEST_F(Layouts, TheEditorOffersTheTasksInListOrder) {
    auto* task = qobject_cast<QComboBox*>(control("PopupFrm", nullptr, "PopupTask"));
    ASSERT_NE(task, nullptr);
    QStringList items;
    for (int i = 0; i < task->count(); ++i)
        items << task->itemText(i);
    EXPECT_EQ(items,
              QStringList({"shutdown", "reboot", "restart in MS-DOS", "logoff", "restart",
                           "start screen saver", "suspend", "hibernate", "lock screen", "other"}));
}

// The expected orders are the lists below, not the row order of the control table: Wizard's Check1
// is listed before the buttons there but comes last here.
TEST_F(Layouts, TabOrderFollowsTheTables) {
    const std::pair<const char*, QStringList> orders[] = {
        {"PopupFrm",
         {"PopupName", "PopupTask", "PopupOtherFile", "PopupBrowse", "Command1", "Command2"}},
        {"Wizard", {"Command1", "Command2", "Command3", "Check1"}},
    };
    for (const auto& [name, order] : orders) {
        SCOPED_TRACE(name);
        QWidget* w = window(name)->findChild<QWidget*>(order.first());
        ASSERT_NE(w, nullptr);
        for (const QString& next : order.mid(1)) {
            w = w->nextInFocusChain();
            // Labels and frames are in the focus chain as well and are stepped over. Disabled
            // controls keep their focus policy, so PopupOtherFile and PopupBrowse still count.
            while (w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
            EXPECT_EQ(w->objectName(), next);
        }
    }
}

TEST_F(Layouts, NoCaptionIsClipped) {
    for (const Control& c : controls) {
        if (c.caption.isEmpty())
            continue;
        SCOPED_TRACE(describe(c.window, c.name).toStdString());
        QWidget* w = control(c.window, c.parent, c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(clipping(w, c.caption).toStdString(), "") << c.caption.toStdString();
    }
    // These texts overwrite the captions checked above, so this loop has to run second.
    for (const Later& l : later) {
        SCOPED_TRACE(describe(l.window, l.name).toStdString());
        QWidget* w = window(l.window)->findChild<QWidget*>(l.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(clipping(w, l.caption).toStdString(), "") << l.caption.toStdString();
    }
}

TEST_F(Layouts, ScreenshotsAreSaved) {
    const QString folder = sq::ArtifactsDir();
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [name, make] : windows) {
        const QString file = folder + "/layout-" + name + ".png";
        const QPixmap shot = window(name)->grab();
        // grab() returns device pixels: at a ratio of 2, the 379 by 53 Death window gives a
        // picture of 758 by 106.
        EXPECT_EQ(shot.size(), window(name)->size() * window(name)->devicePixelRatio())
            << name.toStdString();
        EXPECT_TRUE(shot.save(file)) << file.toStdString();
    }
}

} // namespace
