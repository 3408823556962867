/*
 * Checks two text helpers. parseNumber reads a number from a bounded character range and reports
 * whether the whole range was used. The XML escape and unescape pair escapes differently for each
 * kind and unescapes only well-formed references.
 */
#include "data/Numbers.h"
#include "data/XmlText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

using namespace plotaid::detail;

TEST(DataNumbers, ReadLikeAtofWithADotWholeOnlyWithoutTrailingText) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double value;
        bool whole;
    } rows[] = {
        {"1.5", 1.5, true},   {"  -2.5e3 ", -2500, true},
        {"+7", 7, true},      {".25", 0.25, true},
        {"0x1p3", 8, true},   {"-0x10", -16, true},
        {"1e999", inf, true}, {"-inf", -inf, true},
        {"1e-400", 0, true},  {"12abc", 12, false},
        {"1,5", 1, false},    {"", 0, false},
        {"   ", 0, false},    {"abc", 0, false},
        {"--5", 0, false},    {"+-5", 0, false},
        {"-", 0, false},      {".", 0, false},
    };
    // Each row starts value at -1, so every row shows that the parser writes its own result. Rows
    // like "12abc" and "1,5" keep the leading number while returning false, and blank or signless
    // input stores 0.
    for (const auto& r : rows) {
        double value = -1;
        EXPECT_EQ(parseNumber(r.text, r.text + std::strlen(r.text), value), r.whole) << '"' << r.text << '"';
        EXPECT_EQ(value, r.value) << '"' << r.text << '"';
    }
    // NaN is checked apart from the table because it never compares equal, so EXPECT_EQ could not
    // hold it.
    double value = 0;
    const char nan[] = "nan";
    EXPECT_TRUE(parseNumber(nan, nan + 3, value));
    EXPECT_TRUE(std::isnan(value));
    const char text[] = "123456"; // never past the end it is given
    // The end pointer at text + 3 makes the range "123"; getting 123 and true shows the digits
    // after it are not read.
    EXPECT_TRUE(parseNumber(text, text + 3, value));
    EXPECT_EQ(value, 123);
}

TEST(DataXmlText, EscapingByKindAndUnescapingWellFormedReferencesOnly) {
    std::string out = "kept:";
    // Output is appended after "kept:", which shows escaping never clears it. SourceName replaces
    // the five markup characters and keeps ';', VariableName writes ';' as a character reference,
    // Value turns it into ',', and an empty input adds nothing.
    appendEscaped(out, "a;\"&'<>b", EscapeKind::SourceName);
    appendEscaped(out, "a;b", EscapeKind::VariableName);
    appendEscaped(out, "a;b", EscapeKind::Value);
    appendEscaped(out, "", EscapeKind::Value);
    EXPECT_EQ(out, "kept:a;&quot;&amp;&apos;&lt;&gt;ba&#59;ba,b");

    EXPECT_EQ(unescape("a&lt;b&gt;c&amp;d&quot;e&apos;f"), "a<b>c&d\"e'f");
    EXPECT_EQ(unescape("&#59;&#x3B;&#X41;"), ";;A");
    EXPECT_EQ(unescape("&#233;&#x20AC;&#x1F600;"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // The first '&' has no name before the next '&', so it is kept, and the second one starts a
    // complete reference.
    EXPECT_EQ(unescape("&&amp;"), "&&");
    // Malformed references are left verbatim: no ';', an unknown name, empty or non-digit numbers,
    // zero, a surrogate code point, one past the Unicode range, and an empty name.
    for (const char* kept :
         {"&", "&amp", "&unknown;", "&#;", "&#x;", "&#0;", "&#xD800;", "&#x110000;", "&#12a;", "a & b", "&;"})
        EXPECT_EQ(unescape(kept), kept);
}
