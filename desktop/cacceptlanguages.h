#pragma once

#include <QString>
#include <QStringList>

// The languages the web application is told the user reads (Accept-Language, navigator.languages), as a
// browser tells them: the user's locale's languages in order of preference, each followed by its base
// language (zh-CN, zh), and the header weighing every one after the first a tenth less. A locale that names
// no language (C, POSIX) leaves the program's own, Simplified Chinese.
class CAcceptLanguages
{
public:
    // From the toolkit's list for a locale (QLocale::uiLanguages()): script subtags dropped, as browsers
    // send none, and no language twice.
    static QStringList FromUiLanguages(const QStringList& uiLanguages);
    // The header's value for such a list: "zh-CN,zh;q=0.9".
    static QString Header(const QStringList& languages);
    // The header for the user's locale.
    static QString ForSystemLocale();
};
