#include "core/numberline.h"

#include <QByteArray>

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
    return std::strtod(digits.constData(), nullptr);
}

QString signForm(double value)
{
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return signForm(static_cast<long long>(value));
    QString text = QString::number(std::abs(value), 'g', 15);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return (value < 0 ? QLatin1Char('-') : QLatin1Char(' ')) + text;
}

} // namespace kv::numberline
