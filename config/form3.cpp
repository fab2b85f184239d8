#include "config/form3.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabBar>

#include <algorithm>

namespace sq {

namespace {

// The six captions must share one strip as wide as the tab control, as they did at design; the
// stock tab padding of today's styles pushes the last tab behind scroll arrows at 8 points.
constexpr int kTabPadding = 15;

class CompactTabStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? std::min(value, kTabPadding) : value;
    }
};

} // namespace

Form3::Form3(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    // A fixed frame with a close box and "?", but neither minimize nor maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowContextHelpButtonHint);
    setFixedSize(size());

    // Parented to the window after setupUi, so it is deleted after the tab bar that uses it.
    auto* tabStyle = new CompactTabStyle(QStyleFactory::create(QApplication::style()->name()));
    tabStyle->setParent(this);
    ui.SqTab->tabBar()->setStyle(tabStyle);

    ShutdownTimer.setInterval(45);
    IconTimer.setInterval(1000);
}

Form3::~Form3() = default;

} // namespace sq
