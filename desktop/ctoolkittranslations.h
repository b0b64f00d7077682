#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The program speaks Simplified Chinese whatever the user's locale: its own texts are Chinese, so the texts
// that the toolkit and the engine draw around them (file dialogs, message box buttons, the print dialog, the
// page's context menu) must be Chinese too. Debian ships their translations in the toolkit's translation
// folder (package qt6-translations-l10n).
class CToolkitTranslations
{
public:
    // The language of every text the user sees.
    static QLocale ProgramLocale();
    // The toolkit's catalogues that hold texts the program can show.
    static QStringList Catalogues();

    // Makes the program's language the default locale, which the engine also takes for its own pages when
    // it starts and the file dialogs' lists for their sizes and dates, and installs the catalogues found in
    // strFolder into the application. A catalogue that is missing is logged and left out: its texts stay
    // English, the program runs. Returns those installed. The program's own catalogue, for the toolkit's
    // texts that Debian's catalogues lack, is built in and always installed.
    static QStringList Install(const QString& strFolder = DefaultFolder());
    static QString DefaultFolder();

private:
    static void InstallOwnCatalogue();
};
