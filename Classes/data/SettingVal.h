// The player's local options, kept in the platform's persistent key/value store. Nothing is cached:
// every getter reads the store, every setter writes it at once. The sound manager of the bridge asks
// the music and sound options through connectSoundManager.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "Classes/frame/Constants.h"
#include "bridge/KwGameProperty.h"
#include "bridge/KwGameUtils.h"
#include "bridge/SoundManager.h"

class SettingVal {
  public:
    static constexpr const char* kKeyBGM = "SettingOptionBGM";
    static constexpr const char* kKeySound = "SettingOptionSound";
    static constexpr const char* kKeyNoti = "SettingOptionNoti";
    static constexpr const char* kKeyLowSpecMode = "SettingOptionLowSpecMode";
    static constexpr const char* kKeyLang = "SettingOptionLang";
    static constexpr const char* kKeyColorBlind = "SettingOptionColorBlind";
    static constexpr const char* kKeyReduceMotion = "SettingOptionReduceMotion";

    static bool isBGMOn() { return Constants::Define::PlaySound && store()->getBool(kKeyBGM, true); }
    static void setBGMOn(bool on) { store()->setBool(kKeyBGM, on); }
    static bool isSoundOn() { return Constants::Define::PlaySound && store()->getBool(kKeySound, true); }
    static void setSoundOn(bool on) { store()->setBool(kKeySound, on); }
    static bool isNotiOn() { return store()->getBool(kKeyNoti, true); }
    static void setNotiOn(bool on) { store()->setBool(kKeyNoti, on); }
    static bool isLowSpecModeOn() { return store()->getBool(kKeyLowSpecMode, deviceDefaultLowSpecMode()); }
    static void setLowSpecModeOn(bool on) { store()->setBool(kKeyLowSpecMode, on); }
    static std::string getLang() { return store()->getString(kKeyLang, ""); }
    /// Shape marks on the bubbles, so colours need not be told apart by hue; off until chosen.
    static bool isColorBlindOn() { return store()->getBool(kKeyColorBlind, false); }
    static void setColorBlindOn(bool on) { store()->setBool(kKeyColorBlind, on); }
    /// No screen shake and no hit-stop on big combos; off until chosen.
    static bool isReduceMotionOn() { return store()->getBool(kKeyReduceMotion, false); }
    static void setReduceMotionOn(bool on) { store()->setBool(kKeyReduceMotion, on); }
    /// One-button aim: the aim sweeps by itself at the chosen speed and any key or tap fires; off until
    /// chosen.
    static constexpr const char* kKeyOneButtonAim = "SettingOptionOneButtonAim";
    static constexpr const char* kKeyOneButtonSpeed = "SettingOptionOneButtonSpeed";
    static constexpr int kOneButtonSlowest = 1, kOneButtonFastest = 5, kOneButtonDefaultSpeed = 3;
    static bool isOneButtonAimOn() { return store()->getBool(kKeyOneButtonAim, false); }
    static void setOneButtonAimOn(bool on) { store()->setBool(kKeyOneButtonAim, on); }
    /// The sweep speed; a stored value out of range is put back to the default.
    static int getOneButtonSpeed() {
        const int speed = store()->getInt(kKeyOneButtonSpeed, kOneButtonDefaultSpeed);
        if (speed >= kOneButtonSlowest && speed <= kOneButtonFastest) return speed;
        store()->setInt(kKeyOneButtonSpeed, kOneButtonDefaultSpeed);
        return kOneButtonDefaultSpeed;
    }
    static void setOneButtonSpeed(int speed) {
        store()->setInt(kKeyOneButtonSpeed, speed >= kOneButtonSlowest && speed <= kOneButtonFastest
                                                ? speed
                                                : kOneButtonDefaultSpeed);
    }

    /// Gates the sound manager by the music and sound options (asked at each of its calls); the application
    /// does it once at start.
    static void connectSoundManager() {
        SoundManager::Inst()->setOptions({&SettingVal::isBGMOn, &SettingVal::isSoundOn});
    }
    static void setLang(const std::string& code) { store()->setString(kKeyLang, code); }

    /// Low-spec default for a device that never stored the option: Android 1.x and 2.x, or the oldest
    /// iOS models.
    static bool lowSpecDefaultFor(bool isAndroid, const std::string& osVersion,
                                  const std::string& deviceModel) {
        // Android: the major version number, so that "10" counts as ten rather than as its first digit.
        if (isAndroid) {
            if (osVersion.empty() || !std::isdigit(static_cast<unsigned char>(osVersion[0]))) return false;
            return std::atoi(osVersion.c_str()) <= 2;
        }
        std::string model = deviceModel;
        std::transform(model.begin(), model.end(), model.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const char* old : {"ipad1", "iphone2", "iphone3", "ipod3"}) {
            if (model.find(old) != std::string::npos) return true;
        }
        return false;
    }

  private:
    static KwGameProperty* store() { return KwGameProperty::sharedInstance(); }
    static bool deviceDefaultLowSpecMode() {
        KwGameUtils* utils = KwGameUtils::sharedInstance();
        if (Constants::Define::IsAndroid) return lowSpecDefaultFor(true, utils->getOSVersion(), "");
        return lowSpecDefaultFor(false, "", utils->getDevice());
    }
};
