/*
 * Runs the fixture HTTP server as a program of its own until SIGTERM or SIGINT. Options are
 * checked one after the other, and a bad one ends the program with a message and StartFailure
 * before the server listens. Signals reach the event loop through a pipe, so the server is closed
 * after exec() returns and not inside the handler. The address and port are printed only once the
 * server listens, which lets a starting process wait for that line.
 */
#include "cfixtureserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int StartFailure = 2;

// A signal handler may do next to nothing; it hands the signal to the event loop through this pipe.
int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    // write() is among the few calls allowed in a handler. When the pipe is full the byte is
    // dropped without harm, since those already waiting wake the loop.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

bool installTerminationHandlers()
{
    // O_NONBLOCK serves both ends: the handler must not block, and the loop that empties the pipe
    // ends when a read finds nothing.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "tarvel-fixture-server: %s\n", qPrintable(message));
    return StartFailure;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvel-fixture-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves the Tarvel demo web application, or any folder, over HTTP for tests."));
    parser.addHelpOption();
    const QCommandLineOption addressOption(QStringLiteral("address"), QStringLiteral("Address to listen on."),
        QStringLiteral("A"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Port to listen on; 0 picks one."), QStringLiteral("N"), QStringLiteral("7001"));
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("Folder to serve."),
        QStringLiteral("DIR"), QStringLiteral(TARVEL_DEMO_ROOT));
    const QCommandLineOption logOption(QStringLiteral("log"),
        QStringLiteral("File to append one line per request to."), QStringLiteral("FILE"));
    parser.addOptions({addressOption, portOption, rootOption, logOption});
    // parse() instead of process() leaves errors to this code, which exits with StartFailure; help
    // must then be handled by hand too.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().constFirst()));

    const QString addressText = parser.value(addressOption);
    QHostAddress address;
    // QHostAddress parses only numeric addresses, so this one name is translated here.
    if (addressText == QLatin1String("localhost"))
        address = QHostAddress::LocalHost;
    else if (!address.setAddress(addressText))
        return fail(QStringLiteral("'%1' is not an IP address").arg(addressText));

    bool portValid = false;
    const uint port = parser.value(portOption).toUInt(&portValid);
    // 65536 converts to an unsigned number but is refused here, so the later cast to quint16 cuts
    // nothing off.
    if (!portValid || port > 65535)
        return fail(QStringLiteral("'%1' is not a port number").arg(parser.value(portOption)));

    const QFileInfo root(parser.value(rootOption));
    if (!root.isDir())
        return fail(QStringLiteral("document root %1 is not a folder").arg(root.filePath()));

    CFixtureServer server;
    server.setDocumentRoot(root.absoluteFilePath());

    if (parser.isSet(logOption)) {
        const QString logPath = parser.value(logOption);
        QFile probe(logPath);
        // Append mode tests that the file can be written, creating it if need be, without losing
        // earlier lines.
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            return fail(QStringLiteral("cannot write log file %1: %2").arg(logPath, probe.errorString()));
        probe.close();
        server.setLogFile(logPath);
    }

    if (!installTerminationHandlers())
        return fail(QStringLiteral("cannot install signal handlers"));
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        while (::read(g_signalPipe[0], &byte, 1) > 0) { }
        QCoreApplication::quit();
    });

    if (!server.listen(address, static_cast<quint16>(port))) {
        return fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(address.toString())
                        .arg(port)
                        .arg(server.errorString()));
    }
    std::printf("listening on %s:%u\n", qPrintable(server.address().toString()), unsigned(server.port()));
    // Standard output to a pipe is buffered, so without the flush a waiting parent would not see
    // the line while the server runs.
    std::fflush(stdout);

    const int status = QCoreApplication::exec();
    server.close();
    return status;
}
