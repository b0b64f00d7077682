#pragma once

#include "framework/cdocument.h"

// The program's document: no data, only a title and a path name.
class CTarvelDoc : public CDocument
{
public:
    CTarvelDoc() = default;

    bool OnNewDocument() override;
    void Serialize(CArchive& ar) override;
};
