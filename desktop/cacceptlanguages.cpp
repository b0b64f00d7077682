#include "desktop/cacceptlanguages.h"

#include <QLocale>

namespace {

// The toolkit names the C and POSIX locales' language "C"; neither is a language a page could serve.
bool NamesALanguage(const QString& strTag)
{
    return !strTag.isEmpty() && strTag.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0
        && !strTag.startsWith(QLatin1String("POSIX"), Qt::CaseInsensitive)
        && !strTag.endsWith(QLatin1String("-POSIX"), Qt::CaseInsensitive);
}

// "zh-Hans-CN" becomes "zh-CN": a script subtag has four letters, a region two letters or three digits.
QString WithoutScript(const QString& strTag)
{
    QStringList parts = strTag.split(QLatin1Char('-'));
    if (parts.size() > 1 && parts.at(1).size() == 4)
        parts.removeAt(1);
    return parts.join(QLatin1Char('-'));
}

} // namespace

QStringList CAcceptLanguages::FromUiLanguages(const QStringList& uiLanguages)
{
    QStringList tags;
    for (const QString& strLanguage : uiLanguages) {
        if (NamesALanguage(strLanguage))
            tags.append(WithoutScript(strLanguage));
    }
    if (tags.isEmpty())
        tags = {QStringLiteral("zh-CN")};

    QStringList languages;
    for (const QString& strTag : std::as_const(tags)) {
        if (!languages.contains(strTag, Qt::CaseInsensitive))
            languages.append(strTag);
        // The base language follows its first regional form unless the user lists it anyway.
        const QString strBase = strTag.section(QLatin1Char('-'), 0, 0);
        if (!tags.contains(strBase, Qt::CaseInsensitive) && !languages.contains(strBase, Qt::CaseInsensitive))
            languages.append(strBase);
    }
    return languages;
}

QString CAcceptLanguages::Header(const QStringList& languages)
{
    // Chromium's weights: 1 for the first, then a tenth less for each, never below 0.1.
    QStringList entries;
    for (qsizetype i = 0; i < languages.size(); ++i) {
        const int nTenths = qMax(10 - int(i), 1);
        entries.append(
            nTenths == 10 ? languages.at(i) : QStringLiteral("%1;q=0.%2").arg(languages.at(i)).arg(nTenths));
    }
    return entries.join(QLatin1Char(','));
}

QString CAcceptLanguages::ForSystemLocale()
{
    return Header(FromUiLanguages(QLocale::system().uiLanguages()));
}
