#include "res/stringtable.h"

#include "res/ownstrings.h"
#include "res/stringentry.h"

#include <algorithm>
#include <iterator>

namespace {

// Sorted by number. A command prompt holds the status-bar text, then after a line break the tool tip; the
// window has neither a status bar nor a tool bar, so no prompt is ever shown.
constexpr StringEntry kStrings[] = {
    {104, u"Windows 通信端口初始化失败。"},
    // The document string: window title, document name, File New name, filter name, filter extension,
    // file type identifier, file type name.
    {128, u"Tarvel\n\nTarvel\n\n\nTarvel.Document\nTarvel Document"},
    {32771, u"导航"},
    {32772, u"前进"},
    {32773, u"后退"},
    {32774, u"主页"},
    {32775, u"停止"},
    {32776, u"刷新"},
    {57344, u"禾澜"},
    {57345, u"就绪"},
    {57600, u"建立新文档\n新建"},
    {57601, u"打开一个现有文档\n打开"},
    {57602, u"关闭活动文档\n关闭"},
    {57603, u"保存活动文档\n保存"},
    {57604, u"将活动文档以一个新文件名保存\n另存为"},
    {57616, u"打开该文档"},
    {57617, u"打开该文档"},
    {57618, u"打开该文档"},
    {57619, u"打开该文档"},
    {57620, u"打开该文档"},
    {57621, u"打开该文档"},
    {57622, u"打开该文档"},
    {57623, u"打开该文档"},
    {57624, u"打开该文档"},
    {57625, u"打开该文档"},
    {57626, u"打开该文档"},
    {57627, u"打开该文档"},
    {57628, u"打开该文档"},
    {57629, u"打开该文档"},
    {57630, u"打开该文档"},
    {57631, u"打开该文档"},
    {57632, u"删除被选对象\n删除"},
    {57633, u"全部删除\n全部删除"},
    {57634, u"复制被选对象并将其置于剪贴板上\n复制"},
    {57635, u"剪切被选对象并将其置于剪贴板上\n剪切"},
    {57636, u"查找指定的正文\n查找"},
    {57637, u"插入剪贴板内容\n粘贴"},
    {57640, u"重复上一步操作\n重复"},
    {57641, u"用不同的正文替换指定的正文\n替换"},
    {57642, u"选择整个文档\n选择全部"},
    {57643, u"撤消最后一步操作\n撤消"},
    {57644, u"重新执行先前已撤消的操作\n重新执行"},
    {57653, u"将活动的窗口分隔成窗格\n分隔"},
    {57664, u"显示程序信息，版本号和版权\n关于"},
    {57665, u"退出应用程序；提示保存文档\n退出"},
    {57680, u"切换到下一个窗格\n下一窗格"},
    {57681, u"切换回前一个窗格\n前一窗格"},
    // Status-bar indicators.
    {59136, u"扩展名"},
    {59137, u"大写"},
    {59138, u"数字"},
    {59139, u"滚动"},
    {59140, u"改写"},
    {59141, u"记录"},
    {59392, u"显示或隐藏工具栏\n显隐工具栏"},
    {59393, u"显示或隐藏状态栏\n显隐状态栏"},
    // Prompts of the window's system menu commands.
    {61184, u"改变窗口大小"},
    {61185, u"改变窗口位置"},
    {61186, u"将窗口缩小成图标"},
    {61187, u"把窗口放大到最大尺寸"},
    {61188, u"切换到下一个文档窗口"},
    {61189, u"切换到先前的文档窗口"},
    {61190, u"关闭活动的窗口并提示保存所有文档"},
    {61202, u"把窗口恢复到正常大小"},
    {61203, u"激活任务表"},

    // The framework's own texts from here on.
    // File dialogs and document names.
    {61440, u"打开"},
    {61441, u"另存为"},
    {61442, u"所有文件(*.*)"},
    {61443, u"无标题"},
    {61446, u"未命名的文件"},
    {61457, u"隐藏(&H)"},
    // Texts of failures that interrupt a command or a message.
    {61472, u"没有关于此错误的更多信息。"},
    {61473, u"不支持尝试执行的操作。"},
    {61474, u"所需资源不可用。"},
    {61475, u"内存不足。"},
    {61476, u"操作已被用户取消。"},
    {61477, u"遇到不适当的参数。"},
    // Prompts of the document and application machinery.
    {61696, u"文件名不正确。"},
    {61697, u"打开文档失败。"},
    {61698, u"保存文档失败。"},
    {61699, u"是否将更改保存到 %1？"},
    {61700, u"创建空文档失败。"},
    {61701, u"文件太大，无法打开。"},
    {61702, u"无法开始打印作业。"},
    {61703, u"无法启动帮助。"},
    {61704, u"出现内部应用程序错误。"},
    {61705, u"命令失败。"},
    {61706, u"内存不足，无法完成该操作。"},
    {61707, u"系统注册表项已移除，INI 文件(若有)已删除。"},
    {61708, u"没有移除所有系统注册表项(或 INI 文件)。"},
    {61709, u"此程序需要的文件 %1 无法载入。"},
    {61710, u"文件 %1 的版本与此程序不符。"},
    // Prompts of dialog data validation.
    {61712, u"请输入一个整数。"},
    {61713, u"请输入一个数字。"},
    {61714, u"请输入一个介于 %1 和 %2 之间的整数。"},
    {61715, u"请输入一个介于 %1 和 %2 之间的数字。"},
    {61716, u"请输入不超过 %1 个字符。"},
    {61717, u"请选择一个按钮。"},
    {61718, u"请输入一个介于 0 和 255 之间的整数。"},
    {61719, u"请输入一个正整数。"},
    {61720, u"请输入一个日期和/或时间。"},
    {61721, u"请输入一个货币金额。"},
    {61722, u"请输入一个 GUID。"},
    {61723, u"请输入一个时间。"},
    {61724, u"请输入一个日期。"},
    // Failed reading or writing of a document file.
    {61728, u"意外的文件格式。"},
    {61729, u"%1\n无法找到此文件。\n请确认提供了正确的路径和文件名。"},
    {61730, u"目标磁盘驱动器已满。"},
    {61731, u"无法读取 %1，已有其他用户打开了它。"},
    {61732, u"无法写入 %1，它是只读文件，或者已有其他用户打开了它。"},
    {61733, u"读取 %1 时发生了意外错误。"},
    {61734, u"写入 %1 时发生了意外错误。"},
    {61744, u"此页上的脚本发生了错误。\n是否继续运行此页上的脚本？"},
    {61745, u"调用的对象报告了一个错误。"},
    // Automation properties.
    {61836, u"该属性是只写的，不能读取。"},
    {61837, u"该属性是只读的，不能设置。"},
    // Sending mail.
    {61840, u"无法载入邮件系统支持。"},
    {61841, u"邮件系统的文件不正确。"},
    {61842, u"发送邮件失败。"},
    // File errors by their cause; %1 is the file.
    {61856, u"未发生错误。"},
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
    // Archive errors by their cause; %1 is the file.
    {61872, u"读写 %1 时未发生错误。"},
    {61873, u"读写 %1 时发生了未知错误。"},
    {61874, u"试图写入以只读方式打开的 %1。"},
    {61875, u"读取 %1 时越过了其结尾。"},
    {61876, u"试图读取以只写方式打开的 %1。"},
    {61877, u"%1 的格式不正确。"},
    {61878, u"%1 包含意外的对象。"},
    {61879, u"%1 的格式版本不受支持。"},
    {61888, u"像素"},
    // Accessible names of check box states.
    {62177, u"未选中"},
    {62178, u"已选中"},
    {62179, u"混合"},
    // Recovery of auto-saved documents.
    {62180, u"文档恢复"},
    {62181, u"以下文档在程序意外结束时已自动保存，可以恢复。"},
    {62182, u"恢复自动保存的文档"},
    {62183, u"打开原始文档"},
    {62184, u"放弃自动保存的文档"},
    {62185, u"%1 (已恢复)"},
    {62186, u"%1 (原始)"},
};

static_assert(IsSortedByID(kStrings));
static_assert(std::adjacent_find(std::begin(kStrings), std::end(kStrings),
                  [](const StringEntry& a, const StringEntry& b) { return a.nID == b.nID; })
    == std::end(kStrings));

} // namespace

QString FindString(std::span<const StringEntry> table, quint32 nID)
{
    const auto it = std::lower_bound(
        table.begin(), table.end(), nID, [](const StringEntry& entry, quint32 id) { return entry.nID < id; });
    if (it == table.end() || it->nID != nID)
        return {};
    return QString::fromUtf16(it->pszText);
}

QList<quint32> AfxEnumStringIds()
{
    QList<quint32> ids;
    ids.reserve(std::size(kStrings));
    for (const StringEntry& entry : kStrings)
        ids.append(entry.nID);
    return ids;
}

QString AfxLoadString(quint32 nID)
{
    const QString strText = FindString(kStrings, nID);
    return strText.isNull() ? FindString(OwnStringTable(), nID) : strText;
}
