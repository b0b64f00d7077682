#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <unordered_map>

// A small HTTP/1.1 server for tests and for the demo web application. It runs in the event loop of the
// thread that owns it, so a test can serve pages to Qt WebEngine (another process) and inspect what was
// asked for without locks. Every response carries "Connection: close", so each request has a connection
// of its own and no client can get out of step, and "Cache-Control: no-store", so that reloads really
// reach the server.
class CFixtureServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        // Percent-decoded, without the query.
        QString path = {};
        // As sent, still percent-encoded; empty when there was none.
        QString query;
        // Names in lower case; repeated fields joined with ", ".
        QMap<QByteArray, QByteArray> headers;
        QByteArray body = {};
        qint64 msecsSinceEpoch = 0;
    };

    using HeaderList = QList<QPair<QByteArray, QByteArray>>;

    // How a throttled route sends its body: chunkBytes every intervalMs. With closeAfter >= 0 the
    // connection is closed once that many bytes of the body are out, short of the announced length.
    struct Throttle
    {
        qint64 chunkBytes = 64 * 1024;
        int intervalMs = 20;
        qint64 closeAfter = -1;
    };

    // One row of a table of routes (see addRoute): the body, or the content of file when file is set.
    struct Fixture
    {
        QString path = {};
        QByteArray body = {};
        QByteArray contentType = "text/html; charset=utf-8";
        int status = 200;
        HeaderList headers = {};
        QString file = {};
    };

    // Requests below it that no route claims get 204; pages report events there and tests read the log.
    static constexpr const char* BeaconPrefix = "/__beacon/";
    // Where the program looks for its pages: the home server's address (the build's TARVEL_HOME_SERVER).
    static constexpr quint16 HomePort = 7001;
    static QHostAddress homeAddress();

    explicit CFixtureServer(QObject* parent = nullptr);
    ~CFixtureServer() override;

    // Port 0 picks a free port; port() tells which.
    bool listen(const QHostAddress& address = homeAddress(), quint16 port = HomePort);
    bool isListening() const;
    quint16 port() const;
    QHostAddress address() const;
    QString errorString() const;
    // Stops listening and drops every open connection, hanging and delayed ones included.
    void close();

    // "/a" serves <root>/a, or <root>/a/index.html when that is a folder. A path with a ".." segment
    // (percent-encoded or not) gets 404 wherever it would lead, and so does anything whose real location,
    // symbolic links resolved, is outside the root.
    void setDocumentRoot(const QString& dir);
    QString documentRoot() const;

    // Routes match the decoded path exactly, whatever the query, and win over files and the beacon.
    // A route for a path replaces any earlier route for it. extraHeaders may replace Content-Type and
    // Cache-Control; Content-Length and Connection stay the server's.
    void addRoute(const QString& path, const QByteArray& body,
        const QByteArray& contentType = "text/html; charset=utf-8", int status = 200,
        const HeaderList& extraHeaders = {});
    // Reads the request and never answers; the connection stays open until the client leaves or close().
    void addHangingRoute(const QString& path);
    // Announces the whole body's length, sends its first half and closes the connection.
    void addTruncatedRoute(const QString& path, const QByteArray& body);
    // Truncated answers for this path whose client has since closed its end of the connection: it has read
    // up to the break and given the response up. Cleared with the log.
    int abandonedCount(const QString& path) const;
    void addDelayedRoute(const QString& path, const QByteArray& body, int delayMs);
    // Holds every request until releaseRoute(path); then answers the waiting ones, and later ones at once.
    // A test lets a page go on only once it has looked at what the page did up to there.
    void addHeldRoute(const QString& path, const QByteArray& body);
    void releaseRoute(const QString& path);
    // Announces the whole body's length and sends it slowly, as a large file arrives over a slow line.
    void addThrottledRoute(const QString& path, const QByteArray& body, const Throttle& throttle,
        const QByteArray& contentType = "application/octet-stream", const HeaderList& extraHeaders = {});
    void removeRoute(const QString& path);
    void clearRoutes();
    // false, with a warning that names it, when the file of a row cannot be read; the other rows are added.
    bool addRoutes(const QList<Fixture>& routes);
    // What a test of the program serves: listens at the home server's address and port (once; a closed
    // server listens again), and from now on serves exactly these routes, with an empty log. false, with a
    // warning that says why, when the port is taken or a file cannot be read.
    bool serveAtHome(const QList<Fixture>& routes = {});

    // Well-formed requests only; malformed ones are answered with 400 or 413 and not logged.
    QList<Request> requests() const;
    int requestCount(const QString& path) const;
    void clearLog();
    // Appends "<msecsSinceEpoch> <METHOD> <path>[?query]" per request and flushes it at once, so that
    // other processes can follow it. An empty path stops it.
    void setLogFile(const QString& path);

Q_SIGNALS:
    void requestReceived(const CFixtureServer::Request& request);

private:
    struct Route;
    struct Connection;
    struct HeldRequest
    {
        QPointer<QTcpSocket> socket;
        QByteArray method;
    };

    void acceptConnections();
    void readFromSocket(QTcpSocket* socket);
    void handleRequest(QTcpSocket* socket);
    void record(const Request& request);
    void serveFile(QTcpSocket* socket, const Request& request);
    void respond(QTcpSocket* socket, const QByteArray& method, int status, const QByteArray& contentType,
        const QByteArray& body, const HeaderList& extraHeaders = {}, bool truncate = false);
    void respondThrottled(QTcpSocket* socket, const QByteArray& method, std::shared_ptr<const Route> route);
    void respondError(QTcpSocket* socket, int status);
    void finishResponse(QTcpSocket* socket);
    void shutDownWriting(QTcpSocket* socket);
    void dropConnection(QTcpSocket* socket);
    Connection* connection(QTcpSocket* socket) const;

    QTcpServer m_server;
    QString m_documentRoot;
    QHash<QString, std::shared_ptr<const Route>> m_routes;
    std::unordered_map<QTcpSocket*, std::unique_ptr<Connection>> m_connections;
    QMultiHash<QString, HeldRequest> m_heldRequests;
    QList<Request> m_requests;
    QHash<QString, int> m_abandoned;
    QFile m_logFile;
};

Q_DECLARE_METATYPE(CFixtureServer::Request)
