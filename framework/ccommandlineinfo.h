#pragma once

#include <QString>
#include <QStringList>

// What the command line asks start-up to do: the shell command, the file it names and the switches that only
// set a flag. Filled by Parse from the arguments after the program's name; needs nothing but QtCore, so that
// the parser can be built and fuzzed on its own.
class CCommandLineInfo
{
public:
    enum EShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        FileDDENoShow,
        AppRegister,
        AppUnregister,
        RestartByRestartManager
    };

    virtual ~CCommandLineInfo() = default;

    // Examines the arguments from left to right. Only "-" starts a switch: on this system "/" starts a path.
    void Parse(const QStringList& arguments);

    // One argument: a switch (its "-" already dropped) or a plain argument; bLast for the last of them.
    virtual void ParseParam(const QString& strParam, bool bFlag, bool bLast);

    EShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    // Filled by the plain arguments after the file name while the command is print-to; nothing prints.
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    // The identifier that the restart service gave the run being restarted.
    QString m_strRestartIdentifier;
    // Started by another program to serve it: the unregister switch then shows no message.
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    bool m_bRegisterPerUser = false;

protected:
    void ParseParamFlag(const QString& strParam);
    void ParseParamNotFlag(const QString& strParam);
    void ParseLast(bool bLast);
};
