/*
 * Drives an HTTP fixture server through real loopback sockets, its request parser by direct
 * feeding, and the built server program as a child process. A folder tree is written once for the
 * whole run, while each test function and each data row gets a new server on a port of its own, so
 * routes, log and counts start afresh. In the usual path, a raw request goes out through
 * roundTrip(), parse() splits what came back, and the test then compares both the answer and what
 * the server logged. Tests about connections that hang, leave early or close halfway handle their
 * own sockets and wait with QTRY macros, which keep the event loop turning. Where nothing is
 * supposed to happen, a later request that does get its answer marks the moment at which to look.
 */
#include "cfixtureserver.h"
#include "chttprequestparser.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <signal.h>
#include <sys/socket.h>

namespace {

// Only keeps a broken server from stalling the whole run; no result depends on it.
constexpr int GuardMs = 20000;

// Expected Content-Length in the table of single requests, besides an exact value.
constexpr int NoHeader = -1;
// The announced length must equal the number of body bytes received; used for error texts whose
// wording is not pinned. Like NoHeader it is negative, so it cannot collide with an exact length.
constexpr int BodySize = -2;

// The target goes into the request line as it stands, so the caller does any percent-encoding.
QByteArray get(const QByteArray& target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n";
}

// Content-Length is counted from the body, so a body with line breaks or NUL bytes passes
// unchanged. An empty body still announces "Content-Length: 0".
QByteArray post(const QByteArray& target, const QByteArray& body)
{
    return "POST " + target + " HTTP/1.1\r\nHost: localhost\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The QVERIFY2 and QCOMPARE in here return from this function alone: a failure is recorded, but
// the caller carries on with its next line. The file is closed on return, so its content is
// complete before a server reads it.
void writeFile(const QString& path, const QByteArray& content)
{
    // Succeeds as well when the folder already exists, so files may share one.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

// Qt Test calls initTestCase() once, then init() and cleanup() around each test function and, for
// functions with a _data partner, around each row. The helpers are not slots, so they are not run
// as tests.
class CFixtureServerTest : public QObject
{
    Q_OBJECT

private:
    // A response taken apart by parse(). Header names are stored in lower case, and a repeated
    // name keeps its last value.
    struct Response
    {
        // Tells a connection ended by the server from one given up when the guard time ran out.
        bool closedByServer = false;
        // Stays 0 when the bytes hold no complete HTTP/1.1 head.
        int status = 0;
        QMap<QByteArray, QByteArray> headers;
        QByteArray body;
    };

    // Sends raw bytes on a connection of its own and collects everything until the server closes it.
    Response roundTrip(const QByteArray& request) const;
    // Static and free of sockets, so tests that collect their bytes on their own can use it too.
    static Response parse(const QByteArray& raw, bool closedByServer);
    // A subfolder of the temporary one, which leaves room for a file beside the root.
    QString rootPath() const { return m_tmp.filePath(QStringLiteral("root")); }

    // Lives for the whole run, so files written by one test are still there in the next.
    QTemporaryDir m_tmp;
    // Replaced by init() and destroyed by cleanup(), so it is set only while a test function runs.
    std::unique_ptr<CFixtureServer> m_server;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void singleRequest_data();
    void singleRequest();
    void requestInPieces_data();
    void requestInPieces();
    void requestHeadersAreLowerCase();
    void requestCountMatchesWholePath();
    void clearLogForgetsRequests();
    void routeTableReadsFiles();
    void requestReceivedIsSignalled();
    void logFileLines();
    void halfClosingClientStillGetsResponse();
    void hangingRouteHoldsConnectionWhileOthersAreServed();
    void heldRouteAnswersOnRelease();
    void truncatedRouteSendsHalfAndCloses();
    void delayedRouteAnswersAfterDelay();
    void throttledRouteSendsSlowly_data();
    void throttledRouteSendsSlowly();
    void throttledRouteOutlivesLeavingClient();
    void expectContinueIsHonoured();
    void closeDropsConnectionsAndStopsListening();
    void listenFailsWhenPortTaken();
    void manyRequestsThroughNetworkAccessManager();
    void demoPages_data();
    void demoPages();
    void executableRefusesToStart_data();
    void executableRefusesToStart();
    void executableServesAndStopsOnSignal_data();
    void executableServesAndStopsOnSignal();
};

// Works by signals inside a local event loop, so objects on this thread, the server among them,
// get their turn while the client waits. The loop is declared last and is the context of the
// connections: it is destroyed first, which cuts them before the socket's destructor can signal
// into the captured locals.
CFixtureServerTest::Response CFixtureServerTest::roundTrip(const QByteArray& request) const
{
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] {
        closed = true;
        loop.quit();
    });
    // The server's closing is reported as an error too, so it counts as closed here. A refused
    // connection also ends the wait at once, but leaves the flag false.
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            closed = true;
        loop.quit();
    });
    // With the loop as its context, a timer still pending when this function returns is dropped.
    // If it does fire, the flag stays false and the test sees a connection the server did not
    // close.
    QTimer::singleShot(GuardMs, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, m_server->port());
    loop.exec();
    // Takes whatever is still buffered in the socket when the loop ends.
    received += socket.readAll();
    return parse(received, closed);
}

// Skips interim answers, then cuts the rest at the first blank line into head and body. The body
// is not measured against Content-Length, so that tests can compare the two. An incomplete head or
// a foreign status line yields status 0 with no headers and no body.
CFixtureServerTest::Response CFixtureServerTest::parse(const QByteArray& raw, bool closedByServer)
{
    Response response;
    response.closedByServer = closedByServer;
    QByteArray rest = raw;
    // Interim answers (100 Continue) precede the real one.
    while (rest.startsWith("HTTP/1.1 1")) {
        const qsizetype end = rest.indexOf("\r\n\r\n");
        if (end < 0)
            return response;
        // The 4 is the length of the blank line's "\r\n\r\n". For "HTTP/1.1 100 Continue" the mark
        // is found at 21, and the real answer starts at 25.
        rest = rest.mid(end + 4);
    }
    const qsizetype headEnd = rest.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return response;
    // Splitting at '\n' leaves a '\r' at the end of the lines, which the trimmed() calls below
    // take off.
    const QList<QByteArray> lines = rest.left(headEnd).split('\n');
    // "HTTP/1.1 404 Not Found" gives four parts, of which the first two are used; the reason
    // phrase may hold any number of words.
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    if (statusLine.size() < 2 || statusLine.first() != "HTTP/1.1")
        return response;
    response.status = statusLine.at(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        // The first colon divides name from value, so a value with colons of its own stays whole.
        const qsizetype colon = line.indexOf(':');
        response.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }
    response.body = rest.mid(headEnd + 4);
    return response;
}

