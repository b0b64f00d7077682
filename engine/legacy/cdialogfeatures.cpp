#include "engine/legacy/cdialogfeatures.h"

#include <QRegularExpression>

namespace {

// The old engine's em was the size of its default font, 16 pixels at the desktop's usual resolution; a point
// is 4/3 of a pixel there.
constexpr double kPixelsPerEm = 16.0;
constexpr double kPixelsPerPoint = 4.0 / 3.0;

// A length, or -1 when the text is none.
int Length(const QString& strValue)
{
    static const QRegularExpression length(QStringLiteral("^([+-]?[0-9]*\\.?[0-9]+)\\s*(px|em|pt)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = length.match(strValue);
    if (!match.hasMatch())
        return -1;
    double dValue = match.captured(1).toDouble();
    const QString strUnit = match.captured(2).toLower();
    if (strUnit == QLatin1String("em"))
        dValue *= kPixelsPerEm;
    else if (strUnit == QLatin1String("pt"))
        dValue *= kPixelsPerPoint;
    return dValue < 0 ? -1 : qRound(dValue);
}

// yes, on, 1 (or no value at all) and no, off, 0; anything else leaves the default.
bool Switch(const QString& strValue, bool bDefault)
{
    const QString strLower = strValue.toLower();
    if (strLower.isEmpty() || strLower == QLatin1String("yes") || strLower == QLatin1String("on")
        || strLower == QLatin1String("1"))
        return true;
    if (strLower == QLatin1String("no") || strLower == QLatin1String("off") || strLower == QLatin1String("0"))
        return false;
    return bDefault;
}

} // namespace

CDialogFeatures CDialogFeatures::Parse(const QString& strFeatures)
{
    CDialogFeatures features;
    static const QRegularExpression separator(QStringLiteral("[:=]"));
    for (const QString& strFeature : strFeatures.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype nAt = strFeature.indexOf(separator);
        const QString strName = strFeature.left(nAt).trimmed().toLower();
        const QString strValue = nAt < 0 ? QString() : strFeature.mid(nAt + 1).trimmed();
        if (strName == QLatin1String("dialogwidth") && Length(strValue) >= 0)
            features.m_nWidth = Length(strValue);
        else if (strName == QLatin1String("dialogheight") && Length(strValue) >= 0)
            features.m_nHeight = Length(strValue);
        else if (strName == QLatin1String("dialogleft"))
            features.m_nLeft = Length(strValue);
        else if (strName == QLatin1String("dialogtop"))
            features.m_nTop = Length(strValue);
        else if (strName == QLatin1String("center"))
            features.m_bCenter = Switch(strValue, features.m_bCenter);
        else if (strName == QLatin1String("resizable"))
            features.m_bResizable = Switch(strValue, features.m_bResizable);
        else if (strName == QLatin1String("scroll"))
            features.m_bScroll = Switch(strValue, features.m_bScroll);
        else if (strName == QLatin1String("status"))
            features.m_bStatus = Switch(strValue, features.m_bStatus);
        else if (strName == QLatin1String("help"))
            features.m_bHelp = Switch(strValue, features.m_bHelp);
    }
    return features;
}

// A place that is not given is centred (unless center:no, which leaves it at the screen's corner, as the old
// engine's window manager would); either way the window is kept on the screen by its window.
QRect CDialogFeatures::Place(const QRect& available) const
{
    const int nWidth = qBound(kMinimumSize, m_nWidth, qMax(kMinimumSize, available.width()));
    const int nHeight = qBound(kMinimumSize, m_nHeight, qMax(kMinimumSize, available.height()));
    int nLeft = available.left() + (m_bCenter ? (available.width() - nWidth) / 2 : 0);
    int nTop = available.top() + (m_bCenter ? (available.height() - nHeight) / 2 : 0);
    if (m_nLeft >= 0)
        nLeft = available.left() + m_nLeft;
    if (m_nTop >= 0)
        nTop = available.top() + m_nTop;
    return QRect(nLeft, nTop, nWidth, nHeight);
}
