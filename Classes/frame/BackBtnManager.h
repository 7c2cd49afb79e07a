// The stack of back-key handlers: the newest screen or popup on top takes the key. Not owning.
#pragma once

#include <vector>

#include "Classes/frame/BackBtnHandler.h"

class BackBtnManager {
  public:
    static BackBtnManager* Inst();

    void pushHandler(BackBtnHandler* handler);
    /// Removes every occurrence of `handler`, keeping the order of the rest.
    void popHandler(BackBtnHandler* handler);
    /// The newest handler; null when the stack is empty.
    BackBtnHandler* getCurrHandler() const;
    /// Gives the back key to the newest handler; nothing when there is none.
    void process();

    const std::vector<BackBtnHandler*>& handlers() const { return handlers_; }
    /// Empties the stack (test set-up).
    void clear() { handlers_.clear(); }

  private:
    std::vector<BackBtnHandler*> handlers_;
};
