// Values that an INI file makes awkward go through the real store and come back exactly, or
// the write is refused and the stored value stays as it was.
#include "platform/store/inistore.h"
#include "tests/robust/storecheck.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sq::robust {
namespace {

QString everyByte() {
    QByteArray bytes;
    for (int b = 1; b <= 255; ++b)
        bytes += char(b);
    return QString::fromLatin1(bytes); // one character per byte, U+0001 to U+00FF
}

// A megabyte of text with every character the INI syntax gives a meaning to, repeated at
// random places.
QString megabyte() {
    static const QString pieces[] = {"=", "[", "]", "\"", "'", "\\", "\n", "\r\n", ";",
                                     "#", ",", "%", "@",  " ", "\t", "é",  "☃",    "word"};
    QRandomGenerator random(5100);
    QString out;
    while (out.size() < (1 << 20))
        out += pieces[random.bounded(int(std::size(pieces)))];
    return out;
}

struct ValueCase {
    const char* name;
    QString value;
};

class RobustStoreValues : public ::testing::TestWithParam<ValueCase> {
protected:
    RobustStoreValues() : oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    }
    ~RobustStoreValues() override { qputenv("XDG_CONFIG_HOME", oldConfig_); }

    QTemporaryDir dir_;
    QByteArray oldConfig_;
};

TEST_P(RobustStoreValues, ReadBackExactlyOrRefused) {
    const QString& value = GetParam().value;
    ASSERT_TRUE(StoreWrite(kApp, kSection, "sqssstr", "before"));
    ASSERT_TRUE(StoreWrite(kApp, kSection, "sqwinstr", "neighbour"));
    if (!StoreWrite(kApp, kSection, "sqssstr", value)) {
        // Refused: the caller reports it (error 408), and nothing changed.
        RecordProperty("refused", 1);
        EXPECT_EQ(StoreRead(kApp, kSection, "sqssstr"), QString("before"));
    } else {
        const auto back = StoreRead(kApp, kSection, "sqssstr");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->size(), value.size());
        EXPECT_TRUE(*back == value) << "stored, but read back different";
    }
    // The value never spills into another key or section.
    EXPECT_EQ(StoreRead(kApp, kSection, "sqwinstr"), QString("neighbour"));
    const auto whole = ReadWholeFile(StorePath(kApp));
    ASSERT_TRUE(whole) << "the file no longer parses";
    EXPECT_EQ(whole->size(), 2u) << "the value made keys of its own";
    // And a fresh process reading the file sees the same: here, a fresh parser on a copy.
    if (whole->count("sqssstr")) {
        EXPECT_TRUE(whole->at("sqssstr") == value || whole->at("sqssstr") == "before");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Awkward, RobustStoreValues,
    ::testing::Values(ValueCase{"newlines", "first\nsecond\r\nthird\rfourth\n"},
                      ValueCase{"equals", "sqpop0=Reboot=again"},
                      ValueCase{"section", "[Configuration]\nsqcom0=1\n[Other]"},
                      ValueCase{"quotes", "\"double\" 'single' \"unclosed"},
                      ValueCase{"backslashes", "C:\\windows\\ \\n \\x41 \\"},
                      ValueCase{"comment_marks", ";not a comment\n#nor this"},
                      ValueCase{"blanks", "  padded\t"}, ValueCase{"comma_list", "a, b, c"},
                      ValueCase{"at_variant", "@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1)"},
                      ValueCase{"at_bytearray", "@ByteArray(abc)"},
                      ValueCase{"at_invalid", "@Invalid()"},
                      ValueCase{"every_byte_1_to_255", everyByte()},
                      ValueCase{"beyond_latin", "Grüße ☃ 𝄞 ﬀ"}, ValueCase{"megabyte", megabyte()}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace sq::robust
