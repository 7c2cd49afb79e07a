// What the image picker reports.
#pragma once

class KwGameImagePickerHandler {
  public:
    virtual ~KwGameImagePickerHandler() = default;

    /// The file the picked image was written to; "" (or null) when the player picked none. Valid only
    /// during the call.
    virtual void onKwGameImagePickerResult(const char* path) = 0;
};