// Builds the folder tree that the expected bodies in singleRequest_data() are written against; a
// change to a file here needs the same change there.
void CFixtureServerTest::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    const QString root = rootPath();
    writeFile(root + "/style.css", "body { color: red; }\n");
    writeFile(root + "/app.js", "console.log('app');\n");
    // The content holds NUL bytes, so its length has to be given: 8 bytes up to the second '\n', 4
    // up to the '\r' and 4 letters make 16. Without it the array would end at the first NUL.
    writeFile(root + "/pixel.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    writeFile(root + "/icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n");
    // The two Chinese characters take three bytes each in UTF-8, so the length expected for this
    // file is 13 bytes, not its number of characters.
    writeFile(root + "/notes.txt", "notes 笔记\n");
    writeFile(root + "/data.json", "{\"a\":1}\n");
    // No extension to derive a type from; the table expects it to be served as HTML.
    writeFile(root + "/plain", "<p>plain</p>\n");
    // init() adds a route for the same path with other content, which shows which of the two wins.
    writeFile(root + "/shadowed.txt", "from file\n");
    writeFile(root + "/w11/index.html", "<h1>w11</h1>\n");
    writeFile(root + "/w11/page.html", "<h1>page</h1>\n");
    // A folder without index.html, for the row that expects 404 there.
    QVERIFY(QDir().mkpath(root + "/empty"));
    // A file next to the root: what a traversal would reach.
    writeFile(m_tmp.filePath("secret.txt"), "secret\n");
    // The link lies inside the root but its target does not, so a check of the path's text alone
    // would let it through.
    QVERIFY(QFile::link(m_tmp.filePath("secret.txt"), root + "/link.txt"));
}

// Runs before each data row too, so a row can rely on an empty log and on exactly these routes.
void CFixtureServerTest::init()
{
    m_server = std::make_unique<CFixtureServer>();
    // Port 0 lets the system choose a free port, so runs side by side do not collide. The real
    // number has to be asked for with port() afterwards.
    QVERIFY2(m_server->listen(QHostAddress::LocalHost, 0), qPrintable(m_server->errorString()));
    QVERIFY(m_server->port() != 0);
    m_server->setDocumentRoot(rootPath());
    // In order a row holds path, body, content type, status and further headers. The last two may
    // be left out, and the status is then 200.
    QVERIFY(m_server->addRoutes({
        {"/created", "{\"ok\":true}", "application/json", 201, {{"X-Fixture", "yes"}}},
        {"/shadowed.txt", "from route", "text/plain; charset=utf-8"},
        {"/echo", "echo", "text/plain; charset=utf-8"},
    }));
}

// Destroying the server here, not in the next init(), ends its connections and frees its port
// before anything else runs.
void CFixtureServerTest::cleanup()
{
    m_server.reset();
}

// A row's file is read as the table is added; a file that cannot be read is named and its row left out.
void CFixtureServerTest::routeTableReadsFiles()
{
    // Must come before the call that warns. It also makes the warning compulsory: the test fails
    // if the message does not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read .*/missing.html for /missing: "));
    // One unreadable file makes the result false, yet the rows before and after it are added, as
    // the requests below show.
    QVERIFY(!m_server->addRoutes({
        {.path = "/from-file", .contentType = "text/plain", .file = rootPath() + "/w11/page.html"},
        {.path = "/missing", .file = rootPath() + "/missing.html"},
        {.path = "/gone", .body = "gone", .status = 410},
    }));
    // The page has an .html name but its row says text/plain: for a route the row's type counts,
    // not the file's extension.
    const Response fromFile = roundTrip(get("/from-file"));
    QCOMPARE(fromFile.status, 200);
    QCOMPARE(fromFile.headers.value("content-type"), QByteArray("text/plain"));
    QCOMPARE(fromFile.body, QByteArray("<h1>page</h1>\n"));
    QCOMPARE(roundTrip(get("/missing")).status, 404);
    QCOMPARE(roundTrip(get("/gone")).status, 410);
}

