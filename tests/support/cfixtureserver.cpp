/*
 * Runs a small HTTP/1.1 server inside a test and answers each connection's single request from
 * registered routes, a beacon prefix or files under a document root. A socket accepted here gets a
 * state entry in m_connections; readFromSocket() feeds its parser, and a complete request goes
 * through handleRequest(), which logs it, announces it and picks the answer. Answers leave through
 * respond() or respondThrottled(), and both end in finishResponse(), which ends the sending side
 * once the buffer is empty. An entry in m_connections is the sign that a socket is still in use,
 * so work that runs later looks the socket up again before touching it.
 */
#include "cfixtureserver.h"

#include "chttprequestparser.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <sys/socket.h>

namespace {

// How long a connection whose response is out may still wait for the client to close its end.
constexpr int LingerMs = 10000;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 410:
        return "Gone";
    case 413:
        return "Content Too Large";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

// Both the head and the body writer ask this, so that they agree: 1xx, 204 and 304 get neither a
// Content-Length nor body bytes.
bool statusHasBody(int status)
{
    return status >= 200 && status != 204 && status != 304;
}

// Judges by the last suffix in any letter case, so "A.HTML" is a page and "a.tar.gz" falls through
// to the binary type. A name without a suffix counts as HTML, which lets page paths such as "/w11"
// be plain files.
QByteArray contentTypeFor(const QFileInfo& file)
{
    const QString suffix = file.suffix().toLower();
    if (suffix.isEmpty() || suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return "text/html; charset=utf-8";
    if (suffix == QLatin1String("js") || suffix == QLatin1String("mjs"))
        return "text/javascript; charset=utf-8";
    if (suffix == QLatin1String("css"))
        return "text/css; charset=utf-8";
    if (suffix == QLatin1String("txt"))
        return "text/plain; charset=utf-8";
    if (suffix == QLatin1String("json"))
        return "application/json";
    if (suffix == QLatin1String("xml") || suffix == QLatin1String("xsl"))
        return "text/xml; charset=utf-8";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("svg"))
        return "image/svg+xml";
    if (suffix == QLatin1String("ico"))
        return "image/x-icon";
    return "application/octet-stream";
}

// Routes are stored without their query, because handleRequest() looks them up by path alone:
// "/a?x=1" is kept as "/a" and answers whatever query is sent.
QString routeKey(const QString& path)
{
    return path.section(QLatin1Char('?'), 0, 0);
}

// Expects the path already percent-decoded, so that "%2e%2e" is seen as "..". Whole segments are
// compared: "/a/../b" is refused while "/a..b" passes. A null character is refused too, since it
// would end the file name early in system calls.
bool escapesRoot(const QString& path)
{
    if (path.contains(QChar(0)))
        return true;
    const QStringList segments = path.split(QLatin1Char('/'));
    return segments.contains(QLatin1String(".."));
}

// Keeps one request on one line of the log file, whatever the decoded path holds.
QByteArray logSafe(const QString& text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        // Spaces separate the fields of a log line and a newline ends it, so both are written as
        // escapes: a newline becomes "%0A", padded to two digits. Bytes of multi-byte UTF-8
        // characters lie above 0x7f and stay as they are.
        if (byte <= 0x20 || byte == 0x7f)
            out += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        else
            out += c;
    }
    return out;
}

