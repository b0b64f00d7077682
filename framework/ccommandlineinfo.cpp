#include "framework/ccommandlineinfo.h"

void CCommandLineInfo::Parse(const QStringList& arguments)
{
    // Switches and file names are not understood yet: every start is a New.
    Q_UNUSED(arguments);
    m_nShellCommand = FileNew;
}
