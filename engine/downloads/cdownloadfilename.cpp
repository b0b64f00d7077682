#include "engine/downloads/cdownloadfilename.h"

#include "framework/charmlesstext.h"

#include <QRegularExpression>

namespace {

// An extension longer than this is treated as part of the name when the name has to be shortened.
constexpr int kMaxKeptExtension = 16;

QString LastPathPart(const QString& strPath)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = strPath.split(separators, Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.constLast();
}

// Direction and other format characters too: U+202E would show "invoice\u202Etxt.exe" as "invoiceexe.txt".
QString WithoutControlCharacters(const QString& strName)
{
    return CHarmlessText::Replaced(strName, QLatin1Char('_'));
}

QString WithoutLeadingDots(const QString& strName)
{
    qsizetype nStart = 0;
    while (
        nStart < strName.size() && (strName.at(nStart) == QLatin1Char('.') || strName.at(nStart).isSpace()))
        ++nStart;
    return strName.mid(nStart);
}

// Drops whole characters from the end of the base name, never half of a surrogate pair.
QString Shortened(const QString& strName)
{
    if (strName.toUtf8().size() <= CDownloadFileName::MaxNameBytes)
        return strName;
    const qsizetype nDot = strName.lastIndexOf(QLatin1Char('.'));
    const bool bKeepExtension = nDot > 0 && strName.size() - nDot <= kMaxKeptExtension;
    const QString strExtension = bKeepExtension ? strName.mid(nDot) : QString();
    QString strBase = bKeepExtension ? strName.left(nDot) : strName;
    while (!strBase.isEmpty() && (strBase + strExtension).toUtf8().size() > CDownloadFileName::MaxNameBytes) {
        strBase.chop(strBase.size() >= 2 && strBase.back().isLowSurrogate() ? 2 : 1);
    }
    return strBase + strExtension;
}

} // namespace

QString CDownloadFileName::FromSuggestion(const QString& strSuggested)
{
    const QString strName
        = WithoutLeadingDots(WithoutControlCharacters(LastPathPart(strSuggested).trimmed()));
    return Shortened(strName).trimmed();
}