// Builds the head up to and including the empty line. The length is the one announced, not
// necessarily the one sent: truncated, throttled and HEAD answers pass the full body size here and
// then send less.
QByteArray responseHead(int status, const QByteArray& contentType, qint64 bodySize,
    const CFixtureServer::HeaderList& extraHeaders)
{
    // Header names are case-insensitive, so "Cache-Control" given by a route replaces the default
    // one instead of being sent beside it.
    const auto overridden = [&](const QByteArray& name) {
        return std::any_of(extraHeaders.cbegin(), extraHeaders.cend(),
            [&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    };
    const bool hasBody = statusHasBody(status);

    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (hasBody && !contentType.isEmpty() && !overridden("content-type"))
        head += "Content-Type: " + contentType + "\r\n";
    if (hasBody)
        head += "Content-Length: " + QByteArray::number(bodySize) + "\r\n";
    if (!overridden("cache-control"))
        head += "Cache-Control: no-store\r\n";
    head += "Connection: close\r\n";
    // A route cannot change the length or the connection handling, because closing after each
    // answer is what the rest of the class is built on.
    for (const auto& [name, value] : extraHeaders) {
        if (name.compare("content-length", Qt::CaseInsensitive) == 0
            || name.compare("connection", Qt::CaseInsensitive) == 0)
            continue;
        head += name + ": " + value + "\r\n";
    }
    head += "\r\n";
    return head;
}

} // namespace

// What to answer for one path. Routes are held by shared pointer and not changed once stored, so
// an answer still under way can keep its route after the path has been given another one or
// removed.
struct CFixtureServer::Route
{
    enum class Kind { Normal, Hanging, Truncated, Delayed, Held, Throttled };

    Kind kind = Kind::Normal;
    QByteArray body;
    QByteArray contentType;
    int status = 200;
    HeaderList extraHeaders;
    int delayMs = 0;
    Throttle throttle;
};

// State of one socket from acceptance to dropConnection(). The phase moves only forward, from
// Reading to Answering to Closing; a refused request skips Answering. Input is parsed only while
// Reading.
struct CFixtureServer::Connection
{
    enum class Phase { Reading, Answering, Closing };

    CHttpRequestParser parser;
    Phase phase = Phase::Reading;
    bool continueSent = false;
    bool writingShutDown = false;
    // Set once a truncated answer for this path has gone out.
    QString truncatedPath;
};

CFixtureServer::CFixtureServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &CFixtureServer::acceptConnections);
}

CFixtureServer::~CFixtureServer()
{
    close();
}

bool CFixtureServer::listen(const QHostAddress& address, quint16 port)
{
    if (m_server.isListening())
        return false;
    return m_server.listen(address, port);
}

QHostAddress CFixtureServer::homeAddress()
{
    return QHostAddress(QStringLiteral(TARVEL_HOME_SERVER));
}

// Listens only if the server is not listening yet, so a test may call this repeatedly to start
// over with new routes and an empty log. If listening fails, the earlier routes and log are left
// as they were.
bool CFixtureServer::serveAtHome(const QList<Fixture>& routes)
{
    if (!m_server.isListening() && !listen(homeAddress(), HomePort)) {
        qWarning("CFixtureServer: cannot listen at %s:%d: %s", qPrintable(homeAddress().toString()), HomePort,
            qPrintable(errorString()));
        return false;
    }
    clearRoutes();
    clearLog();
    return addRoutes(routes);
}

// A file, when named, takes the place of the given body and is read now, so later changes to it do
// not show. An unreadable file costs only its own route: the rest are still added and the result
// is false.
bool CFixtureServer::addRoutes(const QList<Fixture>& routes)
{
    bool bAll = true;
    for (const Fixture& route : routes) {
        QByteArray body = route.body;
        if (!route.file.isEmpty()) {
            QFile file(route.file);
            if (!file.open(QIODevice::ReadOnly)) {
                qWarning("CFixtureServer: cannot read %s for %s: %s", qPrintable(route.file),
                    qPrintable(route.path), qPrintable(file.errorString()));
                bAll = false;
                continue;
            }
            body = file.readAll();
        }
        addRoute(route.path, body, route.contentType, route.status, route.headers);
    }
    return bAll;
}

bool CFixtureServer::isListening() const
{
    return m_server.isListening();
}

quint16 CFixtureServer::port() const
{
    return m_server.serverPort();
}

QHostAddress CFixtureServer::address() const
{
    return m_server.serverAddress();
}

QString CFixtureServer::errorString() const
{
    return m_server.errorString();
}

