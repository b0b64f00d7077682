#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

class QCoreApplication;

// The command line that the comparisons share, with each benchmark's own defaults: --rounds, --settle-ms
// (what is waited for is the benchmark's to say) and --chart. A benchmark adds options of its own to Parser()
// before Process().
class CBenchOptions
{
public:
    CBenchOptions(int nRounds, int nSettleMs, const QString& strSettleHelp, const QString& strChart);

    QCommandLineParser& Parser() { return m_parser; }
    void Process(const QCoreApplication& app);

    int Rounds() const { return m_parser.value(m_rounds).toInt(); }
    int SettleMs() const { return m_parser.value(m_settle).toInt(); }
    QString Chart() const { return m_parser.value(m_chart); }

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_rounds;
    QCommandLineOption m_settle;
    QCommandLineOption m_chart;
};
