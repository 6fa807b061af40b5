#pragma once
// The embedded preview's web server: HTTP on the loopback address only, on
// a port the system picks, under a path of random letters, serving the
// working page, its movie and its player and nothing else. The web view
// needs it because its player fetches the movie and its own code, which a
// page reaches over HTTP only. Started and stopped with the preview.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace vidlomar {

class TPreviewServer : public QObject {
    Q_OBJECT
  public:
    explicit TPreviewServer(QObject* parent = nullptr);
    ~TPreviewServer() override;

    // Serves the files `files` (names in `folder`) and the files directly
    // in `folder`/`subfolder`; false when no port could be had.
    bool Start(const QString& folder, const QStringList& files, const QString& subfolder);
    void Stop();
    bool Running() const;
    // The address of `file` (relative to the folder).
    QUrl UrlOf(const QString& file) const;
    // Requests answered, and refused (not found, not allowed, not GET).
    int Answered() const { return answered_; }
    int Refused() const { return refused_; }

  private:
    void Accept();
    void Read(QTcpSocket* socket);
    // The file a request path stands for, or empty when it is not served.
    QString FileOf(const QString& requestPath) const;
    void Reply(QTcpSocket* socket, int status, const QByteArray& type, const QByteArray& body,
               bool cached);

    QTcpServer* server_ = nullptr;
    QString folder_;
    QSet<QString> files_;
    QString subfolder_;
    QString token_;
    QHash<QTcpSocket*, QByteArray> requests_;
    int answered_ = 0;
    int refused_ = 0;
};

}  // namespace vidlomar
