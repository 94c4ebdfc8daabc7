/*
 * Turns text lines into numbers and numbers into lines, without keeping state or reporting errors:
 * text without digits gives 0. read() copies the characters it accepts into an ASCII buffer and
 * converts that once with strtod, while leadingInteger() adds up its digits directly.
 * signForm(double) leaves whole values below 1e15 to the integer overload.
 */
#include "core/numberline.h"

#include <QByteArray>

#include <cmath>
#include <cstdlib>

namespace kv::numberline {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

double read(QStringView line)
{
    QByteArray digits;
    digits.reserve(line.size() + 2);
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i < line.size() && (line[i] == u'-' || line[i] == u'+')) {
        if (line[i] == u'-')
            digits.append('-');
        ++i;
    }
    bool sawDigit = false;
    bool sawPoint = false;
    for (; i < line.size(); ++i) {
        const QChar c = line[i];
        if (isBlank(c))
            continue;
        if (c >= u'0' && c <= u'9') {
            digits.append(char(c.unicode()));
            sawDigit = true;
        } else if (c == u'.' && !sawPoint) {
            digits.append('.');
            sawPoint = true;
        } else {
            break;
        }
    }
    if (!sawDigit)
        return 0.0;
    // An exponent, as a number written in scientific form carries it (" 2.5e+74", "1E-3").
    if (i < line.size() && (line[i] == u'e' || line[i] == u'E')) {
        // Built apart and joined only when it has a digit, so "2.5e+" reads as 2.5. A blank ends
        // it: "1e 5" reads as 1.
        QByteArray exponent("e");
        qsizetype j = i + 1;
        if (j < line.size() && (line[j] == u'-' || line[j] == u'+'))
            exponent.append(char(line[j++].unicode()));
        const qsizetype firstDigit = exponent.size();
        for (; j < line.size() && line[j] >= u'0' && line[j] <= u'9'; ++j)
            exponent.append(char(line[j].unicode()));
        if (exponent.size() > firstDigit)
            digits += exponent;
    }
    const double value = std::strtod(digits.constData(), nullptr);
    // Beyond what a double holds the number is unreadable, as a text that is no number is.
    return std::isfinite(value) ? value : 0.0;
}

QString signForm(double value)
{
    // Whole values under 1e15 fit a long long exactly. NaN fails the first test and infinity the
    // second, so neither reaches the cast.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return signForm(static_cast<long long>(value));
    QString text = QString::number(std::abs(value), 'g', 15);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return (value < 0 ? QLatin1Char('-') : QLatin1Char(' ')) + text;
}

long long leadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    constexpr long long kLargest = std::numeric_limits<long long>::max();
    long long number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        // Tested before multiplying, so nothing overflows: at 922337203685477580 a 7 still fits,
        // an 8 gives kLargest, and further digits leave it there. The negative limit is therefore
        // -kLargest.
        number = number > (kLargest - digit) / 10 ? kLargest : number * 10 + digit;
    }
    return negative ? -number : number;
}

} // namespace kv::numberline
