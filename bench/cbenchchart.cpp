/*
 * Draws the panels in the order they were added, from top to bottom, into one image and writes it
 * as a PNG. Save goes over the panels twice, first to add up the image's height and then to draw;
 * both passes take a panel's space from PanelHeight plus the gap, and must stay in step or panels
 * run off the image. Each panel has its own scale, which starts at 0.
 */
#include "cbenchchart.h"

#include "cbenchresults.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kWidth = 960;
constexpr int kRowHeight = 34;
constexpr int kLabelWidth = 230;
constexpr int kPanelGap = 60;

int PanelHeight(qsizetype nRows)
{
    // The extra 30 holds the tick labels, drawn 15 below the last row: three rows take 34 * 3 + 30
    // = 132.
    return kRowHeight * int(nRows) + 30;
}

} // namespace

void CBenchChart::AddPanel(const QString& strTitle, const QString& strUnit, const QList<Row>& rows)
{
    m_panels.append({strTitle, strUnit, rows});
}

bool CBenchChart::Save(const QString& strPath) const
{
    int nHeight = kPanelGap;
    for (const Panel& panel : m_panels)
        nHeight += PanelHeight(panel.rows.size()) + kPanelGap;
    QImage image(kWidth, nHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QColor> colours
        = {QColor(0x1f, 0x5f, 0xbf), QColor(0x60, 0x60, 0x60), QColor(0xc0, 0x50, 0x20)};
    // The first panel starts at 40, which leaves room above it for its title.
    int nTop = kPanelGap - 20;
    for (const Panel& panel : m_panels) {
        double dMax = 0;
        for (const Row& row : panel.rows)
            dMax = std::max(dMax, CBenchResults::Summarise(row.values).dMax);
        // A tenth of headroom keeps the largest dot off the right end. Without a value above 0 the
        // scale is 1, so that x never divides by zero.
        dMax = dMax > 0 ? dMax * 1.1 : 1;
        const int nPlotWidth = kWidth - kLabelWidth - 40;
        const auto x = [&](double dValue) {
            // The plot is 960 - 230 - 40 = 690 wide, so half of dMax lands at 230 + 345 = 575.
            return kLabelWidth + int(dValue / dMax * nPlotWidth);
        };
        const int nBottom = nTop + kRowHeight * int(panel.rows.size());

        painter.setPen(Qt::black);
        painter.drawText(10, nTop - 10, panel.strTitle + QStringLiteral(" (dots: runs, bar: median)"));
        for (int i = 0; i <= 4; ++i) {
            const double dTick = dMax * i / 4;
            painter.setPen(QColor(0xdd, 0xdd, 0xdd));
            painter.drawLine(x(dTick), nTop, x(dTick), nBottom);
            painter.setPen(Qt::darkGray);
            painter.drawText(x(dTick) - 20, nBottom + 15, QString::number(dTick, 'f', 2) + panel.strUnit);
        }
        for (qsizetype i = 0; i < panel.rows.size(); ++i) {
            const Row& row = panel.rows.at(i);
            const int nY = nTop + kRowHeight * int(i) + kRowHeight / 2;
            // The colours repeat after three rows: the fourth row has the first one's again.
            const QColor colour = colours.at(i % colours.size());
            painter.setPen(Qt::black);
            painter.drawText(10, nY + 5, row.strLabel);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            for (double dValue : row.values)
                painter.drawEllipse(QPoint(x(dValue), nY), 4, 4);
            // A series without values keeps its label and its row, but a bar at the empty
            // summary's median of 0 would look like a measurement.
            if (row.values.isEmpty())
                continue;
            painter.setPen(QPen(colour, 3));
            const int nMedian = x(CBenchResults::Summarise(row.values).dMedian);
            painter.drawLine(nMedian, nY - 12, nMedian, nY + 12);
        }
        nTop += PanelHeight(panel.rows.size()) + kPanelGap;
    }
    painter.end();
    return image.save(strPath, "PNG");
}

void CBenchChart::SaveAndReport(const QString& strPath) const
{
    if (Save(strPath))
        std::printf("chart: %s\n", qPrintable(QFileInfo(strPath).absoluteFilePath()));
    else
        std::printf("chart: could not write %s\n", qPrintable(strPath));
    std::fflush(stdout);
}
