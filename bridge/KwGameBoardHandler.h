// What the bulletin-board page reports.
#pragma once

class KwGameBoardHandler {
  public:
    virtual ~KwGameBoardHandler() = default;

    /// The page was closed; runs on the main thread.
    virtual void onKwGameBoardViewClose() = 0;
};
