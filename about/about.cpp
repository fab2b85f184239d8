#include "about/about.h"

#include "about/form1.h"
#include "about/form2.h"
#include "app/program.h"
#include "platform/platform.h"

#include <QDate>
#include <QLocale>
#include <QPointer>

namespace sq {

namespace {

QPointer<Form1>& form1Window() {
    static QPointer<Form1> w;
    return w;
}

QPointer<Form2>& form2Window() {
    static QPointer<Form2> w;
    return w;
}

// A closed window lingers until its deferred deletion: it is no longer open.
template <typename W> W* ifOpen(const QPointer<W>& w) {
    return w && !w->isClosed() ? w.data() : nullptr;
}

Form1& loadForm1() {
    if (!OpenForm1()) {
        form1Window() = new Form1;
        form1Window()->Form_Load();
    }
    return *form1Window();
}

void showCentred(Form1& about) {
    PlaceInMiddle(about);
    about.show();
    about.raise();
    about.activateWindow();
}

} // namespace

void ShowAbout() {
    showCentred(loadForm1());
}

void ShowAboutOnly() {
    Form1& about = loadForm1();
    about.AboutOnly = true;
    showCentred(about);
}

void ShowForm2() {
    if (!OpenForm2()) {
        form2Window() = new Form2;
        form2Window()->Form_Load();
    }
    Form2& picture = *form2Window();
    picture.show();
    picture.raise();
    picture.activateWindow();
}

Form1* OpenForm1() {
    return ifOpen(form1Window());
}
Form2* OpenForm2() {
    return ifOpen(form2Window());
}

QString BuildDateText(const char* compilerDate) {
    // __DATE__ pads single-digit days with a blank: "Jan  5 2024".
    const QString text = QString::fromLatin1(compilerDate).simplified();
    const QLocale c = QLocale::c();
    const QDate date = c.toDate(text, QStringLiteral("MMM d yyyy"));
    // An unreadable date is still better shown as the compiler gave it than as a made-up one.
    return date.isValid() ? c.toString(date, QStringLiteral("MMMM d, yyyy")) : text;
}

} // namespace sq