// Each row is one complete request with the response and the log entry expected for it. The
// lambdas fill the ten columns for one kind of outcome, so a row states just what is special about
// it.
void CFixtureServerTest::singleRequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType"); // empty: no such header
    QTest::addColumn<int>("contentLength"); // NoHeader, BodySize or the exact value
    QTest::addColumn<QByteArray>("body"); // null: not checked
    QTest::addColumn<QByteArray>("extraHeader"); // "name: value" or empty
    QTest::addColumn<QByteArray>("loggedMethod"); // empty: nothing may be logged
    QTest::addColumn<QString>("loggedPath");
    QTest::addColumn<QString>("loggedQuery");
    QTest::addColumn<QByteArray>("loggedBody");

    // The typed parameters turn string literals into QByteArray or QString before they are
    // streamed. Qt Test needs the exact type of the column, in the order in which the columns were
    // added.
    const auto row
        = [](const char* name, const QByteArray& request, int status, const QByteArray& contentType,
              int contentLength, const QByteArray& body, const QByteArray& extraHeader,
              const QByteArray& loggedMethod, const QString& loggedPath, const QString& loggedQuery,
              const QByteArray& loggedBody) {
              QTest::newRow(name) << request << status << contentType << contentLength << body << extraHeader
                                  << loggedMethod << loggedPath << loggedQuery << loggedBody;
          };
    const auto length = [](const QByteArray& body) {
        return static_cast<int>(body.size());
    };

    const QByteArray html = "text/html; charset=utf-8";
    const QByteArray text = "text/plain; charset=utf-8";
    const QByteArray cssType = "text/css; charset=utf-8";
    const QByteArray css = "body { color: red; }\n";
    const QByteArray index = "<h1>w11</h1>\n";
    const QByteArray page = "<h1>page</h1>\n";
    const QByteArray created = "{\"ok\":true}";
    const QByteArray echo = "echo";

    // A plain GET answered with 200. Its length is taken from the expected body, and the log must
    // hold one GET with an empty body.
    const auto served = [&](const char* name, const QByteArray& request, const QByteArray& type,
                            const QByteArray& body, const QString& path, const QString& query = {}) {
        row(name, request, 200, type, length(body), body, {}, "GET", path, query, {});
    };
    served("css", get("/style.css"), cssType, css, "/style.css");
    served(
        "javascript", get("/app.js"), "text/javascript; charset=utf-8", "console.log('app');\n", "/app.js");
    served(
        "png", get("/pixel.png"), "image/png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "/pixel.png");
    served("svg", get("/icon.svg"), "image/svg+xml", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n",
        "/icon.svg");
    served("text", get("/notes.txt"), text, "notes 笔记\n", "/notes.txt");
    served("json", get("/data.json"), "application/json", "{\"a\":1}\n", "/data.json");
    served("name without extension", get("/plain"), html, "<p>plain</p>\n", "/plain");
    served("directory index", get("/w11"), html, index, "/w11");
    served("directory index with slash", get("/w11/"), html, index, "/w11/");
    served("file in directory", get("/w11/page.html"), html, page, "/w11/page.html");
    // %70 is 'p'. The file is looked up and logged under the decoded name.
    served("percent-encoded name", get("/w11/%70age.html"), html, page, "/w11/page.html");
    // Unlike the path, the query is logged as it was sent: %20 stays %20.
    served(
        "query kept apart on a file", get("/style.css?v=3&x=%20"), cssType, css, "/style.css", "v=3&x=%20");
    // Host and port in the target are not this server's; the row expects just path and query to
    // count.
    served("absolute-form target", "GET http://127.0.0.1:1/w11?a=b HTTP/1.1\r\nHost: x\r\n\r\n", html, index,
        "/w11", "a=b");
    served("empty lines before request", "\r\n\r\n" + get("/style.css"), cssType, css, "/style.css");
    served("bare line feeds", "GET /style.css HTTP/1.1\nHost: x\n\n", cssType, css, "/style.css");
    served("HTTP/1.0", "GET /style.css HTTP/1.0\r\n\r\n", cssType, css, "/style.css");
    served("route wins over file", get("/shadowed.txt"), text, "from route", "/shadowed.txt");

    // The name is in lower case because parse() stores it so, although the route was given
    // "X-Fixture".
    row("route with status and header", get("/created"), 201, "application/json", length(created), created,
        "x-fixture: yes", "GET", "/created", {}, {});
    row("route ignores query", get("/created?x=1&y=2"), 201, "application/json", length(created), created,
        "x-fixture: yes", "GET", "/created", "x=1&y=2", {});
    // The body is "" and not {}: an empty but non-null array is compared, so a body sent by
    // mistake fails the row. The length must still be the file's 21 bytes.
    row("HEAD announces length without body", "HEAD /style.css HTTP/1.1\r\nHost: x\r\n\r\n", 200, cssType,
        length(css), "", {}, "HEAD", "/style.css", {}, {});
    row("POST body", post("/echo", "hello"), 200, text, length(echo), echo, {}, "POST", "/echo", {}, "hello");
    // Chunks of 4 and 5 bytes join to the 9 of "Wikipedia". The chunk extension and the trailer
    // must not end up in the body.
    row("chunked POST body",
        "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
        "4\r\nWiki\r\n5;name=value\r\npedia\r\n0\r\nTrailer: x\r\n\r\n",
        200, text, length(echo), echo, {}, "POST", "/echo", {}, "Wikipedia");
    // 16777216 bytes, exactly the limit. The rows that expect 413 go one byte beyond it.
    const QByteArray largest(16 * 1024 * 1024, 'b');
    row("largest body accepted", post("/echo", largest), 200, text, length(echo), echo, {}, "POST", "/echo",
        {}, largest);

    // Paths below /__beacon/ need no route: the answer is 204 without type, length or body, and
    // the request is logged as usual.
    const auto beacon = [&](const char* name, const QByteArray& request, const QByteArray& method,
                            const QString& path, const QString& query, const QByteArray& body) {
        row(name, request, 204, {}, NoHeader, "", {}, method, path, query, body);
    };
    beacon(
        "beacon by sendBeacon", post("/__beacon/load", "page=w11"), "POST", "/__beacon/load", {}, "page=w11");
    beacon("beacon by fetch with query", get("/__beacon/load?t=1700000000000"), "GET", "/__beacon/load",
        "t=1700000000000", {});
    beacon("nested beacon", post("/__beacon/alert/confirm?result=true", {}), "POST",
        "/__beacon/alert/confirm", "result=true", {});

    // The body is null and so not compared, but its size must match the announced length. A
    // request that finds nothing is logged all the same.
    const auto notFound = [&](const char* name, const QByteArray& target, const QString& path) {
        row(name, get(target), 404, text, BodySize, {}, {}, "GET", path, {}, {});
    };
    notFound("missing file", "/missing.html", "/missing.html");
    notFound("missing file in directory", "/w11/missing.html", "/w11/missing.html");
    notFound("directory without index", "/empty", "/empty");
    // Logged paths are decoded but not normalised, so the ".." remains visible in the log.
    notFound("traversal to /etc/passwd", "/../etc/passwd", "/../etc/passwd");
    notFound("traversal to a file beside the root", "/../secret.txt", "/../secret.txt");
    notFound("encoded traversal", "/%2e%2e/x", "/../x");
    notFound("encoded traversal to a file beside the root", "/%2E%2E/secret.txt", "/../secret.txt");
    // %2f decodes to a slash. From /w11 the two steps up lead out of the root to the file beside
    // it.
    notFound("traversal with encoded slashes", "/w11/..%2f..%2fsecret.txt", "/w11/../../secret.txt");
    // Resolved, this would be /style.css, which exists; a ".." is expected to be turned down even
    // when it stays inside the root.
    notFound("traversal that stays inside", "/w11/../style.css", "/w11/../style.css");
    // The beacon prefix does not exempt a path from that rule.
    notFound("traversal in a beacon", "/__beacon/../style.css", "/__beacon/../style.css");
    // 10 characters, a NUL and 4 more make 15. The length has to be given, or the expected path
    // would end at the NUL.
    notFound("encoded NUL", "/style.css%00.png", QString::fromUtf8("/style.css\0.png", 15));
    notFound("symbolic link out of the root", "/link.txt", "/link.txt");

    // The request does not get as far as the log: the empty method makes singleRequest() demand
    // that nothing was recorded.
    const auto refused = [&](const char* name, const QByteArray& request, int status) {
        row(name, request, status, text, BodySize, {}, {}, {}, {}, {}, {});
    };
    refused("garbage", "HELLO\r\n\r\n", 400);
    // Without a line end the server cannot wait for a full line; it has to refuse on these 11
    // bytes. The length is given because some of them are NUL.
    refused("binary without line end", QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), 400);
    refused("request line without version", "GET /\r\n\r\n", 400);
    refused("unsupported version", "GET / HTTP/2.0\r\n\r\n", 400);
    refused("target not a path", "GET * HTTP/1.1\r\nHost: x\r\n\r\n", 400);
    refused("header without colon", "GET / HTTP/1.1\r\nHost x\r\n\r\n", 400);
    refused("folded header", "GET / HTTP/1.1\r\nX-A: a\r\n b\r\n\r\n", 400);
    refused("oversized headers", "GET / HTTP/1.1\r\nX-Big: " + QByteArray(70 * 1024, 'a') + "\r\n\r\n", 400);
    // As above but without the final blank line, so the size alone has to bring the refusal while
    // the headers are still open.
    refused("oversized unterminated headers", "GET / HTTP/1.1\r\nX-Big: " + QByteArray(70 * 1024, 'a'), 400);
    refused("invalid content length", "POST /echo HTTP/1.1\r\nContent-Length: abc\r\n\r\n", 400);
    refused("conflicting content lengths",
        "POST /echo HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400);
    refused("content length and chunked",
        "POST /echo HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400);
    refused("unsupported transfer coding", "POST /echo HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 400);
    refused("bad chunk size", "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400);
    // One more than 16777216. Three bytes of the body are sent, so the answer has to follow from
    // the declared length.
    refused("declared body too large", "POST /echo HTTP/1.1\r\nContent-Length: 16777217\r\n\r\nabc", 413);
    // Here the client really sends the excess, and the answer has to reach it although it may
    // still be writing.
    refused("body too large while still sending", post("/echo", QByteArray(16 * 1024 * 1024 + 1, 'c')), 413);
    // Chunk sizes are hexadecimal: 1000001 is 16777217, one byte over the limit in a single chunk.
    refused(
        "chunk too large", "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1000001\r\nabc", 413);
    // Each chunk alone is within the limit: 0x800001 is 8388609 and 0x800000 is 8388608, together
    // 16777217. The second size line has to be enough, as none of its data follows.
    refused("chunks too large together",
        "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n800001\r\n" + QByteArray(0x800001, 'd')
            + "\r\n800000\r\n",
        413);
}

// Checks the response first, then the log, and last that the server still answers.
void CFixtureServerTest::singleRequest()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(int, contentLength);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, extraHeader);
    QFETCH(QByteArray, loggedMethod);
    QFETCH(QString, loggedPath);
    QFETCH(QString, loggedQuery);
    QFETCH(QByteArray, loggedBody);

    const Response response = roundTrip(request);
    QVERIFY(response.closedByServer);
    QCOMPARE(response.status, status);
    QCOMPARE(response.headers.value("content-type"), contentType);
    // value() gives an empty array for a missing header, so the comparison above cannot tell a
    // missing header from an empty one; this line does.
    QCOMPARE(response.headers.contains("content-type"), !contentType.isEmpty());
    QCOMPARE(response.headers.contains("content-length"), contentLength != NoHeader);
    if (contentLength == BodySize)
        QCOMPARE(response.headers.value("content-length"), QByteArray::number(response.body.size()));
    else if (contentLength != NoHeader)
        QCOMPARE(response.headers.value("content-length"), QByteArray::number(contentLength));
    // {} in the table is null and skips the check, while "" is not null and demands an empty body.
    if (!body.isNull())
        QCOMPARE(response.body, body);
    QCOMPARE(response.headers.value("cache-control"), QByteArray("no-store"));
    QCOMPARE(response.headers.value("connection"), QByteArray("close"));
    if (!extraHeader.isEmpty()) {
        const QList<QByteArray> parts = extraHeader.split(':');
        QCOMPARE(response.headers.value(parts.at(0)), parts.at(1).trimmed());
    }

    // Fetched before the closing request below, which adds an entry of its own to the log.
    const QList<CFixtureServer::Request> requests = m_server->requests();
    if (loggedMethod.isEmpty()) {
        QCOMPARE(requests.size(), 0);
    } else {
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, loggedMethod);
        QCOMPARE(requests.first().path, loggedPath);
        QCOMPARE(requests.first().query, loggedQuery);
        QCOMPARE(requests.first().body, loggedBody);
        QCOMPARE(m_server->requestCount(loggedPath), 1);
    }

    // Whatever came before, the server must still be there and answer properly.
    const Response after = roundTrip(get("/style.css"));
    QCOMPARE(after.status, 200);
    QCOMPARE(after.body, QByteArray("body { color: red; }\n"));
}

