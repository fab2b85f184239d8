// What a fit test asks of a window's controls (each caption whole, what each paints), the font
// size a run is given, and where the pictures go.
#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace sq {

// A label's words: the underlined captions run on in blanks to draw a rule, which may be cut.
QString words(const QLabel* l);

// Why w's caption does not show whole, or empty when it does.
QString clipped(QWidget* w);

// What w paints, in its parent's coordinates: a label's text (or picture), not its box, which the
// design lets reach past the edge or under a neighbour (the welcome window's blinking mark,
// About's hidden double-click area); a check box's mark and caption, not its box.
QRect painted(QWidget* w);

// Every visible control of window: its caption whole (clipped) and inside the window.
void ExpectControlsFit(QWidget* window);

// Every message box that opens while show runs: its controls fit, the box is on the screen, its
// picture is kept as box-<name>-1, -2 ...; then it is closed. How many boxes opened.
int CheckBoxesShown(const QString& name, const std::function<void()>& show);

// The program's 8-point font for the life of the object, or SQ_TEST_POINTS points when the run
// sets it (a user's font one step larger).
class TestPointsFont {
public:
    TestPointsFont();
    ~TestPointsFont();
    TestPointsFont(const TestPointsFont&) = delete;
    TestPointsFont& operator=(const TestPointsFont&) = delete;
};

// Where a fit test keeps its picture of name: in the dpi's artifacts folder, by style and size.
QString FitPicture(const QString& name);

} // namespace sq
