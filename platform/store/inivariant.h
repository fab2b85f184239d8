// The text of a QVariant serialized in a store value (@Variant, @DateTime), read without
// trusting the counts inside it.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>

namespace sq {

// What QVariant::toString() gives for the variant in bytes. A variant whose containers claim
// more items than its bytes could hold, or of a type outside the plain ones (numbers, texts,
// dates, URLs, geometry, and lists and maps of those), reads as "": Qt would reserve room for
// every claimed item before reading one.
QString IniVariantText(QByteArray bytes, QDataStream::Version version);

} // namespace sq
