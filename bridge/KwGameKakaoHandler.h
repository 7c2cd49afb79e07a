// What the messenger-service bridge reports: the answer to a request by protocol number.
#pragma once

class KwGameKakaoHandler {
  public:
    virtual ~KwGameKakaoHandler() = default;

    /// `first` and `second` are valid only during the call (null when the peer sent none): copy what
    /// you keep.
    virtual void onKwGameKakaoResponse(int protocol, bool ok, int code, const char* first,
                                       const char* second) = 0;
};
