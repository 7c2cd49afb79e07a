// The receiver of the common message box's answers. The bridge declares the interface (its dialogs
// answer through it too); until the bridge header is present the same interface is declared here.
#pragma once

#if __has_include("bridge/KwGameMsgBoxHandler.h")
#include "bridge/KwGameMsgBoxHandler.h"
#else
class KwGameMsgBoxHandler {
  public:
    virtual ~KwGameMsgBoxHandler() = default;
    /// `button` is 1 for OK, 0 for close or back.
    virtual void onKwGameMsgBoxResult(int tag, int button) { (void)tag, (void)button; }
};
#endif
