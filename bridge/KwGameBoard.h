// The platform's bulletin-board page, for reading or for writing a post; its close is reported.
// Operations call the Java peer on the calling thread (the main thread); a peer that cannot be reached
// makes them do nothing. The page's arguments are texts passed to the peer in order.
#pragma once

#include <string>

#include "bridge/KwGameBoardHandler.h"

/// One instance, never deleted.
class KwGameBoard {
  public:
    /// The one instance, made on first use.
    static KwGameBoard* sharedInstance();
    virtual ~KwGameBoard() = default;

    /// The one receiver of reports (not owned; null drops them).
    void setHandlerImpl(KwGameBoardHandler* handler) { handler_ = handler; }
    KwGameBoardHandler* getHandler() const { return handler_; }

    /// The page for writing a post.
    void showBoardPage(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                       const std::string& e, const std::string& f);
    /// The page for reading.
    void showBoardPage(const std::string& a, const std::string& b, const std::string& c);
    /// Hides the page.
    void close();

    /// A report from the peer: forwarded to the handler, dropped without one.
    void onKwGameBoardViewClose();

  private:
    KwGameBoard() = default;
    KwGameBoardHandler* handler_ = nullptr;  // not owned
};

// C-linkage operations: each is one call of the Java peer; the methods above call them.
extern "C" {
void KwGBShowBoardPageForWriting(const char* a, const char* b, const char* c, const char* d, const char* e,
                                 const char* f);
void KwGBShowBoardPage(const char* a, const char* b, const char* c);
void KwGBHideBoardPage();
}
