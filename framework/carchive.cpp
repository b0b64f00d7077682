/*
 * Ends a transfer without closing the file, which the caller does.
 */
#include "framework/carchive.h"

#include "framework/cfile.h"

void CArchive::Close()
{
    if (IsStoring())
        m_pFile->Write("", 0);
}
