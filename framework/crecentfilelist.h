#pragma once

#include <QString>
#include <QStringList>

class CSettingsStore;

// The documents most recently opened or saved, as full paths, most recent first, with the settings section
// they are kept in (one value per entry, named by the entry's position from 1). Between reading and writing,
// the list changes only in memory.
class CRecentFileList
{
public:
    // strEntryFormat names entry n (from 1) through QString::arg, as in "File%1".
    CRecentFileList(const QString& strSection, const QString& strEntryFormat, int nSize);

    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    // Entry nIndex, counted from 0; empty when there is none.
    QString operator[](int nIndex) const { return m_arrNames.value(nIndex); }

    // Puts the path, made full, at the top. An equal entry moves up from its place instead of appearing
    // twice; otherwise the last entry drops out. Paths are equal when their names are: on this platform two
    // names that differ only in case are two files. Returns the full path, or an empty string for an empty
    // path, which changes nothing.
    QString Add(const QString& strPathName);
    // Takes entry nIndex out; the entries below it move up and the last becomes empty.
    void Remove(int nIndex);

    // Entries longer than a path can be (PATH_MAX) are left out.
    void ReadList(const CSettingsStore& store);
    // Replaces the whole section: one value for each entry that is not empty, under its own position.
    void WriteList(CSettingsStore& store) const;

private:
    QString EntryName(int nIndex) const { return m_strEntryFormat.arg(nIndex + 1); }

    QString m_strSectionName;
    QString m_strEntryFormat;
    QStringList m_arrNames;
};
