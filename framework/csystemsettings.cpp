/*
 * Loads an INI file once into a map of trimmed texts, then answers typed lookups from that map.
 * The constructor runs the file checks and fills the map only when all of them pass, so after a
 * file problem every lookup finds nothing and gives its default. Boolean, List and Integer all go
 * through Value, which also notes the key as taken. Problem compares the map with the taken keys,
 * so it has to come after the last lookup. File and key problems share one text, and the first one
 * recorded stays.
 */
#include "framework/csystemsettings.h"

#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more than any settings file holds; a larger file is not one.
constexpr qint64 kMaxFileSize = 1024 * 1024;

QString Key(const QString& strSection, const QString& strKey)
{
    // Must match the form that allKeys() gives, as lookups and the taken set compare these strings
    // exactly.
    return strSection + QLatin1Char('/') + strKey;
}

// A key outside any section is in the settings store's general section.
QString SectionOf(const QString& strStoreKey)
{
    return strStoreKey.contains(QLatin1Char('/')) ? strStoreKey.section(QLatin1Char('/'), 0, 0)
                                                  : QStringLiteral("General");
}

QString NameOf(const QString& strStoreKey)
{
    return strStoreKey.section(QLatin1Char('/'), -1);
}

} // namespace

CSystemSettings::CSystemSettings(const QString& strFileName)
    : m_strFileName(strFileName)
{
    Read();
}

void CSystemSettings::RejectFile(const QString& strProblem)
{
    if (m_strProblem.isEmpty())
        m_strProblem = AfxLoadString(IDS_SYSSET_FILE_PROBLEM).arg(m_strFileName, strProblem);
}

void CSystemSettings::Read()
{
    const QByteArray path = QFile::encodeName(m_strFileName);
    struct stat info = {};
    // lstat does not follow a link, so a link to a missing file counts as existing and is reported
    // by the open below, not passed over as an absent file.
    if (::lstat(path.constData(), &info) != 0 && errno == ENOENT)
        return;
    m_bExists = true;
    // Without blocking: a pipe put in the file's place must not hold the start up.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Kept at once, since the calls that build the message may change errno.
        const int nError = errno;
        RejectFile(nError == EACCES || nError == EPERM
                ? AfxLoadString(IDS_SYSSET_NO_PERMISSION)
                : AfxLoadString(IDS_SYSSET_UNREADABLE).arg(QString::fromLocal8Bit(std::strerror(nError))));
        return;
    }
    // Once open, the file owns the descriptor and closes it on every return below.
    QFile file;
    if (::fstat(fd, &info) != 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int nError = errno;
        ::close(fd);
        RejectFile(AfxLoadString(IDS_SYSSET_UNREADABLE).arg(QString::fromLocal8Bit(std::strerror(nError))));
        return;
    }
    // A folder opens for reading without an error, so only its mode tells it apart.
    if (S_ISDIR(info.st_mode)) {
        RejectFile(AfxLoadString(IDS_SYSSET_FOLDER));
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        RejectFile(AfxLoadString(IDS_SYSSET_UNREADABLE).arg(QString::fromLocal8Bit(std::strerror(EINVAL))));
        return;
    }
    // Checked before readAll() so that a huge file is never taken into memory; exactly 1048576
    // bytes still pass.
    if (info.st_size > kMaxFileSize) {
        RejectFile(AfxLoadString(IDS_SYSSET_TOO_LARGE));
        return;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        RejectFile(AfxLoadString(IDS_SYSSET_UNREADABLE).arg(file.errorString()));
        return;
    }
    // The settings store reads UTF-8 and would turn other bytes into replacement characters: a name in
    // another encoding would silently become another name.
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder; hasError() says nothing before it. The
    // text itself is not needed.
    [[maybe_unused]] const QString text = decoder(content);
    if (decoder.hasError() || content.contains('\0')) {
        RejectFile(AfxLoadString(IDS_SYSSET_NOT_UTF8));
        return;
    }

    QSettings settings(m_strFileName, QSettings::IniFormat);
    const QStringList keys = settings.allKeys();
    if (settings.status() != QSettings::NoError) {
        RejectFile(AfxLoadString(IDS_SYSSET_NOT_SETTINGS));
        return;
    }
    for (const QString& strKey : keys) {
        const QVariant value = settings.value(strKey);
        // The store splits a value at its commas; the lists here are read from the text as written.
        if (value.typeId() == QMetaType::QString)
            m_values.insert(strKey, value.toString().trimmed());
        else if (value.typeId() == QMetaType::QStringList)
            m_values.insert(strKey, value.toStringList().join(QLatin1Char(',')).trimmed());
        else
            m_values.insert(strKey, std::nullopt);
    }
}

