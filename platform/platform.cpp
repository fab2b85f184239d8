/*
 * Keeps the one Platform pointer, which setPlatform() must set before platform() is used, and
 * converts tips between QString and the record's local 8-bit field.
 */
#include "platform/platform.h"

#include <cstring>

namespace sq {

namespace {
Platform* current = nullptr;
}

Platform& platform() {
    return *current;
}
void setPlatform(Platform* p) {
    current = p;
}

void SetTip(NotifyIconData& nid, const QString& tip) {
    const QByteArray bytes = tip.toLocal8Bit();
    // At most 63 bytes are copied, so the zeroed last byte ends the text.
    const size_t n = std::min<size_t>(bytes.size(), sizeof(nid.szTip) - 1);
    std::memset(nid.szTip, 0, sizeof(nid.szTip));
    std::memcpy(nid.szTip, bytes.constData(), n);
}

QString TipOf(const NotifyIconData& nid) {
    return QString::fromLocal8Bit(nid.szTip,
                                  static_cast<qsizetype>(strnlen(nid.szTip, sizeof(nid.szTip))));
}

} // namespace sq
