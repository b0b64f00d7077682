/*
 * Finds the Qt resource path for a type and number by searching one constant table. It opens
 * nothing, so a wrong path shows only when a caller loads it.
 */
#include "res/binaryresources.h"

#include "res/resource.h"

namespace {

struct ResourceEntry
{
    EResourceType type;
    quint32 nID;
    const char* pszPath;
};

constexpr ResourceEntry kResources[] = {
    {EResourceType::Icon, IDR_MAINFRAME, ":/res/icon128.ico"},
    {EResourceType::Icon, IDR_TARVELTYPE, ":/res/icon129.ico"},
    {EResourceType::Icon, IDI_GO_FORWARD, ":/res/icon132.ico"},
    {EResourceType::Icon, IDI_GO_BACK, ":/res/icon133.ico"},
    {EResourceType::Icon, IDI_VIEW_STOP, ":/res/icon134.ico"},
    {EResourceType::Icon, IDI_VIEW_REFRESH, ":/res/icon135.ico"},
    {EResourceType::Icon, IDI_BADGE, ":/res/icon136.ico"},
    {EResourceType::Bitmap, IDR_MAINFRAME, ":/res/bitmap128.bmp"},
};

} // namespace

QString AfxFindResource(EResourceType type, quint32 nID)
{
    for (const ResourceEntry& entry : kResources) {
        // Both must match: IDR_MAINFRAME numbers an icon and a bitmap, and by number alone the
        // icon would always win.
        if (entry.type == type && entry.nID == nID)
            return QString::fromLatin1(entry.pszPath);
    }
    return {};
}
