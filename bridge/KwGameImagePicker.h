// The platform's image picker: the player picks a picture, which is written to a file whose path is
// reported to the handler given with the call.
#pragma once

#include <string>

#include "bridge/KwGameImagePickerHandler.h"

class KwGameImagePicker {
  public:
    static KwGameImagePicker* sharedInstance();
    virtual ~KwGameImagePicker() = default;

    /// Writes the picked image to `path`, scaled to `size` pixels on its longer side (0: as it is).
    void pickImageToFile(KwGameImagePickerHandler* handler, const std::string& path, int size);
    void pickImageToFile(KwGameImagePickerHandler* handler, const std::string& path) {
        pickImageToFile(handler, path, 0);
    }
    KwGameImagePickerHandler* getHandler() const { return handler_; }

    /// A report from the peer: forwarded to the last handler, dropped without one.
    void onKwGameImagePickerResult(const char* path);

  private:
    KwGameImagePicker() = default;
    KwGameImagePickerHandler* handler_ = nullptr;  // not owned
};

extern "C" {
void KwGIPickImageToFile(const char* path, int size);
}
