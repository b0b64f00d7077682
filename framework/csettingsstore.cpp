#include "framework/csettingsstore.h"

#include "framework/cfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>

namespace {

QString Key(const QString& strSection, const QString& strEntry)
{
    return strSection + QLatin1Char('/') + strEntry;
}

} // namespace

CSettingsStore::CSettingsStore(const QString& strRegistryKey, const QString& strProfileName)
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, strRegistryKey, strProfileName)
{
    // Only the application's own file counts: no organisation-wide or system-wide values mixed in.
    m_settings.setFallbacksEnabled(false);
    CreateIfMissing();
    // Sections are parsed lazily; parsing them all now is what reveals lines that are no settings.
    m_settings.allKeys();
    m_bWritable = m_settings.status() == QSettings::NoError && CanRewriteFile();
}

void CSettingsStore::CreateIfMissing() const
{
    const QFileInfo info(m_settings.fileName());
    if (info.exists() || info.isSymLink())
        return;
    QDir().mkpath(info.absolutePath());
    QFile file(info.filePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.close();
}

bool CSettingsStore::CanRewriteFile() const
{
    QFile file(m_settings.fileName());
    if (!file.exists())
        return true;
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError || content.contains('\0'))
        return false;
    // The file is rewritten as UTF-8: bytes that are not would come back as replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = decoder(content);
    return !decoder.hasError();
}

QString CSettingsStore::GetProfileString(const QString& strSection, const QString& strEntry) const
{
    const QVariant value = m_settings.value(Key(strSection, strEntry));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

int CSettingsStore::GetProfileInt(const QString& strSection, const QString& strEntry, int nDefault) const
{
    const QVariant value = m_settings.value(Key(strSection, strEntry));
    bool bOk = false;
    // QVariant's own conversion of a string to int truncates numbers that do not fit instead of failing.
    const int nValue = value.typeId() == QMetaType::Int ? value.toInt(&bOk)
        : value.typeId() == QMetaType::QString          ? value.toString().toInt(&bOk)
                                                        : 0;
    return bOk ? nValue : nDefault;
}

void CSettingsStore::WriteProfileString(
    const QString& strSection, const QString& strEntry, const QString& strValue)
{
    if (m_bWritable)
        m_settings.setValue(Key(strSection, strEntry), strValue);
}

void CSettingsStore::WriteProfileInt(const QString& strSection, const QString& strEntry, int nValue)
{
    if (m_bWritable)
        m_settings.setValue(Key(strSection, strEntry), nValue);
}

void CSettingsStore::DeleteSection(const QString& strSection)
{
    if (m_bWritable)
        m_settings.remove(strSection);
}

bool CSettingsStore::Flush()
{
    // Another program may have spoilt the file since it was read.
    if (!m_bWritable || !CanRewriteFile())
        return false;
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

QString CSettingsStore::FileName(const QString& strRegistryKey, const QString& strProfileName)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, strRegistryKey, strProfileName)
        .fileName();
}

bool CSettingsStore::RemoveAll(const QString& strRegistryKey, const QString& strProfileName, int* pnOsError)
{
    const QString strFile = FileName(strRegistryKey, strProfileName);
    // Settings that were never written are as removed as they can be.
    const bool bRemoved = CFile::Remove(strFile) || errno == ENOENT;
    if (!bRemoved && pnOsError)
        *pnOsError = errno;
    QDir().rmdir(QFileInfo(strFile).absolutePath());
    return bRemoved;
}
