#include "frame/ctarveldoc.h"

bool CTarvelDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

void CTarvelDoc::Serialize(CArchive& ar)
{
    // Nothing is written and nothing is read: a saved document is an empty file.
    Q_UNUSED(ar);
}
