/*
 * Sets up the shared options with the benchmark's defaults, kept as text, and registers them with
 * the parser. The values are there to read only after Process, which itself ends the program on
 * --help or an unknown option.
 */
#include "cbenchoptions.h"

#include <QCoreApplication>

CBenchOptions::CBenchOptions(
    int nRounds, int nSettleMs, const QString& strSettleHelp, const QString& strChart)
    : m_rounds(QStringLiteral("rounds"), QStringLiteral("Rounds of each program."), QStringLiteral("N"),
        QString::number(nRounds))
    , m_settle(QStringLiteral("settle-ms"), strSettleHelp, QStringLiteral("ms"), QString::number(nSettleMs))
    , m_chart(QStringLiteral("chart"), QStringLiteral("Where to draw the distributions (PNG)."),
          QStringLiteral("file"), strChart)
{
    m_parser.addHelpOption();
    m_parser.addOptions({m_rounds, m_settle, m_chart});
}

void CBenchOptions::Process(const QCoreApplication& app)
{
    m_parser.process(app);
}
