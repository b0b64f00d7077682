#pragma once

#include <QString>

// The name under which a file that a page sends is offered for saving. A server or a page suggests it; it
// cannot choose the folder: only the last part of a path survives, whichever separator the path uses. Leading
// dots, which would hide the file, go; control, direction and other format characters become "_"; the name is
// kept to what one folder entry can hold. Any script, Chinese included, stays as it is.
class CDownloadFileName
{
public:
    // Empty when nothing usable is left.
    static QString FromSuggestion(const QString& strSuggested);

    // The longest name, in bytes of its UTF-8 form, that a folder entry holds here.
    static constexpr int MaxNameBytes = 255;
};