// These rows feed the parser directly, without a socket. Each is one complete request, ending with
// its last byte.
void CFixtureServerTest::requestInPieces_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("no body") << get("/w11?a=b") << QByteArray("GET") << QByteArray("/w11?a=b")
                             << QByteArray();
    // The body contains a blank line, which must not be taken for an end: the 14 bytes announced
    // decide.
    QTest::newRow("content length") << post("/echo", "hello\r\n\r\nworld") << QByteArray("POST")
                                    << QByteArray("/echo") << QByteArray("hello\r\n\r\nworld");
    // The size "A" is hexadecimal for 10, so the body has 3 + 10 = 13 bytes.
    QTest::newRow("chunked") << QByteArray("PUT /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                                           "3\r\nabc\r\nA;x=y\r\n0123456789\r\n0\r\nT: v\r\n\r\n")
                             << QByteArray("PUT") << QByteArray("/x") << QByteArray("abc0123456789");
    QTest::newRow("bare line feeds") << QByteArray("POST /y HTTP/1.1\nContent-Length: 2\n\nok")
                                     << QByteArray("POST") << QByteArray("/y") << QByteArray("ok");
    // One empty line ends in "\r\n" and the next in a bare "\n"; both have to be skipped, even
    // when a cut falls between '\r' and '\n'.
    QTest::newRow("empty lines first")
        << QByteArray("\r\n\nGET / HTTP/1.0\r\n\r\n") << QByteArray("GET") << QByteArray("/") << QByteArray();
}

