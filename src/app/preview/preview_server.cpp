/*
 * Serves a fixed set of files to the preview over HTTP, one request per connection. Start picks a
 * new random path prefix and listens; each accepted socket gets a buffer in requests_, which Read
 * fills until the request's head is complete. FileOf then decides whether the path may be served,
 * and Reply sends the answer and closes. A socket's disconnected signal is what removes its buffer
 * and deletes it, whichever side ended the connection.
 */
#include "preview/preview_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace vidlomar {
namespace {

// A request's head is small; a client that sends more is not a browser.
constexpr qsizetype kMaxRequestHead = 16 * 1024;

// The suffix is compared in lower case. Browsers compile WebAssembly while it streams in only if
// it has its own type; an unlisted suffix is sent as plain bytes.
QByteArray ContentTypeOf(const QString& file) {
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == "htm" || suffix == "html")
        return "text/html; charset=utf-8";
    if (suffix == "js")
        return "text/javascript";
    if (suffix == "wasm")
        return "application/wasm";
    if (suffix == "swf")
        return "application/x-shockwave-flash";
    return "application/octet-stream";
}

// bounded(36) gives 0 to 35, which covers the 26 letters and 10 digits and leaves out the string's
// terminating zero.
QString RandomToken() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString token;
    for (int i = 0; i < 24; ++i)
        token += QChar(kLetters[QRandomGenerator::system()->bounded(36)]);
    return token;
}

}  // namespace

TPreviewServer::TPreviewServer(QObject* parent) : QObject(parent) {}

TPreviewServer::~TPreviewServer() {
    Stop();
}

bool TPreviewServer::Start(const QString& folder, const QStringList& files,
                           const QString& subfolder) {
    // Also drops connections from an earlier run. With the new token below, addresses handed out
    // before stop working. The two counters run on.
    Stop();
    folder_ = QDir(folder).absolutePath();
    files_ = QSet<QString>(files.begin(), files.end());
    subfolder_ = subfolder;
    token_ = RandomToken();
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, &TPreviewServer::Accept);
    // Port 0 lets the system choose; UrlOf asks the server for the number it got.
    if (!server_->listen(QHostAddress::LocalHost, 0)) {
        Stop();
        return false;
    }
    return true;
}

void TPreviewServer::Stop() {
    // Aborting a socket emits disconnected, whose handler removes it from requests_, so the loop
    // runs over the copy that keys() returns.
    for (QTcpSocket* socket : requests_.keys())
        socket->abort();
    requests_.clear();
    if (server_) {
        server_->close();
        server_->deleteLater();
        server_ = nullptr;
    }
}

bool TPreviewServer::Running() const {
    return server_ && server_->isListening();
}

QUrl TPreviewServer::UrlOf(const QString& file) const {
    if (!Running())
        return {};
    return QUrl(QString("http://127.0.0.1:%1/%2/%3").arg(server_->serverPort()).arg(token_, file));
}

void TPreviewServer::Accept() {
    // One newConnection signal can stand for several waiting connections.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        requests_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            requests_.remove(socket);
            socket->deleteLater();
        });
    }
}

void TPreviewServer::Read(QTcpSocket* socket) {
    // This reference points into requests_. It must not be used after abort(), which removes the
    // entry through the disconnected handler.
    QByteArray& head = requests_[socket];
    head += socket->readAll();
    // A head may arrive in pieces; until the blank line is there, the bytes wait for the next
    // readyRead.
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > kMaxRequestHead) {
            ++refused_;
            socket->abort();
        }
        return;
    }
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    head.clear();
    if (words.size() != 3 || words[0] != "GET") {
        ++refused_;
        Reply(socket, 405, "text/plain", "Method not allowed", false);
        return;
    }
    // The query is cut off before decoding, so an encoded question mark stays part of the name.
    // Decoding comes before FileOf, so "%2e%2e" is checked as "..".
    const QString path = QUrl::fromPercentEncoding(words[1].split('?').first());
    const QString file = FileOf(path);
    QFile data(file);
    if (file.isEmpty() || !data.open(QIODevice::ReadOnly)) {
        ++refused_;
        Reply(socket, 404, "text/plain", "Not found", false);
        return;
    }
    // Section 2 of "/token/player/a.js" is "player", so files in the subfolder may be cached and
    // the listed ones at the top are not.
    ++answered_;
    // The page and the movie change with every build; the player does not.
    Reply(socket, 200, ContentTypeOf(file), data.readAll(), path.section('/', 2, 2) == subfolder_);
}

QString TPreviewServer::FileOf(const QString& requestPath) const {
    const QString prefix = "/" + token_ + "/";
    if (!requestPath.startsWith(prefix))
        return {};
    const QString relative = requestPath.mid(prefix.size());
    // Refuses any name containing two dots in a row, even a harmless one such as "a..js".
    if (relative.contains("..") || relative.contains('\\') || relative.contains("//"))
        return {};
    const bool listed = files_.contains(relative);
    // Only direct children count: with subfolder "player", "player/a.js" passes and
    // "player/x/a.js" does not.
    const bool inSubfolder = !subfolder_.isEmpty() && relative.startsWith(subfolder_ + "/") &&
                             !relative.mid(subfolder_.size() + 1).contains('/');
    if (!listed && !inSubfolder)
        return {};
    const QString file = folder_ + "/" + relative;
    // A folder or a file that has gone missing is treated like an unlisted name.
    return QFileInfo(file).isFile() ? file : QString();
}

void TPreviewServer::Reply(QTcpSocket* socket, int status, const QByteArray& type,
                           const QByteArray& body, bool cached) {
    const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Error";
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\n";
    reply += "Content-Type: " + type + "\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    reply += cached ? "Cache-Control: max-age=86400\r\n" : "Cache-Control: no-store\r\n";
    reply += "Connection: close\r\n\r\n";
    socket->write(reply);
    socket->write(body);
    // Closes only after the buffered reply has been written, unlike abort().
    socket->disconnectFromHost();
}

}  // namespace vidlomar
