// Addresses of the maker's web service that go into wall posts, in one place.
#pragma once

namespace SocialSettings {

inline constexpr const char* kWallPictureUrl = "https://bubbleclimb.example.com/share/icon.png";
inline constexpr const char* kWallLinkUrl = "https://bubbleclimb.example.com/play";

}  // namespace SocialSettings

// The maker's support desk and the game's pages that the options popup opens.
namespace SocialSettings {

inline constexpr const char* kSupportMailAddress = "support@bubbleclimb.example.com";
inline constexpr const char* kCommunityPageUrl = "https://www.facebook.com/bubbleclimb.example";

}  // namespace SocialSettings
