#include "app/fittexts.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <vector>

namespace sq {

namespace {

int textWidth(const QWidget* w, const QString& text) {
    return w->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

QString withoutTrailingBlanks(const QString& text) {
    return QString(text).remove(QRegularExpression(QStringLiteral(" +$")));
}

// How much wider and taller w must be for its caption; zero where it fits.
QSize shortOf(QLabel* l) {
    if (l->text().isEmpty() || l->textFormat() == Qt::RichText)
        return {};
    const QRect inside = l->contentsRect();
    if (l->wordWrap())
        return {0, std::max(0, l->heightForWidth(l->width()) - l->height())};
    // Trailing blanks only carry an underline across: the edge may cut them.
    const QString visible = withoutTrailingBlanks(l->text());
    // Wider only: a one-line label's box is often lower than its line by design (a mark drawn
    // into the logo's corner), and draws its glyphs past it.
    return {
        std::max(0, l->fontMetrics().horizontalAdvance(visible) + 2 * l->margin() - inside.width()),
        0};
}

QSize shortOf(QAbstractButton* b, QStyle::SubElement contents, QStyle::PixelMetric indicator) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QRect room = b->style()->subElementRect(contents, &opt, b);
    const int tall =
        std::max(b->fontMetrics().height(), b->style()->pixelMetric(indicator, &opt, b));
    return {std::max(0, textWidth(b, b->text()) - room.width()), std::max(0, tall - b->height())};
}

QSize shortOf(QPushButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
    return {std::max(0, textWidth(b, b->text()) + margin - b->width()),
            std::max(0, b->fontMetrics().height() - b->height())};
}

// The padding a style puts around a field's text beyond what the default style puts, whose
// pixels the layouts were drawn in; some styles pad inside the field they report.
QStyle* defaultStyle() {
    static QStyle* const reference = QStyleFactory::create(QStringLiteral("Fusion"));
    return reference;
}

bool drawnInDefaultStyle(const QWidget* w) {
    return !defaultStyle() ||
           w->style()->name().compare(defaultStyle()->name(), Qt::CaseInsensitive) == 0;
}

int paddingBeyondDefault(QWidget* w, QStyle::ContentsType type, const QStyleOption& opt) {
    QStyle* const reference = defaultStyle();
    if (drawnInDefaultStyle(w))
        return 0;
    const QSize text(0, w->fontMetrics().height());
    return std::max(0, w->style()->sizeFromContents(type, &opt, text, w).width() -
                           reference->sizeFromContents(type, &opt, text, w).width());
}

QSize shortOf(QComboBox* c) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    int widest = 0;
    for (int i = 0; i < c->count(); ++i)
        widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
    // The style draws the entry a pixel inside the field on either side.
    const int padding = paddingBeyondDefault(c, QStyle::CT_ComboBox, opt);
    return {std::max(0, widest + padding - (field.width() - 2)), 0};
}

QSize shortOf(QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
    const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    constexpr int kTextMargin = 2; // QLineEdit's own, either side of the text
    constexpr int kLineMargin = 1; // and above and below its line
    const int need = e->fontMetrics().horizontalAdvance(e->text()) + 2 * kTextMargin +
                     paddingBeyondDefault(e, QStyle::CT_LineEdit, opt);
    // A style with a deeper frame leaves the line less room than it needs: its text then sits
    // low, below its caption's line, and loses its descenders. The field keeps the room above
    // and below its line that the default style gives it.
    int tall = e->fontMetrics().height() + 2 * kLineMargin;
    if (!drawnInDefaultStyle(e)) {
        QStyleOptionFrame designed = opt;
        designed.lineWidth = defaultStyle()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
        tall = std::max(
            tall,
            defaultStyle()->subElementRect(QStyle::SE_LineEditContents, &designed, e).height());
    }
    return {std::max(0, need - room.width()), std::max(0, tall - room.height())};
}

QSize shortOf(QGroupBox* g) {
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opt.textAlignment = g->alignment();
    const QRect label =
        g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    return {std::max(0, label.x() + textWidth(g, g->title()) - g->width()), 0};
}

QSize captionShortOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w))
        return shortOf(l);
    if (auto* b = qobject_cast<QCheckBox*>(w))
        return shortOf(b, QStyle::SE_CheckBoxContents, QStyle::PM_IndicatorHeight);
    if (auto* b = qobject_cast<QRadioButton*>(w))
        return shortOf(b, QStyle::SE_RadioButtonContents, QStyle::PM_ExclusiveIndicatorHeight);
    if (auto* b = qobject_cast<QPushButton*>(w))
        return shortOf(b);
    if (auto* c = qobject_cast<QComboBox*>(w))
        return shortOf(c);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return shortOf(e);
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return shortOf(g);
    return {};
}

