/*
 * Picks a file's icon and type text from one MIME lookup by extension, falling back to the stock
 * file icon or a text made from the suffix when it yields nothing usable.
 */
#include "framework/cfileiconprovider.h"

#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QFileInfo>

#include <algorithm>

QMimeType CFileIconProvider::MimeTypeByName(const QFileInfo& info) const
{
    return m_mimeDatabase.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

QIcon CFileIconProvider::icon(const QFileInfo& info) const
{
    // A root is a folder too, so it is tested first.
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    const QIcon themed = QIcon::fromTheme(MimeTypeByName(info).iconName());
    return themed.isNull() ? icon(File) : themed;
}

QString CFileIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType mimeType = MimeTypeByName(info);
    if (!mimeType.isDefault()) {
        const QString strComment = mimeType.comment();
        if (IsChinese(strComment))
            return strComment;
    }
    // As the classic dialog names a type it has no name for: by the extension, or plainly a file.
    const QString strSuffix = info.suffix();
    // suffix() takes what follows the last dot: a.tar.gz is named by GZ.
    return strSuffix.isEmpty() ? AfxLoadString(IDS_FILE_TYPE_PLAIN)
                               : AfxLoadString(IDS_FILE_TYPE_EXTENSION).arg(strSuffix.toUpper());
}

bool CFileIconProvider::IsChinese(const QString& strText)
{
    // One Han character is enough, so a mixed text passes; an empty one does not.
    return std::any_of(
        strText.cbegin(), strText.cend(), [](QChar ch) { return ch.script() == QChar::Script_Han; });
}
