/*
 * Draws two panels into one PNG, load times above and memory below, from the same programs. One
 * routine draws either panel: a pointer to member tells it which field of a sample to plot, and
 * Summarise gives it the largest value and the median. Each panel has its own scale starting at
 * zero, so distances cannot be compared between them.
 */
#include "cstartupchart.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

// Sorts a copy of the chosen field, leaving the samples in their order. No samples give a summary
// of zeros.
Summary Summarise(const QList<Sample>& samples, double Sample::*pField)
{
    QList<double> values;
    for (const Sample& sample : samples)
        values << sample.*pField;
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // An even count takes the mean of the middle two: 1, 2, 4, 9 gives 3, while 1, 2, 9 gives 2.
    const double dMedian = n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
    return {dMedian, values.first(), values.last()};
}

namespace {

constexpr int kWidth = 900;
constexpr int kRowHeight = 40;
constexpr int kLabelWidth = 180;
constexpr int kPanelGap = 60;

void DrawPanel(QPainter& painter, const QList<Program>& programs, double Sample::*pField,
    const QString& strTitle, const QString& strUnit, int nTop)
{
    double dMax = 0;
    for (const Program& program : programs)
        dMax = std::max(dMax, Summarise(program.samples, pField).dMax);
    // A tenth of headroom keeps the largest dot off the edge. The fallback of 1 avoids a division
    // by zero when there is nothing above zero to plot.
    dMax = dMax > 0 ? dMax * 1.1 : 1;
    const int nPlotWidth = kWidth - kLabelWidth - 40;
    // Zero lands at pixel 180, right of the labels, and dMax at 860, which leaves 40 pixels for
    // the last tick's text.
    const auto x = [&](double dValue) {
        return kLabelWidth + int(dValue / dMax * nPlotWidth);
    };

    painter.setPen(Qt::black);
    painter.drawText(10, nTop - 10, strTitle);
    // Five lines cut the scale into quarters; drawn first, they lie beneath the dots.
    for (int i = 0; i <= 4; ++i) {
        const double dTick = dMax * i / 4;
        painter.setPen(QColor(0xdd, 0xdd, 0xdd));
        painter.drawLine(x(dTick), nTop, x(dTick), nTop + kRowHeight * int(programs.size()));
        painter.setPen(Qt::darkGray);
        painter.drawText(x(dTick) - 20, nTop + kRowHeight * int(programs.size()) + 15,
            QString::number(dTick, 'f', 2) + strUnit);
    }
    const QList<QColor> colours
        = {QColor(0x1f, 0x5f, 0xbf), QColor(0x60, 0x60, 0x60), QColor(0xc0, 0x50, 0x20)};
    for (qsizetype i = 0; i < programs.size(); ++i) {
        const int nY = nTop + kRowHeight * int(i) + kRowHeight / 2;
        // A fourth program would get the first colour again.
        const QColor colour = colours.at(i % colours.size());
        painter.setPen(Qt::black);
        painter.drawText(10, nY + 5, programs.at(i).strName);
        // Set anew for each row, as the median's bar leaves a thick pen behind that would outline
        // the next dots.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (const Sample& sample : programs.at(i).samples)
            painter.drawEllipse(QPoint(x(sample.*pField), nY), 4, 4);
        painter.setPen(QPen(colour, 3));
        const int nMedian = x(Summarise(programs.at(i).samples, pField).dMedian);
        painter.drawLine(nMedian, nY - 12, nMedian, nY + 12);
    }
}

} // namespace

bool CStartupChart::Save(const QString& strPath) const
{
    // The extra 30 pixels hold the tick labels below the rows. Three programs make panels of 150
    // pixels and an image 420 high, with the panels' rows starting at 40 and 250.
    const int nPanelHeight = kRowHeight * int(m_programs.size()) + 30;
    QImage image(kWidth, 2 * nPanelHeight + 2 * kPanelGap, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawPanel(painter, m_programs, &Sample::dLoadSeconds,
        QStringLiteral("Spawn to the start page's load event (dots: runs, bar: median)"),
        QStringLiteral(" s"), kPanelGap - 20);
    DrawPanel(painter, m_programs, &Sample::dPssMiB, QStringLiteral("PSS of the whole process tree"),
        QStringLiteral(" MiB"), nPanelHeight + 2 * kPanelGap - 20);
    // Drawing has to be finished before the image is written.
    painter.end();
    return image.save(strPath, "PNG");
}
