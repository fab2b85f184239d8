/*
 * Builds the two fixed key sequences once, at their first use, and holds the one settings copy
 * that Copy() hands to its callers by reference, so a change made through it is seen by the next
 * reader.
 */
#include "settings/keys.h"

namespace sq {

namespace {
QStringList numbered(const QString& prefix) {
    QStringList out;
    for (int i = 0; i < kSlots; ++i)
        out << prefix + QString::number(i);
    return out;
}
} // namespace

const QStringList& LoadOrder() {
    static const QStringList order = QStringList{"sqwinstr",   "sqiconstr", "sqcuststr", "sqverstr",
                                                 "sqmsdosstr", "sqprompt",  "sqssstr"} +
                                     kGestureKeys + numbered("sqpop") + numbered("sqcom") +
                                     QStringList{"sqhelpmnustr"};
    return order;
}

const QStringList& SaveOrder() {
    // Leaves out sqverstr, which LoadOrder() has: the save never writes it.
    static const QStringList order =
        numbered("sqpop") + numbered("sqcom") +
        QStringList{"sqwinstr", "sqiconstr", "sqcuststr", "sqmsdosstr", "sqprompt", "sqssstr"} +
        kGestureKeys + QStringList{"sqhelpmnustr"};
    return order;
}

QString SettingsCopy::value(const QString& key) const {
    // A lookup by find() adds no empty entry for an absent key.
    auto it = values.find(key);
    return it == values.end() ? QString() : it->second;
}

SettingsCopy& Copy() {
    static SettingsCopy copy;
    return copy;
}

} // namespace sq
