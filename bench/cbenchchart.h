#pragma once

#include <QList>
#include <QString>

// Distributions drawn side by side: one panel a measure, one row a series (a program, or a program in one
// scenario), every value a dot and the median a bar.
class CBenchChart
{
public:
    struct Row
    {
        QString strLabel;
        QList<double> values;
    };

    void AddPanel(const QString& strTitle, const QString& strUnit, const QList<Row>& rows);
    bool Save(const QString& strPath) const;
    // Saves the chart and prints where: "chart: <absolute path>".
    void SaveAndReport(const QString& strPath) const;

private:
    struct Panel
    {
        QString strTitle;
        QString strUnit;
        QList<Row> rows;
    };

    QList<Panel> m_panels;
};
