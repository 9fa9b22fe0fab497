#pragma once

#include <QQmlNetworkAccessManagerFactory>

namespace tonvale::desktop {

// The movie's engine reaches files beside it and nothing else: every request
// for a URL that is not a local file (or a compiled-in resource) fails
// without touching the network.
class LocalOnlyNetworkFactory : public QQmlNetworkAccessManagerFactory {
 public:
  QNetworkAccessManager* create(QObject* parent) override;
};

}  // namespace tonvale::desktop
