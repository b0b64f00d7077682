#pragma once

#include "cbenchchart.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What a benchmark measured: values by series (a program, or a program in one scenario) and by measure, each
// value one run. Prints medians with min-max and ratios of medians, in the order the series first came.
class CBenchResults
{
public:
    struct Summary
    {
        double dMedian = 0;
        double dMin = 0;
        double dMax = 0;
        int nRuns = 0;
    };

    // How a measure is printed: "load  1.234 s (1.101-1.342)".
    struct Measure
    {
        QString strName;
        QString strUnit;
        int nWidth = 7;
        int nPrecision = 3;
    };

    static Summary Summarise(QList<double> values);
    // The value below which the fraction of the values lies (nearest rank: 0.95 of 300 values is the 285th
    // smallest); -1 when there are none.
    static double Quantile(QList<double> values, double dFraction);

    // A value below 0 is a run that did not get as far as the measure: it is left out.
    void Add(const QString& strSeries, const QString& strMeasure, double dValue);
    QStringList Series() const { return m_series; }
    // The measures the series has values of, in alphabetical order.
    QStringList Measures(const QString& strSeries) const;
    QList<double> Values(const QString& strSeries, const QString& strMeasure) const;
    Summary Summarise(const QString& strSeries, const QString& strMeasure) const;

    // One line a series: "  <series>  <measure> <median> <unit> (<min>-<max>) ...".
    void PrintSummaries(const QList<Measure>& measures) const;
    // "ratio <series> / <other>: <measure> <ratio of medians> ..."; "-" where either has no runs.
    void PrintRatio(const QString& strSeries, const QString& strOther, const QList<Measure>& measures) const;
    // The series' values of the measure as rows of a chart's panel.
    QList<CBenchChart::Row> ChartRows(const QString& strMeasure, const QStringList& series = {}) const;

    // The value, or "-" for a run that did not get as far.
    static QString Format(double dValue, const Measure& measure);

private:
    QStringList m_series;
    QHash<QString, QHash<QString, QList<double>>> m_values;
};
