#include "desktop/ctoolkittranslations.h"

#include "desktop/ctoolkitfiledialogs.h"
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
    CToolkitFileDialogs::Install();
    InstallOwnCatalogue();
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

void CToolkitTranslations::InstallOwnCatalogue()
{
    // Installed before Debian's, so that a text they translate after all is taken from them: the
    // application asks the catalogue installed last first.
    auto* pTranslator = new QTranslator(QCoreApplication::instance());
    if (pTranslator->load(
            ProgramLocale(), QStringLiteral("toolkit"), QStringLiteral("_"), QStringLiteral(":/translations"))
        && QCoreApplication::installTranslator(pTranslator))
        return;
    qCWarning(lcDesktop) << "The program's own catalogue of toolkit texts did not load";
    delete pTranslator;
}
