// What the movie player reports: its play states, as the platform numbers them.
#pragma once

class KwGameMediaPlayerEventHandler {
  public:
    virtual ~KwGameMediaPlayerEventHandler() = default;

    virtual void onKwGameMediaPlayerPlayState(int state) = 0;
};
