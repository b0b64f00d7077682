#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One run of one program.
struct Sample
{
    double dLoadSeconds = -1;
    double dPssMiB = 0;
    int nProcesses = 0;
};

struct Program
{
    QString strName;
    QString strPath;
    QStringList arguments;
    QList<Sample> samples;
};

struct Summary
{
    double dMedian = 0;
    double dMin = 0;
    double dMax = 0;
};

Summary Summarise(const QList<Sample>& samples, double Sample::*pField);

// The distributions of load time and memory, one row a program, every run a dot and the median a bar.
class CStartupChart
{
public:
    explicit CStartupChart(const QList<Program>& programs)
        : m_programs(programs)
    { }
    bool Save(const QString& strPath) const;

private:
    QList<Program> m_programs;
};
