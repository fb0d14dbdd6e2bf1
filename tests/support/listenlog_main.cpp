// Listens at one address and port and writes to a log, one line each as it happens,
// every connection and the bytes it brought. Answers nothing. Serves until killed.
// Usage: listenlog ADDRESS PORT LOG
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: listenlog ADDRESS PORT LOG\n");
        return 2;
    }
    QFile log(QFile::decodeName(argv[3]));
    // Unbuffered append puts each line in the file as it happens and keeps lines from earlier
    // runs.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        std::fprintf(stderr, "listenlog: cannot write %s\n", argv[3]);
        return 1;
    }
    const auto line = [&log](const QByteArray& text) { log.write(text + '\n'); };
    QTcpServer server;
    const QByteArray where = QByteArray(argv[1]) + ':' + QByteArray(argv[2]);
    // A port that fails to parse becomes 0, letting the system pick one, while the log still shows
    // the port as given.
    if (!server.listen(QHostAddress(QString::fromLatin1(argv[1])), quint16(QByteArray(argv[2]).toUShort()))) {
        std::fprintf(
            stderr, "listenlog: cannot listen at %s: %s\n", where.constData(), qPrintable(server.errorString()));
        return 1;
    }
    line("listening at " + where);
    int count = 0;
    // Connections are numbered from 1 in order of acceptance; each readyRead makes its own line of
    // spaced hex, so one message may span several lines.
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            const QByteArray name = "connection " + QByteArray::number(++count);
            line(name + " from " + socket->peerAddress().toString().toLatin1() + ':'
                + QByteArray::number(socket->peerPort()));
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                [socket, name, line] { line(name + " received " + socket->readAll().toHex(' ')); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, name, line] {
                line(name + " closed");
                // Accepted sockets are children of the server and are freed only after they
                // disconnect.
                socket->deleteLater();
            });
        }
    });
    return app.exec();
}
