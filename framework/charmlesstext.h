#pragma once

#include <QChar>
#include <QString>

// Text from outside (a file's name, a page's title, an address) made fit to be shown: characters that act
// rather than show (control characters, line and paragraph breaks, text-direction and other format
// characters such as U+202E, which would show "invoice\u202Etxt.exe" as "invoiceexe.txt") are replaced.
class CHarmlessText
{
public:
    static QString Replaced(const QString& strText, QChar chReplacement = QChar::ReplacementCharacter);
    // For a window caption: harmless, and a literal "[*]" is not taken for the toolkit's modified marker.
    static QString Caption(const QString& strText);
};
