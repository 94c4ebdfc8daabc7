/*
 * Converts between UTF-16 text and code page 1252 bytes. A short table covers the bytes that
 * differ from Latin-1, and the reverse table is filled from it through toUnicode(), so the two
 * directions cannot disagree. The appending encoders first grow the output by one byte per UTF-16
 * unit, then write through a raw pointer, eight ASCII units at a time where SSE2 is available.
 */
#include "core/cp1252.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kv::cp1252 {
namespace {

// Bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// With an entry for each value a UTF-16 unit can take, a lookup needs no bounds check.
struct EncodeTable
{
    // Reverse table over the Basic Multilingual Plane: 0 means "not in the code page",
    // except for U+0000 itself, which encode() handles first.
    std::array<unsigned char, 0x10000> bytes{};

    EncodeTable()
    {
        // Starts at 1 because 0 marks a missing character. Byte 0x80 decodes to U+20AC, so
        // bytes[0x20AC] becomes 0x80.
        for (int b = 1; b < 256; ++b)
            bytes[toUnicode(static_cast<unsigned char>(b)).unicode()] =
                static_cast<unsigned char>(b);
    }
};

const EncodeTable &encodeTable()
{
    static const EncodeTable table;
    return table;
}

} // namespace

QChar toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHighControls[byte - 0x80]);
    return QChar(char16_t(byte));
}

int codeOf(QChar c)
{
    if (c.unicode() == 0)
        return 0;
    const unsigned char b = encodeTable().bytes[c.unicode()];
    return b == 0 ? -1 : b;
}

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes)
        *out++ = toUnicode(static_cast<unsigned char>(b));
    return text;
}

void appendEncoded(QByteArray &out, QStringView text)
{
    const auto &table = encodeTable().bytes;
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *p = out.data() + start;
    const char16_t *in = text.utf16();
    const char16_t *end = in + text.size();
    const auto encodeOne = [&table](char16_t u) {
        // Besides being quick, this keeps U+0000, whose table entry is 0 and would come out as
        // "?".
        if (u < 0x80)
            return char(u);
        const unsigned char b = table[u];
        return b == 0 ? '?' : char(b);
    };
#if defined(__SSE2__)
    // Most of a questionnaire is ASCII: eight characters at a time where a block allows it.
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    for (; end - in >= 8; in += 8, p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        // A unit is ASCII when no bit of 0xFF80 is set; the mask is 0xFFFF only if all eight units
        // are.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, high), _mm_setzero_si128())) ==
            0xFFFF) {
            _mm_storel_epi64(reinterpret_cast<__m128i *>(p), _mm_packus_epi16(units, units));
        } else {
            for (int i = 0; i < 8; ++i)
                p[i] = encodeOne(in[i]);
        }
    }
#endif
    // The last units, seven at most after the SSE2 loop, or the whole text without it.
    for (; in != end; ++in)
        *p++ = encodeOne(*in);
}

bool appendLineOfText(QByteArray &out, QStringView text)
{
    const auto &table = encodeTable().bytes;
    const qsizetype start = out.size();
    out.resize(start + text.size() + 2);
    char *p = out.data() + start;
    const char16_t *in = text.utf16();
    const char16_t *end = in + text.size();
    // Cutting back to the old length also drops the bytes already written for this line.
    const auto refuse = [&] {
        out.truncate(start);
        return false;
    };
    const auto encodeOne = [&table](char16_t u) {
        // U+0000 would become "?" here, but breaksLine() has refused it first.
        const unsigned char b = u < 0x80 ? u : table[u];
        return b == 0 ? '?' : char(b);
    };
    const auto breaksLine = [](char16_t u) { return u < 0x20 || u == 0x2028 || u == 0x2029; };
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i blank = _mm_set1_epi16(0x20);
    for (; end - in >= 8; in += 8, p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        const bool ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, high),
                                                             _mm_setzero_si128())) == 0xFFFF;
        // The comparison is signed and would take units from 0x8000 up for negative ones, hence
        // the ASCII test before it. A block that fails either test is gone through unit by unit
        // below.
        if (ascii && _mm_movemask_epi8(_mm_cmplt_epi16(units, blank)) == 0) {
            _mm_storel_epi64(reinterpret_cast<__m128i *>(p), _mm_packus_epi16(units, units));
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            if (breaksLine(in[i]))
                return refuse();
            p[i] = encodeOne(in[i]);
        }
    }
#endif
    for (; in != end; ++in) {
        if (breaksLine(*in))
            return refuse();
        *p++ = encodeOne(*in);
    }
    // p has moved past the text and stands on the two extra bytes reserved at the start.
    p[0] = '\r';
    p[1] = '\n';
    return true;
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    appendEncoded(out, text);
    return out;
}

bool canEncode(QStringView text)
{
    for (const QChar c : text)
        if (codeOf(c) < 0)
            return false;
    return true;
}

} // namespace kv::cp1252
