#pragma once

#include <QString>

#include <algorithm>
#include <span>

// One text of a string table and its number.
struct StringEntry
{
    quint32 nID;
    const char16_t* pszText;
};

// Tables are kept sorted by number, so that a text is found by a binary search.
constexpr bool IsSortedByID(std::span<const StringEntry> table)
{
    return std::is_sorted(
        table.begin(), table.end(), [](const StringEntry& a, const StringEntry& b) { return a.nID < b.nID; });
}

// The text with this number in the table, or a null string when it has none.
QString FindString(std::span<const StringEntry> table, quint32 nID);
