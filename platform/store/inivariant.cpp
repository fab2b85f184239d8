#include "platform/store/inivariant.h"

#include <QIODevice>
#include <QMetaType>
#include <QVariant>

namespace sq {

namespace {

constexpr int kMaxDepth = 16;

// Read whole by Qt with no count taken from the bytes, or with one that only sizes a read
// of the bytes that follow.
bool isPlain(int id) {
    switch (id) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUrl:
    case QMetaType::QUuid:
    case QMetaType::QRect:
    case QMetaType::QRectF:
    case QMetaType::QSize:
    case QMetaType::QSizeF:
    case QMetaType::QLine:
    case QMetaType::QLineF:
    case QMetaType::QPoint:
    case QMetaType::QPointF:
        return true;
    default:
        return false;
    }
}

bool walkVariant(QDataStream& s, int depth);

bool ended(const QDataStream& s) {
    return s.status() != QDataStream::Ok;
}

// A count of items of at least `least` bytes each that the bytes left can hold. Past the end
// Qt reads every count as 0.
bool countFits(QDataStream& s, quint32& n, qint64 least) {
    s >> n;
    return ended(s) || qint64(n) * least <= s.device()->bytesAvailable();
}

// True when Qt may read the value: nothing in it sizes memory beyond its own bytes.
bool walkValue(QDataStream& s, int id, int depth) {
    if (depth > kMaxDepth)
        return false;
    quint32 n = 0;
    switch (id) {
    case QMetaType::QStringList:
        if (!countFits(s, n, 4))
            return false;
        for (quint32 i = 0; i < n && !ended(s); ++i) {
            QString item;
            s >> item;
        }
        return true;
    case QMetaType::QVariantList:
        if (!countFits(s, n, 4))
            return false;
        for (quint32 i = 0; i < n && !ended(s); ++i)
            if (!walkVariant(s, depth + 1))
                return false;
        return true;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        if (!countFits(s, n, 8))
            return false;
        for (quint32 i = 0; i < n && !ended(s); ++i) {
            QString key;
            s >> key;
            if (!walkVariant(s, depth + 1))
                return false;
        }
        return true;
    case QMetaType::QVariant:
        return walkVariant(s, depth + 1);
    default: {
        if (!isPlain(id))
            return false;
        const QMetaType type(id);
        void* value = type.create();
        type.load(s, value);
        type.destroy(value);
        return true;
    }
    }
}

// The type ids as QVariant::load maps those of older streams; -1 for any it would not read
// as a core type.
int currentId(quint32 id, int version) {
    if (version < QDataStream::Qt_5_0) {
        if (id == 127)
            return QMetaType::User;
        if (id >= 128)
            return int(id - 97); // the extra core types of Qt 4
        return id >= 64 ? -1 : int(id);
    }
    if (version < QDataStream::Qt_6_0) {
        if (id == 1024)
            return QMetaType::User;
        return id >= 64 ? -1 : int(id);
    }
    return id <= quint32(QMetaType::User) ? int(id) : -1;
}

bool walkVariant(QDataStream& s, int depth) {
    quint32 raw = 0;
    s >> raw;
    int id = currentId(raw, s.version());
    if (s.version() >= QDataStream::Qt_4_2) {
        qint8 isNull = 0;
        s >> isNull;
    }
    if (id == QMetaType::User) {
        QByteArray name;
        s >> name;
        id = QMetaType::fromName(name).id();
    }
    if (ended(s))
        return true;
    return id >= 0 && walkValue(s, id, depth);
}

} // namespace

QString IniVariantText(QByteArray bytes, QDataStream::Version version) {
    {
        QDataStream check(&bytes, QIODevice::ReadOnly);
        check.setVersion(version);
        if (!walkVariant(check, 0))
            return QString();
    }
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    stream.setVersion(version);
    QVariant v;
    stream >> v;
    return v.toString();
}

} // namespace sq
