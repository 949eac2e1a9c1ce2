#include "bridge/BridgeRequest.h"

#include "bridge/BridgeCallerProtocol.h"

const SingleRequest *BridgeRequest::singleRequest() const
{
    return m_singleRequest ? &*m_singleRequest : nullptr;
}

const MatrixRequest *BridgeRequest::matrixRequest() const
{
    return m_matrixRequest ? &*m_matrixRequest : nullptr;
}

BridgeCallerProtocol *BridgeRequest::delegate() const
{
    if (m_guarded && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void BridgeRequest::setDelegate(BridgeCallerProtocol *delegate)
{
    m_delegate = delegate;
    m_hadDelegate = delegate != nullptr;
    // Screens are QObjects: guard them so that a screen closed while its call
    // runs is never called back.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_guarded = !m_delegateObject.isNull();
}

void BridgeRequest::setContext(QObject *context)
{
    m_context = context;
    m_bound = context != nullptr;
}
