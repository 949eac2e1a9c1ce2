/*
 * Answers pointers into the response's optional replies, or null when a reply is absent, and
 * decides success from the error first and then from whichever reply is present.
 */
#include "bridge/BridgeResponse.h"

const SingleResponse *BridgeResponse::singleResponse() const
{
    return m_singleResponse ? &*m_singleResponse : nullptr;
}

SingleResponse *BridgeResponse::singleResponse()
{
    return m_singleResponse ? &*m_singleResponse : nullptr;
}

const MatrixResponse *BridgeResponse::matrixResponse() const
{
    return m_matrixResponse ? &*m_matrixResponse : nullptr;
}

MatrixResponse *BridgeResponse::matrixResponse()
{
    return m_matrixResponse ? &*m_matrixResponse : nullptr;
}

bool BridgeResponse::success() const
{
    // A set error wins over any reply, and a response with neither reply also reads as failed.
    if (m_error)
        return false;
    if (m_singleResponse)
        return m_singleResponse->Success();
    if (m_matrixResponse)
        return m_matrixResponse->Success();
    return false;
}
