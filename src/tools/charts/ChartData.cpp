/*
 * A chart point is a value type holding a drill-down chart through a unique_ptr. Copy construction
 * copies that chart deeply, copy assignment builds a full copy and then moves it in, and moves are
 * defaulted. numberFrom() turns a stored value into a finite double, reading text without regard
 * to the locale.
 */
#include "tools/charts/ChartData.h"

#include "tools/charts/ChartInfo.h"

#include <charconv>
#include <cmath>

ChartData::ChartData() = default;

ChartData::ChartData(const QString &label, const QVariant &value)
    : m_label(label)
    , m_value(value)
{
}

ChartData::~ChartData() = default;

ChartData::ChartData(const ChartData &other)
    : m_label(other.m_label)
    , m_value(other.m_value)
    , m_childChart(other.m_childChart ? std::make_unique<ChartInfo>(*other.m_childChart) : nullptr)
    , m_xValue(other.m_xValue)
    , m_yLabel(other.m_yLabel)
{
}

ChartData &ChartData::operator=(const ChartData &other)
{
    if (this != &other) {
        // If copying the drill-down chart throws, *this is left untouched, because nothing is
        // moved in until the copy is complete.
        ChartData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ChartData::ChartData(ChartData &&other) noexcept = default;
ChartData &ChartData::operator=(ChartData &&other) noexcept = default;

void ChartData::setChildChart(const ChartInfo &chart)
{
    m_childChart = std::make_unique<ChartInfo>(chart);
}

void ChartData::clearChildChart()
{
    m_childChart.reset();
}

double ChartData::numberFrom(const QVariant &value)
{
    double number = 0;
    // Texts go through std::from_chars, which ignores the locale; every other type goes through
    // QVariant's own conversion.
    if (value.metaType().id() == QMetaType::QString
        || value.metaType().id() == QMetaType::QByteArray) {
        // The leading number of the text, read the same in every locale.
        const QByteArray text = value.toString().trimmed().toLatin1();
        const char *first = text.constData();
        const char *last = first + text.size();
        // from_chars does not take a leading '+', so it is stepped over: "+3" reads as 3. Reading
        // stops at the first character that is not part of the number, so "12.5%" gives 12.5 and
        // "abc" gives 0.
        if (first != last && *first == '+')
            ++first;
        if (std::from_chars(first, last, number).ec != std::errc())
            number = 0;
    } else {
        bool ok = false;
        number = value.toDouble(&ok);
        if (!ok)
            number = 0;
    }
    return std::isfinite(number) ? number : 0;
}
