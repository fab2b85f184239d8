// The Configure window at the program's 8-point font, or the size the run asks for: no caption
// clipped, no control outside its page or frame or on top of another, and a picture of every
// page to look at.
#include "tests/config/form3_design.h"
#include "tests/support/artifacts.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>

namespace sq::design {
namespace {

struct Fit {
    int needed;
    int room;
};

int TextWidth(const QWidget* w, const QString& text) {
    return w->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

Fit ButtonFit(QAbstractButton* b, QStyle::SubElement contents) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    return {TextWidth(b, b->text()), b->style()->subElementRect(contents, &opt, b).width()};
}

// A push button's caption keeps half the style's margin on either side: a caption that only just
// fits between the frame's edges fills the button.
Fit PushButtonFit(QPushButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
    return {TextWidth(b, b->text()) + margin, b->width()};
}

Fit ComboFit(QComboBox* c, const QStringList& texts) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, c->fontMetrics().horizontalAdvance(t));
    // The style draws the entry one pixel inside the field on either side.
    return {widest, field.width() - 2};
}

// The width a caption needs against the width its control gives it; heights for wrapped text.
std::optional<Fit> FitOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty())
            return std::nullopt;
        if (l->wordWrap())
            return Fit{l->heightForWidth(l->width()), l->height()};
        return Fit{l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()};
    }
    if (auto* b = qobject_cast<QCheckBox*>(w))
        return ButtonFit(b, QStyle::SE_CheckBoxContents);
    if (auto* b = qobject_cast<QRadioButton*>(w))
        return ButtonFit(b, QStyle::SE_RadioButtonContents);
    if (auto* b = qobject_cast<QPushButton*>(w))
        return PushButtonFit(b);
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.textAlignment = g->alignment();
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        return Fit{label.x() + TextWidth(g, g->title()), g->width()};
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const int margin = 2; // QLineEdit keeps two pixels on either side of its text
        return Fit{e->fontMetrics().horizontalAdvance(e->text()) + 2 * margin, r.width()};
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStringList texts;
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
        return ComboFit(c, texts);
    }
    return std::nullopt;
}

TEST_F(Form3AsShown, NoCaptionIsClipped) {
    for (const Row& r : Rows()) {
        QWidget* w = find(r.name);
        ASSERT_NE(w, nullptr) << r.name;
        const std::optional<Fit> fit = FitOf(w);
        if (!fit)
            continue;
        EXPECT_LE(fit->needed, fit->room)
            << r.name << " needs " << fit->needed << " pixels of " << fit->room;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
            EXPECT_LE(w->fontMetrics().height(), w->height()) << r.name;
        }
    }
}

// Every shown control inside its page or frame, and clear of its shown neighbours. Neighbours
// may share one pixel: the design's 15-twip grid puts joined buttons one pixel into each other.
TEST_F(Form3AsShown, ControlsStayInsideTheirContainersAndApart) {
    std::vector<std::pair<QWidget*, QRect>> containers{{form.get(), form->rect()}};
    for (int i = 0; i < form->ui.SqTab->count(); ++i)
        containers.emplace_back(form->ui.SqTab->widget(i), form->ui.SqTab->widget(i)->rect());
    for (QGroupBox* g : form->findChildren<QGroupBox*>())
        containers.emplace_back(g, g->contentsRect()); // below the title, inside the line

    for (const auto& [box, inside] : containers) {
        std::vector<QWidget*> shown;
        for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden() && w->parentWidget() == box && w != form->ui.SqTab)
                shown.push_back(w);
        for (QWidget* w : shown) {
            const std::string name = w->objectName().toStdString();
            EXPECT_TRUE(inside.contains(painted(w))) << name << " leaves its container";
            for (QWidget* other : shown) {
                const QRect both = painted(w) & painted(other);
                if (other != w && both.width() > 1 && both.height() > 1)
                    ADD_FAILURE() << name << " overlaps " << other->objectName().toStdString();
            }
        }
    }
    const QRect tab = form->ui.SqTab->geometry();
    for (QPushButton* b :
         {form->ui.savebutt, form->ui.cancbutt, form->ui.rsetbutt, form->ui.helpbutt})
        EXPECT_FALSE(b->geometry().intersects(tab)) << b->objectName().toStdString();
}

