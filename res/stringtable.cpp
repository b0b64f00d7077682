#include "res/stringtable.h"

#include "res/ownstrings.h"
#include "res/stringentry.h"

#include <algorithm>

namespace {

// Sorted by number.
constexpr StringEntry kStrings[] = {
    {104, u"Windows 通信端口初始化失败。"},
    {128, u"Tarvel\n\nTarvel\n\n\nTarvel.Document\nTarvel Document"},
    {32771, u"导航"},
    {32772, u"前进"},
    {32773, u"后退"},
    {32774, u"主页"},
    {32775, u"停止"},
    {32776, u"刷新"},
    {57344, u"禾澜"},
    {57345, u"就绪"},
    {61440, u"打开"},
    {61441, u"另存为"},
    {61442, u"所有文件(*.*)"},
    {61443, u"无标题"},
    {61446, u"未命名的文件"},
    {61473, u"不支持尝试执行的操作。"},
    {61474, u"所需资源不可用。"},
    {61475, u"内存不足。"},
    {61477, u"遇到不适当的参数。"},
    {61696, u"文件名不正确。"},
    {61697, u"打开文档失败。"},
    {61698, u"保存文档失败。"},
    {61700, u"创建空文档失败。"},
    {61704, u"出现内部应用程序错误。"},
    {61705, u"命令失败。"},
    {61707, u"系统注册表项已移除，INI 文件(若有)已删除。"},
};

static_assert(IsSortedByID(kStrings));

} // namespace

QString FindString(std::span<const StringEntry> table, quint32 nID)
{
    const auto it = std::lower_bound(
        table.begin(), table.end(), nID, [](const StringEntry& entry, quint32 id) { return entry.nID < id; });
    if (it == table.end() || it->nID != nID)
        return {};
    return QString::fromUtf16(it->pszText);
}

QString AfxLoadString(quint32 nID)
{
    const QString strText = FindString(kStrings, nID);
    return strText.isNull() ? FindString(OwnStringTable(), nID) : strText;
}