// What w paints, in its parent's coordinates: a label's box or a check box is often larger than
// its text, and may reach under a neighbour or a frame's title as drawn.
QRect painted(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
        const QRect box = l->contentsRect();
        // A caption running on in blanks draws a rule under them, cut where the box ends.
        const QSize text = l->wordWrap()
                               ? QSize(box.width(), l->heightForWidth(box.width()))
                               : l->fontMetrics().size(0, withoutTrailingBlanks(l->text()));
        return QStyle::alignedRect(l->layoutDirection(), l->alignment(), text, box)
            .translated(l->pos());
    }
    auto* b = qobject_cast<QAbstractButton*>(w);
    const bool radio = qobject_cast<QRadioButton*>(w);
    // The design's grid lets a field or a button touch a frame's line by a few pixels.
    if (!b || (!radio && !qobject_cast<QCheckBox*>(w)))
        return drawnInDefaultStyle(w) ? w->geometry().adjusted(0, 0, -3, -3) : w->geometry();
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QRect text = b->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
    const int indicator = b->style()->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, &opt, b);
    const QSize size(text.x() + textWidth(b, b->text()),
                     std::max(indicator, b->fontMetrics().height()));
    return QStyle::alignedRect(b->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, size,
                               b->rect())
        .translated(b->pos());
}

// What w shows of what it paints: its box cuts off a caption too long for it. A frame draws its
// line all round its box, and frames moved down must not touch.
QRect shown(QWidget* w) {
    return qobject_cast<QGroupBox*>(w) ? w->geometry() : painted(w) & w->geometry();
}

bool overlaps(const QRect& a, const QRect& b) {
    const QRect both = a & b;
    // The design's grid joins neighbours by a pixel.
    return both.width() > 1 && both.height() > 1;
}

// w grew from showing was: the neighbours it now paints over move right (or down) by as much,
// and theirs. What they show counts, not their boxes: a wrapped label's box reaches under the
// frames below it by design, and its text may not.
void pushNeighbours(QWidget* w, const QRect& was, const std::vector<QWidget*>& siblings) {
    const QRect now = shown(w);
    for (QWidget* s : siblings) {
        const QRect at = shown(s);
        if (s == w || !overlaps(now, at) || overlaps(was, at))
            continue;
        if (at.left() >= was.right() - 1)
            s->move(at.x() + now.right() - was.right(), at.y());
        else if (at.top() >= was.bottom() - 1)
            s->move(at.x(), at.y() + now.bottom() - was.bottom());
        else
            continue;
        pushNeighbours(s, at, siblings);
    }
}

// A wrapped caption's box may reach under the controls below it by design; where its text
// runs into them, the box ends above them, to grow from there and move them down.
void endAboveNeighbours(QLabel* l, const std::vector<QWidget*>& siblings) {
    const QRect text = painted(l);
    int bottom = l->geometry().bottom();
    for (QWidget* s : siblings) {
        const QRect at = shown(s);
        if (s != l && !s->isHidden() && at.top() > l->y() + 1 && overlaps(text, at))
            bottom = std::min(bottom, at.top() - 1);
    }
    if (bottom < l->geometry().bottom())
        l->resize(l->width(), bottom - l->y() + 1);
}

QSize fitBox(QWidget* box);

// Where a tab control puts its tab strip and its pages, as its style lays them out; a hidden
// one lays itself out only as it is shown.
QRect tabArea(QTabWidget* tab, QStyle::SubElement part, int barWidth) {
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(tab);
    opt.shape = tab->tabBar()->shape();
    opt.lineWidth = tab->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tab);
    opt.tabBarSize = QSize(barWidth, tab->tabBar()->sizeHint().height());
    opt.tabBarRect = QRect(QPoint(0, 0), opt.tabBarSize);
    return tab->style()->subElementRect(part, &opt, tab);
}

QRect tabArea(QTabWidget* tab, QStyle::SubElement part) {
    return tabArea(tab, part, std::min(tab->tabBar()->sizeHint().width(), tab->width()));
}

