// Something that takes the device back key while it is the newest handler on the BackBtnManager stack.
#pragma once

class BackBtnHandler {
  public:
    virtual ~BackBtnHandler() = default;
    virtual void onBackBtnClicked() = 0;
};