// Held requests go first, as they refer to the sockets dropped here. The request log, the routes
// and the log file are left alone, so a test can still look at what was asked for after closing.
void CFixtureServer::close()
{
    m_server.close();
    m_heldRequests.clear();
    // Aborting emits signals that would otherwise reach dropConnection() while the map is walked.
    const auto connections = std::move(m_connections);
    m_connections.clear();
    for (const auto& [socket, state] : connections) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void CFixtureServer::setDocumentRoot(const QString& dir)
{
    // Made absolute at once, so that a later change of the working directory does not move the
    // root. Symbolic links are resolved per request in serveFile(), which means the directory may
    // be created after this call.
    m_documentRoot = dir.isEmpty() ? QString() : QFileInfo(dir).absoluteFilePath();
}

QString CFixtureServer::documentRoot() const
{
    return m_documentRoot;
}

void CFixtureServer::addRoute(const QString& path, const QByteArray& body, const QByteArray& contentType,
    int status, const HeaderList& extraHeaders)
{
    auto route = std::make_shared<Route>();
    route->body = body;
    route->contentType = contentType;
    route->status = status;
    route->extraHeaders = extraHeaders;
    m_routes.insert(routeKey(path), route);
}

void CFixtureServer::addHangingRoute(const QString& path)
{
    auto route = std::make_shared<Route>();
    route->kind = Route::Kind::Hanging;
    m_routes.insert(routeKey(path), route);
}

void CFixtureServer::addTruncatedRoute(const QString& path, const QByteArray& body)
{
    auto route = std::make_shared<Route>();
    route->kind = Route::Kind::Truncated;
    route->body = body;
    route->contentType = "text/html; charset=utf-8";
    m_routes.insert(routeKey(path), route);
}

void CFixtureServer::addDelayedRoute(const QString& path, const QByteArray& body, int delayMs)
{
    auto route = std::make_shared<Route>();
    route->kind = Route::Kind::Delayed;
    route->body = body;
    route->contentType = "text/html; charset=utf-8";
    // A negative delay counts as none, but the answer still goes through the timer and so comes
    // from the event loop, after handleRequest() has returned.
    route->delayMs = std::max(0, delayMs);
    m_routes.insert(routeKey(path), route);
}

void CFixtureServer::addHeldRoute(const QString& path, const QByteArray& body)
{
    auto route = std::make_shared<Route>();
    route->kind = Route::Kind::Held;
    route->body = body;
    route->contentType = "text/html; charset=utf-8";
    m_routes.insert(routeKey(path), route);
}

// Turns the held route into a normal one and answers the requests waiting on it. It does nothing
// unless the path still has a held route, so it must come before that route is removed or
// replaced.
void CFixtureServer::releaseRoute(const QString& path)
{
    const QString key = routeKey(path);
    const auto it = m_routes.constFind(key);
    if (it == m_routes.cend() || it.value()->kind != Route::Kind::Held)
        return;
    // Copied before addRoute(), which replaces the entry that the iterator points at and may free
    // the route with it.
    const QByteArray body = it.value()->body;
    addRoute(key, body);
    const QList<HeldRequest> held = m_heldRequests.values(key);
    m_heldRequests.remove(key);
    for (const HeldRequest& request : held) {
        // Clients that went away while waiting are no longer in the connection map and are
        // skipped. The others get the answer to their own method, so a held HEAD request receives
        // no body.
        if (request.socket && connection(request.socket))
            respond(request.socket, request.method, 200, "text/html; charset=utf-8", body);
    }
}

// The status is always 200 here. Chunk and interval are raised to at least 1, since a chunk of 0
// bytes would never reach the end and the timer would tick on.
void CFixtureServer::addThrottledRoute(const QString& path, const QByteArray& body, const Throttle& throttle,
    const QByteArray& contentType, const HeaderList& extraHeaders)
{
    auto route = std::make_shared<Route>();
    route->kind = Route::Kind::Throttled;
    route->body = body;
    route->contentType = contentType;
    route->extraHeaders = extraHeaders;
    route->throttle = throttle;
    route->throttle.chunkBytes = std::max<qint64>(1, throttle.chunkBytes);
    route->throttle.intervalMs = std::max(1, throttle.intervalMs);
    m_routes.insert(routeKey(path), route);
}

void CFixtureServer::removeRoute(const QString& path)
{
    m_routes.remove(routeKey(path));
}

// Delayed and throttled answers already under way hold their own reference to the route and still
// go out.
void CFixtureServer::clearRoutes()
{
    m_routes.clear();
}

QList<CFixtureServer::Request> CFixtureServer::requests() const
{
    return m_requests;
}

// Compares with the logged path, which is decoded and has no query; unlike the route methods it
// does not strip one from its argument.
int CFixtureServer::requestCount(const QString& path) const
{
    return static_cast<int>(std::count_if(
        m_requests.cbegin(), m_requests.cend(), [&](const Request& r) { return r.path == path; }));
}

// Counts truncated answers whose connection ended before the linger timer of shutDownWriting()
// ended it. A path without any gives 0.
int CFixtureServer::abandonedCount(const QString& path) const
{
    return m_abandoned.value(path);
}

void CFixtureServer::clearLog()
{
    m_requests.clear();
    m_abandoned.clear();
}

// The earlier file is closed first, so an empty path just stops the logging to file. Lines are
// appended to what an existing file holds; the log in memory does not depend on this.
void CFixtureServer::setLogFile(const QString& path)
{
    m_logFile.close();
    if (path.isEmpty())
        return;
    m_logFile.setFileName(path);
    if (!m_logFile.open(QIODevice::WriteOnly | QIODevice::Append))
        qWarning("CFixtureServer: cannot open log file %s: %s", qPrintable(path),
            qPrintable(m_logFile.errorString()));
}

void CFixtureServer::acceptConnections()
{
    // One signal may stand for several waiting connections, so the queue is emptied here.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_connections.emplace(socket, std::make_unique<Connection>());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFromSocket(socket); });
        // An answer larger than the socket can take at once is still in Qt's buffer when
        // finishResponse() runs. This ends the sending side later, when the last of it has been
        // written.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
            const Connection* state = connection(socket);
            if (state && state->phase == Connection::Phase::Closing && socket->bytesToWrite() == 0)
                shutDownWriting(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Must come before dropConnection(), which destroys the state that holds the path.
            if (const Connection* state = connection(socket); state && !state->truncatedPath.isEmpty())
                ++m_abandoned[state->truncatedPath];
            dropConnection(socket);
        });
        // Data that arrived before readyRead was connected would not be announced again, and the
        // request would wait forever.
        if (socket->bytesAvailable() > 0)
            readFromSocket(socket);
    }
}

