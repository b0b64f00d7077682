#pragma once

#include <QIdentityProxyModel>

// A file dialog's list with its sizes and dates written in the default locale, the program's language.
// QFileSystemModel (Qt 6.4.2, 6.8.2) writes them in the system's locale, which the program does not follow:
// under LANG=C a Chinese dialog would list "0 bytes" and "18 Dec". Sorting stays the source model's own,
// on the numbers and times rather than on these texts.
class CFileListModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};
