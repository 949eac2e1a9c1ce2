#pragma once

#include "bridge/MatrixRequest.h"
#include "bridge/SingleRequest.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class BridgeCallerProtocol;
class BridgeRequest;
class BridgeResponse;

using BridgeRequestPtr = std::shared_ptr<BridgeRequest>;
using BridgeResponsePtr = std::shared_ptr<BridgeResponse>;
using BridgeResponseHandler = std::function<void(const BridgeResponsePtr &)>;

// The client-side envelope of one bridge call: what to call, the request
// record sent, the screen to tell and the receiver the call is bound to (both
// held without ownership), the caller's tag and handler, and whether the
// caller waits. Made by BridgeCaller on the calling thread and shared with the
// response; after it is handed to BridgeCaller only the main thread reads it.
class BridgeRequest
{
public:
    enum RequestType : uint { Single = 0, Matrix = 1 };

    BridgeRequest() = default;

    uint requestType() const { return m_requestType; }
    void setRequestType(uint type) { m_requestType = type; }
    QString bridgeType() const { return m_bridgeType; }
    void setBridgeType(const QString &type) { m_bridgeType = type; }
    QString bridgeMethod() const { return m_bridgeMethod; }
    void setBridgeMethod(const QString &method) { m_bridgeMethod = method; }
    QVariantList methodParameters() const { return m_methodParameters; }
    void setMethodParameters(const QVariantList &parameters) { m_methodParameters = parameters; }
    // Values of the paged request by field name ("Tables", "PageSize", "Id").
    QVariantMap requestProperties() const { return m_requestProperties; }
    void setRequestProperties(const QVariantMap &properties) { m_requestProperties = properties; }

    // The request record; built from the fields above on the first
    // invocation when absent.
    const SingleRequest *singleRequest() const;
    void setSingleRequest(const SingleRequest &request) { m_singleRequest = request; }
    const MatrixRequest *matrixRequest() const;
    void setMatrixRequest(const MatrixRequest &request) { m_matrixRequest = request; }

    // The screen told of start and end; nullptr once a QObject delegate is
    // destroyed. A delegate that is not a QObject is held unguarded.
    BridgeCallerProtocol *delegate() const;
    void setDelegate(BridgeCallerProtocol *delegate);
    bool hadDelegate() const { return m_hadDelegate; }

    // The receiver the call is bound to, as a connection is bound to its
    // context object: once it is destroyed the call delivers nothing. A null
    // context binds the call to nothing.
    QObject *context() const { return m_context; }
    void setContext(QObject *context);
    // True once a bound receiver has been destroyed.
    bool receiverGone() const { return m_bound && !m_context; }

    QVariant tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    BridgeResponseHandler bridgeResponseHandler() const { return m_handler; }
    void setBridgeResponseHandler(const BridgeResponseHandler &handler) { m_handler = handler; }
    bool synchronous() const { return m_synchronous; }
    void setSynchronous(bool synchronous) { m_synchronous = synchronous; }

private:
    uint m_requestType = Single;
    QString m_bridgeType;
    QString m_bridgeMethod;
    QVariantList m_methodParameters;
    QVariantMap m_requestProperties;
    std::optional<SingleRequest> m_singleRequest;
    std::optional<MatrixRequest> m_matrixRequest;
    QPointer<QObject> m_delegateObject;
    BridgeCallerProtocol *m_delegate = nullptr;
    bool m_guarded = false;
    bool m_hadDelegate = false;
    QPointer<QObject> m_context;
    bool m_bound = false;
    QVariant m_tag;
    BridgeResponseHandler m_handler;
    bool m_synchronous = false;
};
