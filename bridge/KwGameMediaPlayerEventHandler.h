// What the movie player reports: its play states, as the platform numbers them.
#pragma once

class KwGameMediaPlayerEventHandler {
  public:
    virtual ~KwGameMediaPlayerEventHandler() = default;

    /// A new play state (see KwGameMediaPlayer.h for the numbers).
    virtual void onKwGameMediaPlayerPlayState(int state) = 0;
};
