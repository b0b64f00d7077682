#include "res/stringtable.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct StringEntry
{
    quint32 nID;
    const char16_t* pszText;
};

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
    {61857, u"访问 %1 时发生了未知错误。"},
    {61858, u"没有找到 %1。"},
    {61859, u"%1 包含错误的路径。"},
    {61860, u"无法打开 %1，因为已打开过多文件。"},
    {61861, u"拒绝访问 %1。"},
    {61862, u"与 %1 关联的文件句柄不正确。"},
    {61863, u"无法删除 %1，因为它是当前目录。"},
    {61864, u"目录已满，无法创建 %1。"},
    {61865, u"对 %1 进行查找失败。"},
    {61866, u"访问 %1 时遇到了硬件 I/O 错误。"},
    {61867, u"访问 %1 时遇到了共享冲突。"},
    {61868, u"访问 %1 时遇到了锁定冲突。"},
    {61869, u"访问 %1 时磁盘已满。"},
    {61870, u"访问 %1 时尝试越过其结尾。"},
};

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
    [](const StringEntry& a, const StringEntry& b) { return a.nID < b.nID; }));

} // namespace

QString AfxLoadString(quint32 nID)
{
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), nID,
        [](const StringEntry& entry, quint32 id) { return entry.nID < id; });
    if (it == std::end(kStrings) || it->nID != nID)
        return {};
    return QString::fromUtf16(it->pszText);
}