// TCP may cut a request anywhere; the outcome must not depend on where.
void CFixtureServerTest::requestInPieces()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    constexpr auto complete = static_cast<int>(CHttpRequestParser::State::Complete);
    constexpr auto incomplete = static_cast<int>(CHttpRequestParser::State::Incomplete);

    // Both ends are included. At 0 the first feed is empty and must leave the parser incomplete;
    // at size() the second feed is empty and must not disturb a finished request.
    for (qsizetype split = 0; split <= request.size(); ++split) {
        CHttpRequestParser parser;
        QCOMPARE(static_cast<int>(parser.feed(request.left(split))),
            split == request.size() ? complete : incomplete);
        QCOMPARE(static_cast<int>(parser.feed(request.mid(split))), complete);
        QCOMPARE(parser.method(), method);
        QCOMPARE(parser.target(), target);
        QCOMPARE(parser.body(), body);
    }

    // Byte by byte, the parser must report completion with the last byte and not before. Finishing
    // early would drop the end of a body or a trailer.
    CHttpRequestParser parser;
    for (qsizetype i = 0; i < request.size(); ++i) {
        const int expected = i == request.size() - 1 ? complete : incomplete;
        QCOMPARE(static_cast<int>(parser.feed(request.mid(i, 1))), expected);
    }
    QCOMPARE(parser.method(), method);
    QCOMPARE(parser.target(), target);
    QCOMPARE(parser.body(), body);
}

// Header names are matched in lower case, and the values of a repeated header are joined with ", "
// in order of arrival.
void CFixtureServerTest::requestHeadersAreLowerCase()
{
    roundTrip(
        "GET /w11 HTTP/1.1\r\nHost: localhost\r\nX-Mixed-Case: Value\r\nACCEPT: a\r\naccept: b\r\n\r\n");
    QCOMPARE(m_server->requests().size(), 1);
    const QMap<QByteArray, QByteArray> headers = m_server->requests().first().headers;
    QCOMPARE(headers.value("host"), QByteArray("localhost"));
    QCOMPARE(headers.value("x-mixed-case"), QByteArray("Value"));
    QCOMPARE(headers.value("accept"), QByteArray("a, b"));
    // Map lookups are case-sensitive, so this makes sure the name is not kept in its sent form as
    // well.
    QVERIFY(!headers.contains("X-Mixed-Case"));
}

// None of these targets exists, so 404 answers count too. "/a" is counted twice, once with a
// query, while "/ab", "/a/" and "/b/a" are paths of their own.
void CFixtureServerTest::requestCountMatchesWholePath()
{
    for (const char* target : {"/a", "/a?x=1", "/ab", "/a/", "/b/a"})
        roundTrip(get(target));
    QCOMPARE(m_server->requests().size(), 5);
    QCOMPARE(m_server->requestCount("/a"), 2);
    QCOMPARE(m_server->requestCount("/ab"), 1);
    QCOMPARE(m_server->requestCount("/nothing"), 0);
}

// The request after clearing shows that the log goes on recording and starts again from 1.
void CFixtureServerTest::clearLogForgetsRequests()
{
    roundTrip(get("/w11"));
    QCOMPARE(m_server->requestCount("/w11"), 1);
    m_server->clearLog();
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(m_server->requestCount("/w11"), 0);
    roundTrip(get("/w11"));
    QCOMPARE(m_server->requestCount("/w11"), 1);
}

void CFixtureServerTest::requestReceivedIsSignalled()
{
    // Has to exist before the request is sent, since a spy records only what is emitted while it
    // is connected.
    QSignalSpy spy(m_server.get(), &CFixtureServer::requestReceived);
    QVERIFY(spy.isValid());
    // The two clock readings enclose the request, so its time stamp can be checked without knowing
    // the exact moment.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    roundTrip(post("/__beacon/load?t=5", "x"));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(spy.size(), 1);
    // The first argument of the first recorded emission.
    const auto request = spy.first().first().value<CFixtureServer::Request>();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QStringLiteral("/__beacon/load"));
    QCOMPARE(request.query, QStringLiteral("t=5"));
    QCOMPARE(request.body, QByteArray("x"));
    QVERIFY(request.msecsSinceEpoch >= before && request.msecsSinceEpoch <= after);
}

// Checks that lines are appended to an existing file and that each holds time, method and target.
void CFixtureServerTest::logFileLines()
{
    const QString logPath = m_tmp.filePath(QStringLiteral("requests.log"));
    QFile::remove(logPath);
    writeFile(logPath, "earlier line\n");
    m_server->setLogFile(logPath);

    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    roundTrip(get("/w11"));
    roundTrip(post("/__beacon/load?t=1", "x"));
    // %0A is a line break and %20 a space. Logged decoded, they would split the entry over two
    // lines.
    roundTrip(get("/line%0Abreak%20here"));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // Read while the server still holds the file open: each line must already be on disk.
    QFile file(logPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The earlier line, three requests and the empty piece after the final line break make five.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QByteArray("earlier line"));
    QCOMPARE(lines.at(4), QByteArray());

    // The target part allows no white space, so it matches only if the target is logged in its
    // encoded form.
    const QRegularExpression format(QStringLiteral("^(\\d+) ([A-Z]+) (\\S+)$"));
    const QStringList expected = {QStringLiteral("GET /w11"), QStringLiteral("POST /__beacon/load?t=1"),
        QStringLiteral("GET /line%0Abreak%20here")};
    // Entry i stands at i + 1, because the line written beforehand comes first.
    for (int i = 0; i < expected.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i + 1));
        const QRegularExpressionMatch match = format.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        const qint64 time = match.captured(1).toLongLong();
        QVERIFY2(time >= before && time <= after, qPrintable(line));
        QCOMPARE(match.captured(2) + QLatin1Char(' ') + match.captured(3), expected.at(i));
    }
}

void CFixtureServerTest::halfClosingClientStillGetsResponse()
{
    QTcpSocket socket;
    QByteArray received;
    connect(&socket, &QTcpSocket::readyRead, this, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, m_server->port());
    // Waits on this socket without running the event loop. A QTRY macro here or below would run
    // it, and a server on this thread could read the request before the end of input follows.
    QVERIFY(socket.waitForConnected(GuardMs));
    socket.write(get("/w11/page.html"));
    QVERIFY(socket.flush());
    // The request must have left Qt's buffer before the write side is shut, or the shutdown would
    // cut it off.
    QCOMPARE(socket.bytesToWrite(), 0);
    // Request and end of input reach the server together, before it has read anything.
    QCOMPARE(::shutdown(static_cast<int>(socket.socketDescriptor()), SHUT_WR), 0);

    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, GuardMs);
    const Response response = parse(received, true);
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, QByteArray("<h1>page</h1>\n"));
}