// Under any style the six captions share one strip: the window grows for wider tabs, so no tab
// hides behind scroll arrows.
TEST_F(Form3AsShown, EveryTabCaptionShowsWithoutScrollArrows) {
    QTabBar* bar = form->ui.SqTab->tabBar();
    EXPECT_LE(bar->sizeHint().width(), bar->width());
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_LE(bar->tabRect(i).right(), bar->width() - 1) << i;
    for (auto* arrow : bar->findChildren<QWidget*>())
        EXPECT_TRUE(arrow->isHidden()) << "scroll arrow shown";
    const QRect tab = form->ui.SqTab->geometry();
    EXPECT_TRUE(form->rect().contains(tab));
    for (QPushButton* b :
         {form->ui.savebutt, form->ui.cancbutt, form->ui.rsetbutt, form->ui.helpbutt}) {
        EXPECT_FALSE(b->geometry().intersects(tab)) << b->objectName().toStdString();
        EXPECT_TRUE(form->rect().contains(b->geometry())) << b->objectName().toStdString();
    }
}

// A field's line whole, neither cut at its foot nor pushed below its caption's line: a style
// whose frame is deeper than the default's must give the field the height for it.
TEST_F(Form3AsShown, EveryFieldHoldsItsLineWhole) {
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
        const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const int line = e->fontMetrics().height() + 2; // QLineEdit's pixel above and below
        EXPECT_LE(line, room.height()) << e->objectName().toStdString();
    }
}

// Whether the picture shows a frame line across the edge at line, scanning from inside (in) to
// outside: some pixel near the edge clearly darker than the list's white inside. On a screen
// scaled by 1.25 a list whose edge falls between device pixels loses that line under its inside.
bool LineAcross(const QImage& shot, QPoint from, QPoint step, int length, QColor inside) {
    for (int i = 0; i < length; ++i, from += step) {
        if (!shot.rect().contains(from))
            break;
        if (shot.pixelColor(from).lightness() < inside.lightness() - 40)
            return true;
    }
    return false;
}

TEST_F(Form3Layout, ListsKeepTheirFrameAllRound) {
    for (int i = 0; i < form->ui.SqTab->count(); ++i) {
        form->ui.SqTab->setCurrentIndex(i);
        QApplication::processEvents();
        const QImage shot = form->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        for (auto* list : form->ui.SqTab->widget(i)->findChildren<QAbstractScrollArea*>()) {
            if (!list->isVisible())
                continue;
            const std::string name = list->objectName().toStdString();
            const QRect r(list->mapTo(form.get(), QPoint(0, 0)), list->size());
            const QColor inside = list->viewport()->palette().color(QPalette::Base);
            // Device pixels; each scan starts three pixels inside the edge and walks out past it.
            const auto at = [&](int x, int y) {
                return QPoint(qRound(x * ratio), qRound(y * ratio));
            };
            const int reach = qRound(6 * ratio);
            const int midX = r.center().x();
            const int midY = r.center().y();
            EXPECT_TRUE(LineAcross(shot, at(midX, r.top() + 3), {0, -1}, reach, inside))
                << name << " top";
            EXPECT_TRUE(LineAcross(shot, at(midX, r.bottom() - 3), {0, 1}, reach, inside))
                << name << " bottom";
            EXPECT_TRUE(LineAcross(shot, at(r.left() + 3, midY), {-1, 0}, reach, inside))
                << name << " left";
            EXPECT_TRUE(LineAcross(shot, at(r.right() - 3, midY), {1, 0}, reach, inside))
                << name << " right";
        }
    }
}

TEST_F(Form3Layout, SavesAPictureOfEveryPage) {
    const QString dir = ArtifactsDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    for (int i = 0; i < form->ui.SqTab->count(); ++i) {
        form->ui.SqTab->setCurrentIndex(i);
        const QImage shot = form->grab().toImage();
        EXPECT_EQ(shot.size(), form->size() * form->devicePixelRatio());
        const QString path = dir + "/form3-" + QString::fromLatin1(kPages[i].file) + ".png";
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
    }
}

// The pictures to look at for the runs under other styles, dpis and fonts; the style and the
// font size in the name keep one run's from another's.
TEST_F(Form3AsShown, SavesAFitPictureOfEveryPage) {
    for (int i = 0; i < form->ui.SqTab->count(); ++i) {
        form->ui.SqTab->setCurrentIndex(i);
        const QString path = FitPicture(QStringLiteral("form3-") + kPages[i].file);
        EXPECT_TRUE(form->grab().save(path)) << path.toStdString();
    }
}

} // namespace
} // namespace sq::design
