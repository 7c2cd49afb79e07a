// The platform's image picker: the player picks a picture, which is written to a file whose path is
// reported to the handler given with the call.
#pragma once

#include <string>

#include "bridge/KwGameImagePickerHandler.h"

class KwGameImagePicker {
  public:
    /// The one instance, made on first use and never deleted. Calls go to the Java peer on the calling
    /// thread; a peer that cannot be reached shows nothing and no answer comes.
    static KwGameImagePicker* sharedInstance();
    virtual ~KwGameImagePicker() = default;

    /// Writes the picked image to `path`, scaled to `size` pixels on its longer side (0: as it is).
    void pickImageToFile(KwGameImagePickerHandler* handler, const std::string& path, int size);
    void pickImageToFile(KwGameImagePickerHandler* handler, const std::string& path) {
        pickImageToFile(handler, path, 0);
    }
    /// The handler of the last pick (not owned).
    KwGameImagePickerHandler* getHandler() const { return handler_; }

    /// A report from the peer: forwarded to the last handler, dropped without one.
    void onKwGameImagePickerResult(const char* path);

  private:
    KwGameImagePicker() = default;
    KwGameImagePickerHandler* handler_ = nullptr;  // not owned
};

// C-linkage operations: each is one call of the Java peer; the methods above call them.
extern "C" {
void KwGIPickImageToFile(const char* path, int size);
}
