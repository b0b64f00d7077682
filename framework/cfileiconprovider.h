#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// Icons and type names for the file dialog, told from the names alone: the dialog never opens the files it
// lists. Looking into them would read from every file in a folder merely shown, which the program promises
// not to do even with the file it opens. A type's name is the MIME database's description in the program's
// language, Chinese (QMimeType::comment() picks it by the default locale, from the translations that
// shared-mime-info installs per type), or else one made of the file's extension: the database names many
// types in English only, and a system without shared-mime-info leaves Qt with its built-in copy of the
// database, which has no translations at all.
class CFileIconProvider : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
    using QFileIconProvider::icon;

private:
    QMimeType MimeTypeByName(const QFileInfo& info) const;
    // Whether a description is in the program's language rather than the database's English.
    static bool IsChinese(const QString& strText);

    QMimeDatabase m_mimeDatabase;
};
