#pragma once

#include <QStringList>

// What the command line asks start-up to do.
class CCommandLineInfo
{
public:
    enum EShellCommand { FileNew };

    virtual ~CCommandLineInfo() = default;

    // Takes the arguments after the program's name.
    virtual void Parse(const QStringList& arguments);

    EShellCommand m_nShellCommand = FileNew;
};
