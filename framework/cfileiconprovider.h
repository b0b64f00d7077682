#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// Icons and type names for the file dialog, told from the names alone: the dialog never opens the files it
// lists. Looking into them would read from every file in a folder merely shown, which the program promises
// not to do even with the file it opens.
class CFileIconProvider : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
    using QFileIconProvider::icon;

private:
    QMimeType MimeTypeByName(const QFileInfo& info) const;

    QMimeDatabase m_mimeDatabase;
};
