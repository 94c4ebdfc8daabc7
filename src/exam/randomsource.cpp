#include "exam/randomsource.h"

#include <QTime>

namespace kv {

ClockRandomSource::ClockRandomSource()
{
    reseed();
}

void ClockRandomSource::reseed()
{
    // The time of day is mixed into the state rather than replacing it: draws made within the
    // same millisecond (a publisher drawing a whole page) must not all repeat the same number.
    m_state +=
        (unsigned long long)(QTime::currentTime().msecsSinceStartOfDay()) * 0x9E3779B97F4A7C15ULL +
        0x632BE59BD9B4E019ULL;
}

double ClockRandomSource::next()
{
    // splitmix64, then the top 53 bits as a fraction.
    unsigned long long z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return double(z >> 11) / double(1ULL << 53);
}

} // namespace kv
