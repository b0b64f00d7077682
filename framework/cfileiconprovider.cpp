#include "framework/cfileiconprovider.h"

#include <QFileInfo>

QMimeType CFileIconProvider::MimeTypeByName(const QFileInfo& info) const
{
    return m_mimeDatabase.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

QIcon CFileIconProvider::icon(const QFileInfo& info) const
{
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
    return MimeTypeByName(info).comment();
}
