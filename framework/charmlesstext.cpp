/*
 * Walks text by whole code points and swaps those whose Unicode category marks them as acting; the
 * caption form then escapes the marker Qt looks for in window titles.
 */
#include "framework/charmlesstext.h"

#include <QList>

namespace {

bool ActsRatherThanShows(char32_t ch)
{
    switch (QChar::category(ch)) {
    // Tab and newline fall in this category too, so they are replaced as well.
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:
        return true;
    default:
        return false;
    }
}

} // namespace

QString CHarmlessText::Replaced(const QString& strText, QChar chReplacement)
{
    QString strResult;
    strResult.reserve(strText.size());
    // By code points: format characters lie beyond the basic plane too (the tag characters U+E0001...).
    for (const char32_t ch : strText.toUcs4()) {
        if (ActsRatherThanShows(ch))
            strResult += chReplacement;
        else
            strResult += QString::fromUcs4(&ch, 1);
    }
    return strResult;
}

QString CHarmlessText::Caption(const QString& strText)
{
    // Qt shows a doubled marker as one literal marker, so "a[*]b" is handed on as "a[*][*]b".
    return Replaced(strText).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}
