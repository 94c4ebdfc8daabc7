#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace kv {

// Uniform numbers in [0, 1). The exam reseeds it from the time of day before each draw; tests
// give a fixed sequence.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    virtual double next() = 0;
};

// The default source: a generator seeded from the time of day (seconds since midnight with
// their fraction).
class ClockRandomSource : public RandomSource
{
public:
    ClockRandomSource();
    void reseed() override;
    double next() override;

private:
    unsigned long long m_state = 0;
};

// Returns the numbers it was given, over and over.
class ScriptedRandomSource : public RandomSource
{
public:
    explicit ScriptedRandomSource(std::initializer_list<double> values) : m_values(values) {}
    void reseed() override {}
    double next() override
    {
        const double value = m_values.empty() ? 0.0 : m_values[m_next % m_values.size()];
        ++m_next;
        return value;
    }

private:
    std::vector<double> m_values;
    std::size_t m_next = 0;
};

} // namespace kv