CFixtureServer::Connection* CFixtureServer::connection(QTcpSocket* socket) const
{
    const auto it = m_connections.find(socket);
    return it == m_connections.end() ? nullptr : it->second.get();
}

void CFixtureServer::readFromSocket(QTcpSocket* socket)
{
    Connection* state = connection(socket);
    if (!state)
        return;
    const QByteArray data = socket->readAll();
    // Anything after the request (or after a refused one) is read only so that closing does not reset.
    if (state->phase != Connection::Phase::Reading)
        return;

    // The parser keeps what it has been fed, so a request may arrive in any number of pieces; each
    // call goes on from the last.
    switch (state->parser.feed(data)) {
    case CHttpRequestParser::State::Incomplete:
        // A client that asked to be told to go on holds its body back until this line arrives. The
        // flag keeps it from being sent again for each further piece of an incomplete request.
        if (state->parser.expectsContinue() && !state->continueSent) {
            state->continueSent = true;
            socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        return;
    case CHttpRequestParser::State::BadRequest:
    case CHttpRequestParser::State::HeadersTooLarge:
        respondError(socket, 400);
        return;
    case CHttpRequestParser::State::BodyTooLarge:
        respondError(socket, 413);
        return;
    case CHttpRequestParser::State::Complete:
        // Set before handling, because hanging, held and delayed routes leave the request
        // unanswered for a while, and data arriving meanwhile must not reach the parser again.
        state->phase = Connection::Phase::Answering;
        handleRequest(socket);
        return;
    }
}

void CFixtureServer::handleRequest(QTcpSocket* socket)
{
    const CHttpRequestParser& parser = connection(socket)->parser;

    QByteArray target = parser.target();
    // Absolute form, as sent to proxies: only the path and query count.
    if (target.startsWith("http://") || target.startsWith("https://")) {
        const qsizetype authorityStart = target.indexOf("://") + 3;
        const qsizetype pathStart = target.indexOf('/', authorityStart);
        target = pathStart < 0 ? QByteArray("/") : target.mid(pathStart);
    }
    if (const qsizetype hash = target.indexOf('#'); hash >= 0)
        target.truncate(hash);
    if (!target.startsWith('/')) {
        respondError(socket, 400);
        return;
    }

    Request request;
    request.method = parser.method();
    const qsizetype question = target.indexOf('?');
    const QByteArray rawPath = question < 0 ? target : target.left(question);
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(rawPath));
    if (question >= 0)
        request.query = QString::fromUtf8(target.mid(question + 1));
    request.headers = parser.headers();
    request.body = parser.body();
    request.msecsSinceEpoch = QDateTime::currentMSecsSinceEpoch();

    record(request);
    // A slot connected to requestReceived may have called close().
    if (!connection(socket))
        return;

    if (escapesRoot(request.path)) {
        respondError(socket, 404);
        return;
    }

    // Routes are tried before the beacon prefix and the document root, so a test can override
    // either for a single path. The shared pointer is copied because a delayed or throttled answer
    // outlives this call.
    if (const auto it = m_routes.constFind(request.path); it != m_routes.cend()) {
        const std::shared_ptr<const Route> route = it.value();
        switch (route->kind) {
        case Route::Kind::Normal:
            respond(
                socket, request.method, route->status, route->contentType, route->body, route->extraHeaders);
            return;
        case Route::Kind::Hanging:
            return;
        case Route::Kind::Held:
            m_heldRequests.insert(request.path, HeldRequest {socket, request.method});
            return;
        case Route::Kind::Truncated:
            // Marked before answering, so that a client hanging up at any moment after this is
            // counted as having abandoned the path.
            connection(socket)->truncatedPath = request.path;
            respond(socket, request.method, 200, route->contentType, route->body, {}, true);
            return;
        case Route::Kind::Delayed:
            // Coarse timers may fire early, and tests rely on the answer never coming before the delay.
            QTimer::singleShot(
                route->delayMs, Qt::PreciseTimer, socket, [this, socket, route, method = request.method] {
                    // The timer dies with the socket object, but a dropped socket lives on until
                    // its deferred deletion, so the map is asked as well.
                    if (connection(socket))
                        respond(socket, method, 200, route->contentType, route->body);
                });
            return;
        case Route::Kind::Throttled:
            respondThrottled(socket, request.method, route);
            return;
        }
    }

    if (request.path.startsWith(QLatin1String(BeaconPrefix))) {
        respond(socket, request.method, 204, {}, {});
        return;
    }

    serveFile(socket, request);
}

