// One wait for a picture: which sprite, which URL, and the sprite's member that hears the outcome.
#pragma once

#include <string>

class KTImageSprite;

struct KTImageDownloadInfo {
    using Callback = void (KTImageSprite::*)(const char* url, bool ok);

    KTImageSprite* owner = nullptr;  // not owned; the sprite takes its wait back before it goes
    std::string url;
    Callback callback = nullptr;
};
