#include "framework/cfilelistmodel.h"

#include <QFileSystemModel>
#include <QLocale>

namespace {

// QFileSystemModel's columns, in the order its header names them.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

} // namespace

QVariant CFileListModel::data(const QModelIndex& index, int role) const
{
    const auto* pFiles = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!pFiles || role != Qt::DisplayRole)
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case kSizeColumn:
        // A folder has no size to show.
        if (pFiles->isDir(source))
            break;
        return QLocale().formattedDataSize(pFiles->size(source));
    case kDateColumn:
        return QLocale().toString(pFiles->lastModified(source), QLocale::ShortFormat);
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}