void CFixtureServerTest::hangingRouteHoldsConnectionWhileOthersAreServed()
{
    // The route takes the request and does not answer, so the connection stays open until the
    // server is closed.
    m_server->addHangingRoute("/hang");
    QTcpSocket hanging;
    hanging.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(hanging.waitForConnected(GuardMs));
    hanging.write(get("/hang"));
    // Waits until the request is logged; before that, silence on the socket would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount("/hang"), 1, GuardMs);

    const Response other = roundTrip(get("/style.css"));
    QCOMPARE(other.status, 200);
    QCOMPARE(other.body, QByteArray("body { color: red; }\n"));

    // The sentinel is that answer: the server wrote it after it had read the hanging request, and an answer
    // to that would be in its socket by now (loopback delivers at once).
    QVERIFY(!hanging.waitForReadyRead(0));
    // No readyRead handler empties this socket, so an answer that came earlier would still be
    // lying here.
    QCOMPARE(hanging.bytesAvailable(), 0);
    QCOMPARE(hanging.state(), QAbstractSocket::ConnectedState);

    m_server->close();
    QTRY_COMPARE_WITH_TIMEOUT(hanging.state(), QAbstractSocket::UnconnectedState, GuardMs);
    // Closing must not send a late answer either.
    QCOMPARE(hanging.readAll(), QByteArray());
}

void CFixtureServerTest::heldRouteAnswersOnRelease()
{
    m_server->addHeldRoute("/gate", "open");
    // One client that waits, and one that leaves before the release and must not disturb it.
    QTcpSocket waiting;
    QTcpSocket leaving;
    QByteArray received;
    connect(&waiting, &QTcpSocket::readyRead, this, [&] { received += waiting.readAll(); });
    for (QTcpSocket* socket : {&waiting, &leaving}) {
        socket->connectToHost(QHostAddress::LocalHost, m_server->port());
        QVERIFY(socket->waitForConnected(GuardMs));
        socket->write(get("/gate"));
    }
    // Both requests have to be in before one client leaves, so that the route really holds two
    // connections.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount("/gate"), 2, GuardMs);
    leaving.abort();
    // The sentinel: the server answers another request after the client left, and nothing has come here.
    QCOMPARE(roundTrip(get("/style.css")).status, 200);
    QVERIFY(!waiting.waitForReadyRead(0));
    // The handler above empties the socket during event loop passes, so the wait alone could miss
    // bytes that came earlier; they would be in this array.
    QCOMPARE(received, QByteArray());
    QCOMPARE(waiting.state(), QAbstractSocket::ConnectedState);

    // Sends the stored answer to the client that still waits and closes its connection. The one
    // that left has to be skipped without harm.
    m_server->releaseRoute("/gate");
    QTRY_COMPARE_WITH_TIMEOUT(waiting.state(), QAbstractSocket::UnconnectedState, GuardMs);
    const Response held = parse(received, true);
    QCOMPARE(held.status, 200);
    QCOMPARE(held.body, QByteArray("open"));

    // Released, the route answers at once.
    const Response later = roundTrip(get("/gate"));
    QCOMPARE(later.status, 200);
    QCOMPARE(later.body, QByteArray("open"));
}

void CFixtureServerTest::truncatedRouteSendsHalfAndCloses()
{
    // 100 numbers padded to 10 characters give 1000 bytes in which each piece differs, so a cut at
    // the wrong place shows up in the comparison.
    QByteArray body;
    for (int i = 0; i < 100; ++i)
        body += QByteArray::number(i).rightJustified(10, '-');
    m_server->addTruncatedRoute("/cut", body);

    const Response response = roundTrip(get("/cut"));
    QVERIFY(response.closedByServer);
    QCOMPARE(response.status, 200);
    // The head promises all 1000 bytes though 500 arrive, which is how a client can tell that the
    // transfer broke off.
    QCOMPARE(response.headers.value("content-length"), QByteArray::number(body.size()));
    QCOMPARE(response.body, body.left(body.size() / 2));
    // The client has read up to the break and closed its end.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->abandonedCount("/cut"), 1, GuardMs);
    // Clearing the log resets the count of abandoned transfers together with the requests.
    m_server->clearLog();
    QCOMPARE(m_server->abandonedCount("/cut"), 0);
}

void CFixtureServerTest::delayedRouteAnswersAfterDelay()
{
    constexpr int delayMs = 300;
    m_server->addDelayedRoute("/slow", "late", delayMs);

    // A client that leaves before the answer must not disturb the server when the delay runs out.
    QTcpSocket leaving;
    leaving.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(leaving.waitForConnected(GuardMs));
    leaving.write(get("/slow"));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount("/slow"), 1, GuardMs);
    // Leaves while its answer is pending. Its delay runs out before that of the request below,
    // which therefore shows that the server survived it.
    leaving.abort();

    // Started before the request is sent, so the measured time covers the whole delay.
    QElapsedTimer elapsed;
    elapsed.start();
    const Response response = roundTrip(get("/slow"));
    QVERIFY(elapsed.elapsed() >= delayMs);
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, QByteArray("late"));
    // The client that left is counted too, because a request is logged when it arrives, not when
    // it is answered.
    QCOMPARE(m_server->requestCount("/slow"), 2);
}

// closeAfter counts body bytes: -1 sends everything, 4500 stops in the middle of the fifth piece,
// and 0 closes after the head.
void CFixtureServerTest::throttledRouteSendsSlowly_data()
{
    QTest::addColumn<qint64>("closeAfter");
    QTest::addColumn<int>("expectedSize");
    QTest::newRow("whole body") << qint64(-1) << 10000;
    QTest::newRow("closed mid-transfer") << qint64(4500) << 4500;
    QTest::newRow("closed before the body") << qint64(0) << 0;
}

