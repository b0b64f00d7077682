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
};

static_assert(IsSortedByID(kOwnStrings));

} // namespace

std::span<const StringEntry> OwnStringTable()
{
    return kOwnStrings;
}
