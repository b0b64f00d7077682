#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The settings that the administrator of the machine makes for all its users: one INI file in the settings
// store's own format, read once at start. Each layer takes the keys it understands and says what is wrong
// with a value; a key that no layer takes is itself wrong. Nothing of a user's own settings is read here, so
// a user cannot override any of it. A file that is absent gives every default; a file that cannot be read
// whole, or is no settings file, is wrong as a whole.
class CSystemSettings
{
public:
    // Reads the file at once.
    explicit CSystemSettings(const QString& strFileName);

    QString FileName() const { return m_strFileName; }
    bool Exists() const { return m_bExists; }

    // The value as written, spaces around it removed; none when the key is absent. The key counts as known.
    std::optional<QString> Value(const QString& strSection, const QString& strKey);
    // The same, as true or false; bDefault when absent, and a problem when it is neither.
    bool Boolean(const QString& strSection, const QString& strKey, bool bDefault);
    // A list separated by commas, its items trimmed and the empty ones left out; none when absent.
    std::optional<QStringList> List(const QString& strSection, const QString& strKey);
    // An integer from nMin to nMax; nDefault when absent, and a problem when it is none or out of range.
    int Integer(const QString& strSection, const QString& strKey, int nDefault, int nMin, int nMax);

    // Records what is wrong with the key's value (a sentence to show the administrator). The first problem
    // found is the one that is reported.
    void Reject(const QString& strSection, const QString& strKey, const QString& strProblem);

    // Once every layer has taken its keys: the message that names the file, the key and what is wrong, or
    // empty when the settings can be used. A key that no layer took is unknown.
    QString Problem();

private:
    void Read();
    void RejectFile(const QString& strProblem);

    QString m_strFileName;
    bool m_bExists = false;
    // "Section/Key" as the settings store names them; a value that is not text is held as none.
    QMap<QString, std::optional<QString>> m_values;
    QSet<QString> m_taken;
    QString m_strProblem;
};
