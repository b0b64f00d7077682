#include "desktop/cdesktoprecentdocs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gio/gio.h>
#include <memory>

namespace {

struct CGFree
{
    void operator()(gchar* p) const { g_free(p); }
};
using CGString = std::unique_ptr<gchar, CGFree>;

struct CBookmarkFileFree
{
    void operator()(GBookmarkFile* p) const { g_bookmark_file_free(p); }
};

// The list as it stands, or null when there is one that could not be read: writing over that would lose it.
std::unique_ptr<GBookmarkFile, CBookmarkFileFree> LoadList(const QByteArray& file)
{
    std::unique_ptr<GBookmarkFile, CBookmarkFileFree> pList(g_bookmark_file_new());
    GError* pError = nullptr;
    if (g_bookmark_file_load_from_file(pList.get(), file.constData(), &pError))
        return pList;
    const bool bNoList = g_error_matches(pError, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    g_error_free(pError);
    // An empty file holds nothing that could be lost.
    const QFileInfo info(QFile::decodeName(file));
    if (bNoList || (info.isFile() && info.size() == 0))
        return std::unique_ptr<GBookmarkFile, CBookmarkFileFree>(g_bookmark_file_new());
    return nullptr;
}

} // namespace

QString CDesktopRecentDocs::GetFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/recently-used.xbel");
}

bool CDesktopRecentDocs::Add(const QString& strPathName, const QString& strAppName)
{
    const QByteArray file = QFile::encodeName(GetFileName());
    const QByteArray path = QFile::encodeName(strPathName);
    const CGString uri(g_filename_to_uri(path.constData(), nullptr, nullptr));
    if (!uri)
        return false;
    const auto pList = LoadList(file);
    if (!pList)
        return false;

    // By name only: the program never reads the documents it records.
    const CGString contentType(g_content_type_guess(path.constData(), nullptr, 0, nullptr));
    const CGString mimeType(g_content_type_get_mime_type(contentType.get()));
    g_bookmark_file_set_mime_type(
        pList.get(), uri.get(), mimeType ? mimeType.get() : "application/octet-stream");
    const CGString program(
        g_shell_quote(QFile::encodeName(QCoreApplication::applicationFilePath()).constData()));
    const QByteArray exec = QByteArray(program.get()) + " %u";
    g_bookmark_file_add_application(
        pList.get(), uri.get(), strAppName.toUtf8().constData(), exec.constData());

    gsize nLength = 0;
    const CGString data(g_bookmark_file_to_data(pList.get(), &nLength, nullptr));
    if (!data)
        return false;
    QDir().mkpath(QFileInfo(GetFileName()).absolutePath());
    // Written whole and in place at once, readable by this user only: it tells what the user worked on.
    if (!g_file_set_contents_full(file.constData(), data.get(), static_cast<gssize>(nLength),
            GFileSetContentsFlags(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_ONLY_EXISTING), 0600,
            nullptr))
        return false;
    // GLib 2.84 (Debian 13) keeps the mode of a list that was there before rather than the one given above
    // (2.74 applied it): a list left readable by others is made private here.
    return QFile::setPermissions(GetFileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