void CFixtureServerTest::throttledRouteSendsSlowly()
{
    QFETCH(qint64, closeAfter);
    QFETCH(int, expectedSize);
    constexpr int intervalMs = 20;
    QByteArray body;
    for (int i = 0; i < 1000; ++i)
        body += QByteArray::number(i).rightJustified(10, '-');
    // Pieces of 1000 bytes, one every 20 ms, so the 10000 bytes take ten pieces.
    m_server->addThrottledRoute("/big", body, {1000, intervalMs, closeAfter}, "application/octet-stream",
        {{"Content-Disposition", "attachment; filename=big.bin"}});

    // The lower bound checked below is 9 * 20 = 180 ms for the whole body and 3 * 20 = 60 ms for
    // 4500 bytes. For 0 bytes it is negative and always met.
    QElapsedTimer elapsed;
    elapsed.start();
    const Response response = roundTrip(get("/big"));
    // Every piece after the first waits for its turn.
    QVERIFY(elapsed.elapsed() >= (expectedSize / 1000 - 1) * intervalMs);
    QVERIFY(response.closedByServer);
    QCOMPARE(response.status, 200);
    // The full size is announced even when the row closes the connection early.
    QCOMPARE(response.headers.value("content-length"), QByteArray::number(body.size()));
    QCOMPARE(response.headers.value("content-type"), QByteArray("application/octet-stream"));
    QCOMPARE(response.headers.value("content-disposition"), QByteArray("attachment; filename=big.bin"));
    QCOMPARE(response.body, body.left(expectedSize));
}

void CFixtureServerTest::throttledRouteOutlivesLeavingClient()
{
    // 100 pieces at 10 ms take about a second, so the client can leave well before the end.
    m_server->addThrottledRoute("/big", QByteArray(100000, 'x'), {1000, 10});
    QTcpSocket leaving;
    QByteArray received;
    connect(&leaving, &QTcpSocket::readyRead, this, [&] { received += leaving.readAll(); });
    leaving.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(leaving.waitForConnected(GuardMs));
    leaving.write(get("/big"));
    // More than three pieces' worth has arrived, so the transfer is under way when the client
    // drops it.
    QTRY_VERIFY_WITH_TIMEOUT(received.size() > 3000, GuardMs);
    QVERIFY(received.startsWith("HTTP/1.1 200"));
    leaving.abort();
    // The sentinel: an answer on a timer of the server's that is due after several of the throttle's, each of
    // which writes to the closed connection.
    m_server->addDelayedRoute("/after", "after", 100);
    QCOMPARE(roundTrip(get("/after")).body, QByteArray("after"));

    const Response response = roundTrip(get("/w11/page.html"));
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, QByteArray("<h1>page</h1>\n"));
}

void CFixtureServerTest::expectContinueIsHonoured()
{
    QTcpSocket socket;
    QByteArray received;
    connect(&socket, &QTcpSocket::readyRead, this, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(socket.waitForConnected(GuardMs));
    // The body is held back on purpose: a client that sends Expect waits for the interim answer
    // first.
    socket.write("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(received.contains("\r\n\r\n"), GuardMs);
    // Exactly the interim answer and nothing after it, since the final one depends on a body not
    // yet sent.
    QCOMPARE(received, QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));

    socket.write("hello");
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, GuardMs);
    const Response response = parse(received, true);
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, QByteArray("echo"));
    // One entry, complete with its body: head and body arrive separately but are one request.
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().first().body, QByteArray("hello"));
}

void CFixtureServerTest::closeDropsConnectionsAndStopsListening()
{
    // Kept because the number is needed after close(), to show that nothing listens there any
    // more.
    const quint16 port = m_server->port();
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(idle.waitForConnected(GuardMs));
    // One line without the closing blank line, so the server is left waiting for the rest.
    idle.write("GET /w11 HTTP/1.1\r\n");
    QVERIFY(idle.waitForBytesWritten(GuardMs));
    // The sentinel: a later connection answered; the server has taken this one and read its half request.
    QCOMPARE(roundTrip(get("/style.css")).status, 200);

    m_server->close();
    QVERIFY(!m_server->isListening());
    QTRY_COMPARE_WITH_TIMEOUT(idle.state(), QAbstractSocket::UnconnectedState, GuardMs);

    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(!late.waitForConnected(GuardMs));
    // A refusal, not a timeout, shows that nobody listens on the port.
    QCOMPARE(late.error(), QAbstractSocket::ConnectionRefusedError);

    // The same object can serve again.
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    // roundTrip() asks for the port anew, since the second listen() may get another one. The page
    // is found without setting the document root again, so closing keeps it.
    QCOMPARE(roundTrip(get("/w11")).body, QByteArray("<h1>w11</h1>\n"));
}

// The server from init() already holds the port. The failed one must be left idle, with a text
// that explains why.
void CFixtureServerTest::listenFailsWhenPortTaken()
{
    CFixtureServer second;
    QVERIFY(!second.listen(QHostAddress::LocalHost, m_server->port()));
    QVERIFY(!second.isListening());
    QVERIFY(!second.errorString().isEmpty());
}

// Even numbers fetch a page and odd ones post to a beacon path, 30 of each, all started before any
// is waited for. Qt opens a few connections to a host at a time and queues the rest.
void CFixtureServerTest::manyRequestsThroughNetworkAccessManager()
{
    constexpr int count = 60;
    QNetworkAccessManager manager;
    // Keeps a proxy set up on the machine from taking the requests away from the loopback address.
    manager.setProxy(QNetworkProxy::NoProxy);
    QList<QNetworkReply*> replies;
    for (int i = 0; i < count; ++i) {
        const QString path = i % 2 == 0 ? QStringLiteral("/w11/page.html") : QStringLiteral("/__beacon/n");
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1%2?i=%3").arg(m_server->port()).arg(path).arg(i)));
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/plain"));
        replies.append(i % 2 == 0 ? manager.get(request) : manager.post(request, QByteArray::number(i)));
    }
    for (QNetworkReply* reply : std::as_const(replies)) {
        // A reply may finish while an earlier one is waited for. Its signal will not come again,
        // so waiting for it would run into the guard time.
        if (!reply->isFinished())
            QVERIFY(QSignalSpy(reply, &QNetworkReply::finished).wait(GuardMs));
    }
    for (int i = 0; i < count; ++i) {
        QNetworkReply* reply = replies.at(i);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QCOMPARE(status, i % 2 == 0 ? 200 : 204);
        QCOMPARE(reply->readAll(), i % 2 == 0 ? QByteArray("<h1>page</h1>\n") : QByteArray());
        reply->deleteLater();
    }
    QCOMPARE(m_server->requestCount("/w11/page.html"), count / 2);
    QCOMPARE(m_server->requestCount("/__beacon/n"), count / 2);
}

void CFixtureServerTest::demoPages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("mustContain");

    QTest::newRow("start page") << "/w11" << QByteArray("navigator.sendBeacon('/__beacon/load')");
    QTest::newRow("title") << "/w11/title.html" << QByteArray("document.title");
    QTest::newRow("new window") << "/w11/newwindow.html" << QByteArray("target=\"_blank\"");
    QTest::newRow("script error") << "/w11/scripterror.html" << QByteArray("throw new Error");
    QTest::newRow("dialogs") << "/w11/alert.html" << QByteArray("prompt(");
    QTest::newRow("form") << "/w11/form.html" << QByteArray("<textarea");
}

