#pragma once

#include <QString>
#include <QStringView>

#include <cmath>
#include <concepts>
#include <limits>

// Numbers in the suite's text files: how a number line is read and how it is written.
namespace kv::numberline {

// The numeric value of a line: leading blanks skipped, blanks between digits ignored, an optional
// sign, "." as the decimal separator, reading stopped at the first other character. A line without
// digits reads as 0.
double read(QStringView line);

// The integer the leading characters of `text` spell: blanks skipped, an optional sign, then
// decimal digits up to the first other character; 0 without digits. A number too large for 64
// bits stops at the largest.
long long leadingInteger(QStringView text);

// Stores `value` into `field` rounded half to even to the field's width. A value the field cannot
// hold leaves it unchanged; returns whether the field was set.
template <typename T> bool fit(double value, T &field)
{
    if constexpr (std::floating_point<T>) {
        field = static_cast<T>(value);
        return true;
    } else {
        const double rounded = std::nearbyint(value); // the default mode rounds half to even
        if (!(rounded >= double(std::numeric_limits<T>::min()) &&
              rounded <= double(std::numeric_limits<T>::max())))
            return false;
        field = static_cast<T>(rounded);
        return true;
    }
}

// Reads `line` into `field` with the rules above.
template <typename T> bool readInto(QStringView line, T &field)
{
    return fit(read(line), field);
}

// The sign-position form: one blank before a non-negative number, the minus sign before a
// negative one (" 1", "-1"). A fractional value is written without its leading zero (" .5").
QString signForm(double value);
inline QString signForm(long long value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

// The print form: the sign-position form followed by one blank (" 500 ").
inline QString printForm(long long value)
{
    return signForm(value) + QLatin1Char(' ');
}

} // namespace kv::numberline
