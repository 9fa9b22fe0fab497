#include "kestra/desktop/local_only_network.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tonvale::desktop {
namespace {

class LocalOnlyAccessManager : public QNetworkAccessManager {
 public:
  using QNetworkAccessManager::QNetworkAccessManager;

 protected:
  QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                               QIODevice* data) override {
    const QString scheme = request.url().scheme();
    if (scheme == QLatin1String("file") || scheme == QLatin1String("qrc") || scheme.isEmpty()) {
      return QNetworkAccessManager::createRequest(operation, request, data);
    }
    // An unsupported scheme makes the manager answer with an error reply of
    // its own, at once and without a connection.
    QNetworkRequest refused(request);
    QUrl blocked = request.url();
    blocked.setScheme(QStringLiteral("refused"));
    refused.setUrl(blocked);
    return QNetworkAccessManager::createRequest(operation, refused, data);
  }
};

}  // namespace

QNetworkAccessManager* LocalOnlyNetworkFactory::create(QObject* parent) {
  return new LocalOnlyAccessManager(parent);  // owned by parent, as the engine expects
}

}  // namespace tonvale::desktop