void CFixtureServerTest::demoPages()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, mustContain);

    // Applies to this row alone: init() creates a server with the temporary root again for the
    // next.
    m_server->setDocumentRoot(QStringLiteral(TARVEL_DEMO_ROOT));
    const Response response = roundTrip(get(path.toUtf8()));
    QCOMPARE(response.status, 200);
    QCOMPARE(response.headers.value("content-type"), QByteArray("text/html; charset=utf-8"));
    QVERIFY(response.body.contains(mustContain));

    // Every address a page refers to lies on this server and exists; nothing may come from elsewhere.
    const QRegularExpression reference(QStringLiteral("(?:href|src|action)\\s*=\\s*\"([^\"]*)\""));
    QStringList targets;
    for (const QRegularExpressionMatch& match : reference.globalMatch(QString::fromUtf8(response.body)))
        targets.append(match.captured(1));
    // Looks at the whole page, so it also catches full addresses in scripts and text, which the
    // pattern above does not see.
    QVERIFY(!QString::fromUtf8(response.body).contains(QStringLiteral("://")));
    if (path != QLatin1String("/w11"))
        QVERIFY2(targets.contains(QStringLiteral("/w11")), "no link back to the start page");
    for (const QString& target : std::as_const(targets)) {
        // A data: address carries its content with it, so there is nothing to request.
        if (target.startsWith(QLatin1String("data:")))
            continue;
        // "//name/path" also starts with a slash but leads to another host, so it is excluded.
        QVERIFY2(target.startsWith(QLatin1Char('/')) && !target.startsWith(QLatin1String("//")),
            qPrintable(target));
        QCOMPARE(roundTrip(get(target.toUtf8())).status, 200);
    }
}

// TAKEN and FILE are filled in by the test function. Rows are built before init() runs for them,
// so no server exists yet whose port could be used.
void CFixtureServerTest::executableRefusesToStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("port taken") << QStringList {QStringLiteral("--port"), QStringLiteral("TAKEN")}
                                << QStringLiteral("cannot listen on 127.0.0.1:");
    QTest::newRow("missing root") << QStringList {QStringLiteral("--port"), QStringLiteral("0"),
        QStringLiteral("--root"), QStringLiteral("/nonexistent/root")}
                                  << QStringLiteral("/nonexistent/root");
    QTest::newRow("root is a file") << QStringList {QStringLiteral("--port"), QStringLiteral("0"),
        QStringLiteral("--root"), QStringLiteral("FILE")}
                                    << QStringLiteral("is not a folder");
    // Beyond 65535, the largest port number.
    QTest::newRow("bad port") << QStringList {QStringLiteral("--port"), QStringLiteral("70000")}
                              << QStringLiteral("not a port");
    QTest::newRow("bad address") << QStringList {QStringLiteral("--address"), QStringLiteral("nowhere"),
        QStringLiteral("--port"), QStringLiteral("0")}
                                 << QStringLiteral("not an IP address");
}

void CFixtureServerTest::executableRefusesToStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Replaces the word with the port that the server from init() is holding, so the program finds
    // it occupied.
    arguments.replaceInStrings(QStringLiteral("TAKEN"), QString::number(m_server->port()));
    arguments.replaceInStrings(QStringLiteral("FILE"), rootPath() + QStringLiteral("/style.css"));

    QProcess process;
    process.start(QStringLiteral(TARVEL_FIXTURE_SERVER_PATH), arguments);
    QVERIFY(process.waitForFinished(GuardMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Each of these refusals must end in an orderly exit with code 2, so a script can tell it from
    // a crash.
    QCOMPARE(process.exitCode(), 2);
    // The ready line must not appear, because whoever starts the program takes it as the sign that
    // it can be reached.
    QVERIFY(!process.readAllStandardOutput().contains("listening"));
    const QString error = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(error.contains(message), qPrintable(error));
}

void CFixtureServerTest::executableServesAndStopsOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void CFixtureServerTest::executableServesAndStopsOnSignal()
{
    QFETCH(int, signalNumber);
    const QString logPath = m_tmp.filePath(QStringLiteral("executable.log"));
    // Both rows use the same path and the log is appended to; a line left from the first would
    // break the check for exactly one line.
    QFile::remove(logPath);

    QProcess process;
    // With port 0 the program chooses its own port, which can be learned only from the line it
    // prints.
    process.start(QStringLiteral(TARVEL_FIXTURE_SERVER_PATH),
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--root"), rootPath(),
            QStringLiteral("--log"), logPath});
    QVERIFY(process.waitForStarted(GuardMs));
    // Output may come in pieces, so this waits for a whole line. The state check ends the loop
    // when the program exits without printing one.
    while (!process.canReadLine() && process.state() == QProcess::Running)
        process.waitForReadyRead(GuardMs);
    const QString line = QString::fromUtf8(process.readLine()).trimmed();
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$")).match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    const auto port = static_cast<quint16>(match.captured(1).toUInt());
    QVERIFY(port != 0);

    // Blocking calls are enough here, as the server runs in another process and needs no event
    // loop of this one.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(socket.waitForConnected(GuardMs));
    socket.write(get("/w11?from=test"));
    QByteArray received;
    // Ends when the server closes the connection, as the wait then fails.
    while (socket.waitForReadyRead(GuardMs))
        received += socket.readAll();
    received += socket.readAll();
    const Response response = parse(received, true);
    QCOMPARE(response.status, 200);
    QCOMPARE(response.body, QByteArray("<h1>w11</h1>\n"));

    // Read while the program is still running, so the line has to be on disk before it stops.
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The anchors stand for the whole text, so the log must hold this one line and nothing else.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+ GET /w11\\?from=test\\n$"))
                .match(QString::fromUtf8(log.readAll()))
                .hasMatch());

    QCOMPARE(::kill(static_cast<pid_t>(process.processId()), signalNumber), 0);
    QVERIFY(process.waitForFinished(GuardMs));
    // A process killed by the signal's default action would be reported as CrashExit, so this
    // shows that the program handled the signal and left on its own.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

// Runs on QCoreApplication, which provides the event loop for sockets and timers but needs no
// display.
QTEST_GUILESS_MAIN(CFixtureServerTest)

#include "tst_fixtureserver.moc"
