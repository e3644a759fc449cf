#pragma once
// The outcome of one request as the game sees it.

#include <any>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

namespace quillo {

enum class RequestState { Success = 0, Aborted = 1, Fail = 2 };

struct ResultInfo {
    std::string Key;
    std::any Tag;
    RequestState State = RequestState::Fail;
    // The client's response; null when the result was made without one (a manager's own time limit).
    std::shared_ptr<const platform::net::HttpResponse> Response;
    // Why a request failed, in the fixed diagnostic form ("Server sent Error:404-Not Found-…",
    // "Error:…"); empty on success.
    std::string Message;

    std::string Text() const { return Response ? Response->DataAsText() : std::string{}; }
};

}  // namespace quillo
