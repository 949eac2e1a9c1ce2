#pragma once

#include "bridge/MatrixResponse.h"
#include "bridge/SingleResponse.h"
#include "platform/Error.h"

#include <memory>
#include <optional>
#include <utility>

class BridgeRequest;

// The client-side result of one bridge call: the reply record of a single or
// a paged call, or the error that ended the call instead, and the request
// that produced it. Made by BridgeCaller on the main thread (a paged reply's
// records are read on a worker and moved in) and handed to the delegate and
// the handler, which may keep it; from then on main thread only.
class BridgeResponse
{
public:
    BridgeResponse() = default;

    // The reply of a single call; nullptr for a paged call or a failed one.
    const SingleResponse *singleResponse() const;
    SingleResponse *singleResponse();
    void setSingleResponse(const SingleResponse &response) { m_singleResponse = response; }
    void setSingleResponse(SingleResponse &&response) { m_singleResponse = std::move(response); }
    // The reply of a paged call; nullptr for a single call or a failed one.
    const MatrixResponse *matrixResponse() const;
    MatrixResponse *matrixResponse();
    void setMatrixResponse(const MatrixResponse &response) { m_matrixResponse = response; }
    void setMatrixResponse(MatrixResponse &&response) { m_matrixResponse = std::move(response); }

    // Set instead of a reply when the call failed (transport, or a reply that
    // could not be read). A default Error means no error.
    Error error() const { return m_error; }
    void setError(const Error &error) { m_error = error; }
    // YES when the client has already shown `error` to the user (a reply that
    // could not be read), so a delegate need not show it again.
    bool errorShown() const { return m_errorShown; }
    void setErrorShown(bool shown) { m_errorShown = shown; }

    std::shared_ptr<BridgeRequest> bridgeRequest() const { return m_bridgeRequest; }
    void setBridgeRequest(const std::shared_ptr<BridgeRequest> &request)
    {
        m_bridgeRequest = request;
    }

    // Success of whichever reply is present; NO for a failed call.
    bool success() const;

private:
    std::optional<SingleResponse> m_singleResponse;
    std::optional<MatrixResponse> m_matrixResponse;
    Error m_error;
    bool m_errorShown = false;
    std::shared_ptr<BridgeRequest> m_bridgeRequest;
};