// The width the tab strip needs of its control: some styles keep a pixel or two of the
// control's width from a strip that wants more than it has. A control already laid out shows
// what it keeps; the style's own answer may differ from it.
int stripNeeds(QTabWidget* tab) {
    QTabBar* const strip = tab->tabBar();
    const int bar = strip->sizeHint().width();
    const int given = tab->isVisible() && strip->width() < bar
                          ? strip->width()
                          : tabArea(tab, QStyle::SE_TabWidgetTabBar, tab->width() + bar).width();
    return bar + std::max(0, tab->width() - given);
}

void layOut(QTabWidget* tab) {
    const QSize page = tabArea(tab, QStyle::SE_TabWidgetTabContents).size();
    for (int i = 0; i < tab->count(); ++i)
        tab->widget(i)->resize(page);
}

QSize fitTabs(QTabWidget* tab) {
    layOut(tab);
    QSize grow;
    for (int i = 0; i < tab->count(); ++i)
        grow = grow.expandedTo(fitBox(tab->widget(i)));
    // All captions in one strip, no scroll arrows. A strip that needs more than the control's
    // width takes the control's own measure of it with its frame, as it gives it where it may
    // not scroll.
    const int needs = stripNeeds(tab);
    if (needs <= tab->width())
        return grow;
    const bool scrolls = tab->usesScrollButtons();
    tab->setUsesScrollButtons(false);
    const int strip = std::max(needs, tab->sizeHint().width());
    tab->setUsesScrollButtons(scrolls);
    grow.setWidth(std::max(grow.width(), strip - tab->width()));
    return grow;
}

bool isBox(QWidget* w) {
    if (qobject_cast<QTabWidget*>(w) || qobject_cast<QGroupBox*>(w))
        return true;
    // Frames and plain widgets holding controls; a list or a label is a control itself.
    if (qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QLabel*>(w))
        return false;
    const char* kind = w->metaObject()->className();
    return (qstrcmp(kind, "QFrame") == 0 || qstrcmp(kind, "QWidget") == 0) &&
           !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

// Fits box's controls and returns how much larger box must be to hold them.
QSize fitBox(QWidget* box) {
    std::vector<QWidget*> children;
    for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            children.push_back(w);
    const auto extentOf = [&children] {
        QRect r;
        for (QWidget* w : children)
            r |= painted(w);
        return r;
    };
    const QRect before = extentOf();
    for (QWidget* w : children) {
        QSize grow;
        if (auto* tab = qobject_cast<QTabWidget*>(w))
            grow = fitTabs(tab);
        else if (isBox(w))
            grow = fitBox(w).expandedTo(captionShortOf(w));
        else {
            if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap())
                endAboveNeighbours(l, children);
            grow = captionShortOf(w);
        }
        if (grow.width() <= 0 && grow.height() <= 0)
            continue;
        const QRect was = shown(w);
        w->resize(w->size() + grow);
        if (auto* tab = qobject_cast<QTabWidget*>(w))
            layOut(tab);
        pushNeighbours(w, was, children);
    }
    if (children.empty())
        return {};
    // A deeper title or a wider frame than designed: the controls move inside it.
    const QRect inside = box->contentsRect();
    if (qobject_cast<QGroupBox*>(box)) {
        const QRect extent = extentOf();
        const QPoint in(std::max(0, inside.left() - extent.left()),
                        std::max(0, inside.top() - extent.top()));
        for (QWidget* w : children)
            w->move(w->pos() + in);
    }
    const QRect after = extentOf();
    return {std::max({0, after.right() - before.right(), after.right() - inside.right()}),
            std::max({0, after.bottom() - before.bottom(), after.bottom() - inside.bottom()})};
}

class FitOnFirstShow : public QObject {
public:
    explicit FitOnFirstShow(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            FitToTexts(static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

} // namespace

void FitToTextsWhenShown(QWidget* window) {
    new FitOnFirstShow(window);
}

void FitToTexts(QWidget* window) {
    const bool fixed = window->minimumSize() == window->maximumSize();
    // Frames take their margins from the style, and controls their fonts, as they are polished.
    window->ensurePolished();
    const QSize grow = fitBox(window);
    if (grow.width() <= 0 && grow.height() <= 0)
        return;
    const QSize size = window->size() + grow;
    if (fixed)
        window->setFixedSize(size);
    else
        window->resize(size);
}

} // namespace sq