// The signal comes last, when the request is already in the log and the file, so a slot that
// counts requests sees this one. Flushing each line lets another process follow the file while the
// server runs.
void CFixtureServer::record(const Request& request)
{
    m_requests.append(request);
    if (m_logFile.isOpen()) {
        QByteArray line = QByteArray::number(request.msecsSinceEpoch) + ' ' + request.method + ' '
            + logSafe(request.path);
        if (!request.query.isEmpty())
            line += '?' + logSafe(request.query);
        line += '\n';
        m_logFile.write(line);
        m_logFile.flush();
    }
    Q_EMIT requestReceived(request);
}

void CFixtureServer::serveFile(QTcpSocket* socket, const Request& request)
{
    const QString root = m_documentRoot.isEmpty() ? QString() : QFileInfo(m_documentRoot).canonicalFilePath();
    if (root.isEmpty()) {
        respondError(socket, 404);
        return;
    }
    // The root and the final path are both compared in canonical form, and the slash added to the
    // root keeps "/srv/www2/x" from passing as part of "/srv/www".
    const QString candidate = QDir::cleanPath(root + QLatin1Char('/') + request.path);
    QFileInfo info(candidate);
    if (info.isDir())
        info = QFileInfo(candidate + QLatin1String("/index.html"));
    // Symbolic links may point anywhere; only what really lies under the root is served.
    const QString canonical = info.canonicalFilePath();
    if (!info.isFile() || !canonical.startsWith(root + QLatin1Char('/'))) {
        respondError(socket, 404);
        return;
    }
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly)) {
        respondError(socket, 404);
        return;
    }
    // The type comes from the name asked for (or its index.html), not from the file that a
    // symbolic link leads to.
    respond(socket, request.method, 200, contentTypeFor(info), file.readAll());
}

