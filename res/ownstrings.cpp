/*
 * Holds the program's own Chinese texts in one constant table and gives it out whole; looking up a
 * number and filling in the placeholders are left to the callers. The places %1 to %4 are part of
 * each text's contract: a translation may move or repeat them, as IDS_EXTERNAL_QUESTION does with
 * %1, but must keep their meaning. Some texts go inside others: the cause of a failed download is
 * %2 of IDS_DOWNLOAD_FAILED, and a complaint about a value is %4 of IDS_SYSSET_KEY_PROBLEM.
 */
#include "res/ownstrings.h"

namespace {

// Sorted by number.
constexpr StringEntry kOwnStrings[] = {
    {IDS_DOWNLOAD_CAPTION, u"文件下载"},
    {IDS_DOWNLOAD_FILE, u"正在下载：%1"},
    {IDS_DOWNLOAD_RECEIVED, u"已下载 %1"},
    {IDS_DOWNLOAD_RECEIVED_OF, u"已下载 %1，共 %2"},
    {IDS_DOWNLOAD_CANCEL, u"取消"},
    {IDS_SIZE_BYTES, u"%1 字节"},
    {IDS_SIZE_KB, u"%1 KB"},
    {IDS_SIZE_MB, u"%1 MB"},
    {IDS_SIZE_GB, u"%1 GB"},
    {IDS_DOWNLOAD_FAILED, u"无法下载“%1”。\n%2"},
    {IDS_DOWNLOAD_ERR_UNKNOWN, u"下载因不明原因中断。"},
    {IDS_DOWNLOAD_ERR_FILE, u"写入文件时出错。"},
    {IDS_DOWNLOAD_ERR_ACCESS, u"没有在目标文件夹中写入的权限。"},
    {IDS_DOWNLOAD_ERR_NO_SPACE, u"磁盘空间不足。"},
    {IDS_DOWNLOAD_ERR_NAME_TOO_LONG, u"文件名或路径太长。"},
    {IDS_DOWNLOAD_ERR_TOO_LARGE, u"文件太大，目标磁盘无法保存。"},
    {IDS_DOWNLOAD_ERR_BLOCKED, u"文件被安全策略阻止。"},
    {IDS_DOWNLOAD_ERR_INCOMPLETE, u"收到的数据不完整。"},
    {IDS_DOWNLOAD_ERR_NETWORK, u"网络错误。"},
    {IDS_DOWNLOAD_ERR_TIMEOUT, u"网络连接超时。"},
    {IDS_DOWNLOAD_ERR_DISCONNECTED, u"网络连接已断开。"},
    {IDS_DOWNLOAD_ERR_UNREACHABLE, u"无法连接到服务器。"},
    {IDS_DOWNLOAD_ERR_SERVER, u"服务器出错。"},
    {IDS_DOWNLOAD_ERR_NOT_FOUND, u"服务器上没有所请求的文件。"},
    {IDS_DOWNLOAD_ERR_REFUSED, u"服务器拒绝了请求。"},
    {IDS_DOWNLOAD_ERR_CERTIFICATE, u"服务器的证书有问题。"},
    {IDS_DOWNLOAD_ERR_NO_FOLDER, u"目标文件夹不存在。"},
    {IDS_DOWNLOAD_ERR_EXISTS, u"已有同名文件，未予替换。"},
    {IDS_ALREADY_RUNNING, u"程序已在运行，请使用已打开的窗口。"},
    {IDS_EXTERNAL_CAPTION, u"用“%1”打开"},
    {IDS_EXTERNAL_QUESTION, u"此网页要用另一个程序“%1”打开以下地址：\n%2\n\n要打开“%1”吗？"},
    {IDS_POPUP_CAPTION, u"%1 — Tarvel 网页窗口"},
    {IDS_POPUP_CAPTION_UNTITLED, u"Tarvel 网页窗口"},
    {IDS_PAGE_DIED_RELOADING, u"网页意外终止，正在重新载入……"},
    {IDS_PAGE_DIED, u"网页再次意外终止。按 Ctrl+N 重新载入。"},
    {IDS_SYSSET_FILE_PROBLEM, u"系统设置文件 %1 有误：\n%2\n\n程序无法启动。请告知系统管理员。"},
    {IDS_SYSSET_KEY_PROBLEM,
        u"系统设置文件 %1 有误：\n[%2] 中的设置项 %3：%4\n\n程序无法启动。请告知系统管理员。"},
    {IDS_SYSSET_NO_PERMISSION, u"没有读取此文件的权限。"},
    {IDS_SYSSET_FOLDER, u"这是一个文件夹，不是文件。"},
    {IDS_SYSSET_UNREADABLE, u"无法读取此文件（%1）。"},
    {IDS_SYSSET_NOT_UTF8, u"文件不是 UTF-8 编码的文本。"},
    {IDS_SYSSET_NOT_SETTINGS, u"文件中有不是设置的行。"},
    {IDS_SYSSET_TOO_LARGE, u"文件太大，不像设置文件。"},
    {IDS_SYSSET_UNKNOWN_KEY, u"没有这个设置项。"},
    {IDS_SYSSET_NOT_TEXT, u"值不是文字。"},
    {IDS_SYSSET_NOT_IPV4, u"“%1”不是点分十进制的 IPv4 地址（如 10.1.2.3）。"},
    {IDS_SYSSET_NOT_BOOLEAN, u"“%1”不是 true 或 false。"},
    {IDS_SYSSET_NOT_ORIGIN, u"“%1”不是网站的来源（http 或 https、主机和端口，如 http://10.1.2.3:8080）。"},
    {IDS_SYSSET_NOT_SCHEME, u"“%1”不是网址的协议名（如 mailto）。"},
    {IDS_SYSSET_NOT_PROXY_MODE, u"“%1”不是 desktop、environment、fixed 或 none。"},
    {IDS_SYSSET_NOT_HOST_PORT, u"“%1”不是“主机:端口”（如 proxy.example.com:3128）。"},
    {IDS_SYSSET_PROXY_SERVER_MISSING, u"代理方式为 fixed 时必须填写。"},
    {IDS_SYSSET_PROXY_SERVER_UNUSED, u"只有代理方式为 fixed 时才能填写。"},
    {IDS_SYSSET_NOT_CATEGORY, u"“%1”不是本程序的日志类别（tarvel.*、tarvel.engine 等）。"},
    {IDS_SYSSET_NOT_IN_RANGE, u"“%1”不是 %2 到 %3 之间的整数。"},
    {IDS_FILE_TYPE_EXTENSION, u"%1 文件"},
    {IDS_FILE_TYPE_PLAIN, u"文件"},
};

// Checked while compiling, so an entry out of order stops the build rather than upsetting a lookup
// that counts on the order. A new text goes at its number's place, not at the end: 20530 would
// stand between IDS_DOWNLOAD_ERR_EXISTS (20529) and IDS_ALREADY_RUNNING (20544).
static_assert(IsSortedByID(kOwnStrings));

} // namespace

// The span looks straight into the constant array, which lasts for the whole run, so callers may
// keep it.
std::span<const StringEntry> OwnStringTable()
{
    return kOwnStrings;
}
