// The wait screen: a touch-swallowing node over the running layer while a request is under way.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class WaitPanel {
  public:
    static constexpr const char* kLayoutFile = "ui/common/game_wait.ccbi";

    static WaitPanel* Inst();
    /// Removes the wait node shown now; with `show`, puts a new one at the screen centre of the running
    /// layer.
    void showWaitScreen(bool show);
    /// The wait node on the screen, or null.
    eng::Node* currentWaitNode() const { return current_.get(); }

  private:
    eng::RefPtr<eng::Node> current_;
};
