// A box wraps its text only where a line may break: a long run without one (a file name of
// hex digits, a runaway error text) would run off the box's edge. Invisible break chances
// (zero-width spaces) within such runs let it wrap there too. Qt Core only: sq5dll's refusal
// text takes them before it knows whether a desktop shows it.
#pragma once

#include <QChar>
#include <QString>

namespace sq {

// The longest run of non-blanks left without a break chance.
constexpr int kLongestUnbrokenRun = 40;

inline QString WithBreakChances(const QString& text) {
    QString out;
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() || c == QChar(0x200B) ? 0 : run + 1;
        if (run > kLongestUnbrokenRun) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}

} // namespace sq
