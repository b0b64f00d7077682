#include "desktop/ctoolkittranslations.h"

#include "desktop/desktoplogging.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QLocale CToolkitTranslations::ProgramLocale()
{
    return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

QStringList CToolkitTranslations::Catalogues()
{
    // qtbase: dialogs, message boxes, printing; qtwebengine: the page's context menu and the engine's own
    // questions. The meta catalogue "qt" lists no more than these for the widgets the program uses.
    return {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")};
}

QString CToolkitTranslations::DefaultFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QStringList CToolkitTranslations::Install(const QString& strFolder)
{
    const QLocale locale = ProgramLocale();
    QLocale::setDefault(locale);
    QStringList installed;
    for (const QString& strCatalogue : Catalogues()) {
        auto* pTranslator = new QTranslator(QCoreApplication::instance());
        if (pTranslator->load(locale, strCatalogue, QStringLiteral("_"), strFolder)
            && QCoreApplication::installTranslator(pTranslator)) {
            installed.append(strCatalogue);
            continue;
        }
        qCWarning(lcDesktop) << "No Chinese translation" << strCatalogue << "in" << strFolder
                             << "- its texts stay English";
        delete pTranslator;
    }
    return installed;
}
