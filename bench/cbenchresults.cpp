/*
 * Keeps the raw values by series and measure and works out the figures only when asked, so a
 * summary covers what has been added up to then. The order in which series first came lives in
 * m_series alone, since a hash has none. Looking up an unknown series or measure gives an empty
 * list and creates no entry; each printing method has its own mark for that case.
 */
#include "cbenchresults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

CBenchResults::Summary CBenchResults::Summarise(QList<double> values)
{
    if (values.isEmpty())
        return {};
    // The list came by value, so sorting it leaves the caller's order as it was.
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // An even count takes the mean of the middle two: 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    const double dMedian = n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
    return {dMedian, values.first(), values.last(), int(n)};
}

double CBenchResults::Quantile(QList<double> values, double dFraction)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    // The rank counts from 1: 0.95 of 10 values is 9.5, rounded up to 10, which is index 9. A
    // fraction of 0 would give index -1, and the clamp brings it to the smallest value.
    const auto nRank = qsizetype(std::ceil(dFraction * double(values.size())));
    return values.at(std::clamp<qsizetype>(nRank - 1, 0, values.size() - 1));
}

void CBenchResults::Add(const QString& strSeries, const QString& strMeasure, double dValue)
{
    // Noted even when the value is then left out, so that a series whose runs all failed still
    // gets its line.
    if (!m_series.contains(strSeries))
        m_series.append(strSeries);
    if (dValue >= 0)
        m_values[strSeries][strMeasure].append(dValue);
}

QStringList CBenchResults::Measures(const QString& strSeries) const
{
    QStringList measures = m_values.value(strSeries).keys();
    measures.sort();
    return measures;
}

QList<double> CBenchResults::Values(const QString& strSeries, const QString& strMeasure) const
{
    return m_values.value(strSeries).value(strMeasure);
}

CBenchResults::Summary CBenchResults::Summarise(const QString& strSeries, const QString& strMeasure) const
{
    return Summarise(Values(strSeries, strMeasure));
}

QString CBenchResults::Format(double dValue, const Measure& measure)
{
    // The dash is padded to the measure's width, which keeps columns aligned.
    if (dValue < 0)
        return QStringLiteral("%1").arg(QStringLiteral("-"), measure.nWidth);
    return QStringLiteral("%1").arg(dValue, measure.nWidth, 'f', measure.nPrecision);
}

void CBenchResults::PrintSummaries(const QList<Measure>& measures) const
{
    qsizetype nNameWidth = 0;
    for (const QString& strSeries : m_series)
        nNameWidth = std::max(nNameWidth, strSeries.size());
    for (const QString& strSeries : m_series) {
        QString strLine = QStringLiteral("  ") + strSeries.leftJustified(nNameWidth);
        for (const Measure& measure : measures) {
            const Summary summary = Summarise(strSeries, measure.strName);
            strLine += QStringLiteral("  ") + measure.strName + QLatin1Char(' ');
            // The count decides, not the median: an empty summary is all zeros, and 0 can also be
            // a measured value.
            if (summary.nRuns == 0) {
                strLine += QStringLiteral("no runs");
                continue;
            }
            strLine += Format(summary.dMedian, measure) + QLatin1Char(' ') + measure.strUnit
                + QStringLiteral(" (%1-%2)")
                      .arg(summary.dMin, 0, 'f', measure.nPrecision)
                      .arg(summary.dMax, 0, 'f', measure.nPrecision);
        }
        std::printf("%s\n", qPrintable(strLine));
    }
    std::fflush(stdout);
}

void CBenchResults::PrintRatio(
    const QString& strSeries, const QString& strOther, const QList<Measure>& measures) const
{
    QString strLine = QStringLiteral("ratio %1 / %2:").arg(strSeries, strOther);
    for (const Measure& measure : measures) {
        const Summary mine = Summarise(strSeries, measure.strName);
        const Summary other = Summarise(strOther, measure.strName);
        strLine += QLatin1Char(' ') + measure.strName + QLatin1Char(' ');
        // Medians of 1.5 and 1.2 print as 1.25. A median of 0 in the other series also gives "-",
        // as there is nothing to divide by.
        strLine += mine.nRuns && other.nRuns && other.dMedian > 0
            ? QString::number(mine.dMedian / other.dMedian, 'f', 2)
            : QStringLiteral("-");
        strLine += QLatin1Char(' ');
    }
    std::printf("%s\n", qPrintable(strLine.trimmed()));
    std::fflush(stdout);
}

QList<CBenchChart::Row> CBenchResults::ChartRows(const QString& strMeasure, const QStringList& series) const
{
    QList<CBenchChart::Row> rows;
    // An empty list stands for all series. One without values still gives a row, so panels for
    // different measures line up.
    for (const QString& strSeries : series.isEmpty() ? m_series : series)
        rows.append({strSeries, Values(strSeries, strMeasure)});
    return rows;
}
