// The platform's bulletin-board page, for reading or for writing a post; its close is reported.
#pragma once

#include <string>

#include "bridge/KwGameBoardHandler.h"

class KwGameBoard {
  public:
    static KwGameBoard* sharedInstance();
    virtual ~KwGameBoard() = default;

    void setHandlerImpl(KwGameBoardHandler* handler) { handler_ = handler; }
    KwGameBoardHandler* getHandler() const { return handler_; }

    /// The page for writing a post.
    void showBoardPage(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                       const std::string& e, const std::string& f);
    /// The page for reading.
    void showBoardPage(const std::string& a, const std::string& b, const std::string& c);
    void close();

    /// A report from the peer: forwarded to the handler, dropped without one.
    void onKwGameBoardViewClose();

  private:
    KwGameBoard() = default;
    KwGameBoardHandler* handler_ = nullptr;  // not owned
};

extern "C" {
void KwGBShowBoardPageForWriting(const char* a, const char* b, const char* c, const char* d, const char* e,
                                 const char* f);
void KwGBShowBoardPage(const char* a, const char* b, const char* c);
void KwGBHideBoardPage();
}
