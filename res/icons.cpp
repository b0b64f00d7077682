#include "res/icons.h"

#include "res/binaryresources.h"

QIcon AfxLoadIcon(quint32 nID)
{
    const QString strPath = AfxFindResource(EResourceType::Icon, nID);
    if (strPath.isEmpty())
        return {};
    // Every image of the group; for other sizes the toolkit scales the nearest larger image down.
    QIcon icon;
    icon.addFile(strPath);
    return icon;
}
