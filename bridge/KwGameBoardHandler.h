// What the bulletin-board page reports.
#pragma once

class KwGameBoardHandler {
  public:
    virtual ~KwGameBoardHandler() = default;

    virtual void onKwGameBoardViewClose() = 0;
};
