#include "framework/crecentfilelist.h"

#include "framework/csettingsstore.h"

#include <QFile>
#include <QFileInfo>

#include <climits>

CRecentFileList::CRecentFileList(const QString& strSection, const QString& strEntryFormat, int nSize)
    : m_strSectionName(strSection)
    , m_strEntryFormat(strEntryFormat)
    , m_arrNames(qMax(nSize, 0))
{ }

QString CRecentFileList::Add(const QString& strPathName)
{
    const QString strFullPath = QFileInfo(strPathName).absoluteFilePath();
    if (strFullPath.isEmpty() || m_arrNames.isEmpty())
        return QString();
    qsizetype nFrom = m_arrNames.indexOf(strFullPath);
    if (nFrom < 0)
        nFrom = m_arrNames.size() - 1;
    m_arrNames.move(nFrom, 0);
    m_arrNames[0] = strFullPath;
    return strFullPath;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_arrNames.size())
        return;
    m_arrNames.removeAt(nIndex);
    m_arrNames.append(QString());
}

// A name longer than any path that the system takes (a damaged or planted settings file) names no file, and
// would only cost time wherever the list is used; its place stays empty.
void CRecentFileList::ReadList(const CSettingsStore& store)
{
    for (int nIndex = 0; nIndex < m_arrNames.size(); ++nIndex) {
        const QString strName = store.GetProfileString(m_strSectionName, EntryName(nIndex));
        m_arrNames[nIndex]
            = strName.size() < PATH_MAX && QFile::encodeName(strName).size() < PATH_MAX ? strName : QString();
    }
}

void CRecentFileList::WriteList(CSettingsStore& store) const
{
    store.DeleteSection(m_strSectionName);
    for (int nIndex = 0; nIndex < m_arrNames.size(); ++nIndex) {
        if (!m_arrNames[nIndex].isEmpty())
            store.WriteProfileString(m_strSectionName, EntryName(nIndex), m_arrNames[nIndex]);
    }
}