std::optional<QString> CSystemSettings::Value(const QString& strSection, const QString& strKey)
{
    const QString strStoreKey = Key(strSection, strKey);
    // Noted before the lookup and whatever its outcome, so a key whose value is rejected is not
    // reported as unknown too.
    m_taken.insert(strStoreKey);
    const auto it = m_values.constFind(strStoreKey);
    if (it == m_values.cend())
        return std::nullopt;
    if (!it->has_value()) {
        Reject(strSection, strKey, AfxLoadString(IDS_SYSSET_NOT_TEXT));
        return std::nullopt;
    }
    return *it;
}

bool CSystemSettings::Boolean(const QString& strSection, const QString& strKey, bool bDefault)
{
    const std::optional<QString> value = Value(strSection, strKey);
    if (!value)
        return bDefault;
    if (value->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (value->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    Reject(strSection, strKey, AfxLoadString(IDS_SYSSET_NOT_BOOLEAN).arg(*value));
    return bDefault;
}

// A key that is present but empty gives an empty list, which a caller can tell from none. "a, ,b"
// gives "a" and "b".
std::optional<QStringList> CSystemSettings::List(const QString& strSection, const QString& strKey)
{
    const std::optional<QString> value = Value(strSection, strKey);
    if (!value)
        return std::nullopt;
    QStringList items;
    for (const QString& strItem : value->split(QLatin1Char(','))) {
        if (!strItem.trimmed().isEmpty())
            items << strItem.trimmed();
    }
    return items;
}

int CSystemSettings::Integer(
    const QString& strSection, const QString& strKey, int nDefault, int nMin, int nMax)
{
    const std::optional<QString> value = Value(strSection, strKey);
    if (!value)
        return nDefault;
    // Digits only: no sign, no spaces, no hexadecimal, so that what is read is what is meant.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    // Nine digits at most keep the number within an int. Other text becomes -1, which is refused
    // as long as nMin is not negative: with 1 to 10, "+5" becomes -1 and is rejected, while "007"
    // is read as 7.
    const int nValue = digits.match(*value).hasMatch() ? value->toInt() : -1;
    if (nValue < nMin || nValue > nMax) {
        Reject(strSection, strKey,
            AfxLoadString(IDS_SYSSET_NOT_IN_RANGE).arg(*value, QString::number(nMin), QString::number(nMax)));
        return nDefault;
    }
    return nValue;
}

void CSystemSettings::Reject(const QString& strSection, const QString& strKey, const QString& strProblem)
{
    if (m_strProblem.isEmpty())
        m_strProblem
            = AfxLoadString(IDS_SYSSET_KEY_PROBLEM).arg(m_strFileName, strSection, strKey, strProblem);
}

QString CSystemSettings::Problem()
{
    // The map is sorted by key, so of several unknown keys the first in that order is named, and
    // only if no earlier problem was recorded.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (!m_taken.contains(it.key()))
            Reject(SectionOf(it.key()), NameOf(it.key()), AfxLoadString(IDS_SYSSET_UNKNOWN_KEY));
    }
    return m_strProblem;
}
