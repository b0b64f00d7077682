#include "framework/crecentfilelist.h"

#include "framework/csettingsstore.h"

#include <QFileInfo>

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

void CRecentFileList::ReadList(const CSettingsStore& store)
{
    for (int nIndex = 0; nIndex < m_arrNames.size(); ++nIndex)
        m_arrNames[nIndex] = store.GetProfileString(m_strSectionName, EntryName(nIndex));
}

void CRecentFileList::WriteList(CSettingsStore& store) const
{
    store.DeleteSection(m_strSectionName);
    for (int nIndex = 0; nIndex < m_arrNames.size(); ++nIndex) {
        if (!m_arrNames[nIndex].isEmpty())
            store.WriteProfileString(m_strSectionName, EntryName(nIndex), m_arrNames[nIndex]);
    }
}
