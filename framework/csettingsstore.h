#pragma once

#include <QSettings>
#include <QString>

// The application's per-user settings for one run: the file is read when the store opens, and what changed
// goes back to it in one piece on Flush, as one whole file. A file that cannot be taken apart and put back
// without losing some of it (unreadable, not UTF-8 text, lines that are no settings) is never rewritten: what
// could be read is used, the rest reads as defaults, and writes are dropped.
class CSettingsStore
{
public:
    // The settings of application strProfileName under strRegistryKey; a first start creates the file.
    CSettingsStore(const QString& strRegistryKey, const QString& strProfileName);
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    // A value that is missing or not a string reads as empty.
    QString GetProfileString(const QString& strSection, const QString& strEntry) const;
    // A value that is missing or not a 32-bit integer reads as nDefault.
    int GetProfileInt(const QString& strSection, const QString& strEntry, int nDefault) const;

    void WriteProfileString(const QString& strSection, const QString& strEntry, const QString& strValue);
    void WriteProfileInt(const QString& strSection, const QString& strEntry, int nValue);
    // Removes the section with all its values.
    void DeleteSection(const QString& strSection);

    // Writes the changes; false when they could not be written, which is left at that.
    bool Flush();

    QString GetFileName() const { return m_settings.fileName(); }

    // Where the settings of application strProfileName under strRegistryKey are kept.
    static QString FileName(const QString& strRegistryKey, const QString& strProfileName);
    // Removes the application's settings, then the key's folder if nothing else is left in it. False when the
    // settings are still there, with the system's error number in *pnOsError.
    static bool RemoveAll(
        const QString& strRegistryKey, const QString& strProfileName, int* pnOsError = nullptr);

private:
    bool CanRewriteFile() const;
    void CreateIfMissing() const;

    QSettings m_settings;
    bool m_bWritable = false;
};
