// Keys and values in the INI form that QSettings reads and writes, so that stores written by
// earlier builds load unchanged and earlier builds read what this one writes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace sq {

// A key or section name as QSettings reads it: '\' is '/', %XX and %UXXXX are characters.
QString IniKey(QByteArrayView raw);
// The text QSettings' value(...).toString() gives for the raw bytes after "=": quotes,
// escapes, lists (which read as ""), and the @ forms (@@, @String, @ByteArray, @Variant ...).
QString IniValue(QByteArrayView raw);
// A text written as QSettings writes a QString, so that IniValue gives it back.
QByteArray IniEncodedValue(const QString& value);

} // namespace sq
