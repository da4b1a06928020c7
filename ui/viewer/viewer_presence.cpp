#include "ui/viewer/viewer_presence.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include "device/runtime_folder.h"

QString ViewerSocketName() {
    // In the session's private runtime folder nobody else can take the name first;
    // in the shared temporary folder the socket's owner is checked before it is used.
    const std::string runtime = sondara::PrivateRuntimeFolder();
    if (!runtime.empty()) return QString::fromStdString(runtime) + "/sondara-vistrel";
    return QDir::tempPath() + QString("/sondara-vistrel-%1").arg(::getuid());
}

namespace {

// A socket under our name that another user made: never talked to, never replaced.
bool SocketOfAnotherUser() {
    const std::string path = QFile::encodeName(ViewerSocketName()).toStdString();
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && !sondara::OwnedByUser(path);
}

// Sends `request` and waits for the one-line answer.
QByteArray Ask(const QByteArray& request, int waitMs) {
    if (SocketOfAnotherUser()) return {};
    QLocalSocket socket;
    socket.connectToServer(ViewerSocketName());
    if (!socket.waitForConnected(waitMs)) return {};
    socket.write(request + "\n");
    if (!socket.waitForBytesWritten(waitMs)) return {};
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(waitMs)) return {};
    }
    return socket.readLine().trimmed();
}

}  // namespace

bool ViewerAnnounced(int waitMs) { return Ask("hello", waitMs) == "Vistrel"; }

bool AskAnnouncedViewerToClose(int waitMs) { return Ask("close", waitMs) == "closing"; }

ViewerPresence::ViewerPresence(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) {
                    const QByteArray request = socket->readLine().trimmed();
                    if (request == "close") {
                        socket->write("closing\n");
                        socket->flush();
                        emit closeRequested();
                    } else {
                        socket->write("Vistrel\n");
                        socket->flush();
                    }
                }
            });
        }
    });
}

bool ViewerPresence::Announce() {
    if (server_->listen(ViewerSocketName())) return true;
    // A socket left by a viewer that was killed answers nobody: take its place.
    if (SocketOfAnotherUser() || ViewerAnnounced()) return false;
    QLocalServer::removeServer(ViewerSocketName());
    return server_->listen(ViewerSocketName());
}