// When truncating, the head still announces the whole body: of 7 bytes, 3 are sent under a
// Content-Length of 7, and the client sees the connection end too early. An empty method, as
// respondError() passes, counts as one that wants a body.
void CFixtureServer::respond(QTcpSocket* socket, const QByteArray& method, int status,
    const QByteArray& contentType, const QByteArray& body, const HeaderList& extraHeaders, bool truncate)
{
    socket->write(responseHead(status, contentType, body.size(), extraHeaders));
    if (statusHasBody(status) && method != "HEAD")
        socket->write(truncate ? body.left(body.size() / 2) : body);
    // A client that half-closes right after its request makes Qt drop the socket, and with it whatever
    // is still buffered here; what the kernel already holds is delivered all the same.
    socket->flush();
    finishResponse(socket);
}

// Sends the head at once and then one chunk per interval, the first after one full interval. With
// a 10-byte body and chunks of 4, the pieces are 4, 4 and 2 bytes. With closeAfter 6 they are 4
// and 2, and the connection ends short of the announced 10; a negative closeAfter means the whole
// body.
void CFixtureServer::respondThrottled(
    QTcpSocket* socket, const QByteArray& method, std::shared_ptr<const Route> route)
{
    socket->write(responseHead(200, route->contentType, route->body.size(), route->extraHeaders));
    socket->flush();
    const qint64 end = route->throttle.closeAfter < 0
        ? route->body.size()
        : std::min<qint64>(route->throttle.closeAfter, route->body.size());
    if (method == "HEAD" || end == 0) {
        finishResponse(socket);
        return;
    }
    // The timer belongs to the socket, so it stops when the connection is dropped.
    auto* timer = new QTimer(socket);
    timer->setTimerType(Qt::PreciseTimer);
    // The lambda owns the progress counter and a reference to the route, whose body must stay
    // alive while pieces are still taken from it.
    connect(timer, &QTimer::timeout, socket, [this, socket, timer, route, end, sent = qint64(0)]() mutable {
        if (!connection(socket)) {
            timer->stop();
            return;
        }
        const qint64 piece = std::min(route->throttle.chunkBytes, end - sent);
        socket->write(route->body.constData() + sent, piece);
        sent += piece;
        if (sent >= end) {
            timer->stop();
            socket->flush();
            finishResponse(socket);
        }
    });
    timer->start(route->throttle.intervalMs);
}

// May be called while the phase is still Reading; finishResponse() moves it to Closing, so the
// rest of a refused request is read and thrown away.
void CFixtureServer::respondError(QTcpSocket* socket, int status)
{
    respond(socket, QByteArray(), status, "text/plain; charset=utf-8",
        QByteArray::number(status) + ' ' + reasonPhrase(status) + '\n');
}

// The state is looked up afresh, since flushing may already have reported a lost connection and
// dropped it. If bytes remain, the bytesWritten handler from acceptConnections() takes over.
void CFixtureServer::finishResponse(QTcpSocket* socket)
{
    Connection* state = connection(socket);
    if (!state)
        return;
    state->phase = Connection::Phase::Closing;
    if (socket->bytesToWrite() == 0)
        shutDownWriting(socket);
}

// Closing outright while the client still sends (a refused body, say) makes the kernel answer with a
// reset that can destroy the response in flight. Ending only our direction and reading on until the
// client closes delivers the response intact; the timer covers clients that never close.
void CFixtureServer::shutDownWriting(QTcpSocket* socket)
{
    Connection* state = connection(socket);
    if (!state || state->writingShutDown)
        return;
    // Both finishResponse() and the bytesWritten handler can get here; the flag makes sure that
    // the shutdown and its timer happen once.
    state->writingShutDown = true;
    ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
    QTimer::singleShot(LingerMs, socket, [this, socket] {
        Connection* state = connection(socket);
        if (!state)
            return;
        // The client has not given the response up; it is taken from it.
        state->truncatedPath.clear();
        // Aborting a connected socket emits disconnected, whose handler already drops the
        // connection; the call after it then finds nothing and returns. It matters when no such
        // signal comes.
        socket->abort();
        dropConnection(socket);
    });
}

// Can be called twice for one socket: the second call finds no entry. Deletion is deferred because
// this often runs inside one of the socket's own signals.
void CFixtureServer::dropConnection(QTcpSocket* socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    m_connections.erase(it);
    socket->deleteLater();
}
