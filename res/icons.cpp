#include "res/icons.h"

#include "res/binaryresources.h"

QIcon AfxLoadIcon(quint32 nID)
{
    const QString strPath = AfxFindResource(EResourceType::Icon, nID);
    if (strPath.isEmpty())
        return {};
    // Every image of the group: for each size asked for, the toolkit takes the nearest image and scales it
    // down.
    QIcon icon;
    icon.addFile(strPath);
    return icon;
}
