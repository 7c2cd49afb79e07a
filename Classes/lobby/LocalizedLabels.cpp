#include "Classes/lobby/LocalizedLabels.h"

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/GameApplication.h"
#include "Classes/frame/MemberNodeMap.h"
#include "Classes/frame/NodeContent.h"
#include "engine/base/NotificationCenter.h"

namespace localized_labels {

void apply(const MemberNodeMap& members, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) node_content::setText(members.find(e.member), StringTable::String(e.key));
}

void observe(const void* observer, std::function<void()> refresh) {
    eng::NotificationCenter::instance().addObserver(observer, kLanguageChanged,
                                                    [refresh](eng::Ref*) { refresh(); });
}

void forget(const void* observer) {
    eng::NotificationCenter::instance().removeObserver(observer, kLanguageChanged);
}

void reloadLanguage() {
    GameApplication::loadLocalizedSpriteFrames();
    StringTable::Inst()->loadTable();
    InfoManager::Inst()->relocalizeTexts();
    eng::NotificationCenter::instance().postNotification(kLanguageChanged);
}

std::string formatInts(const std::string& format, std::initializer_list<int> values) {
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // The last character is paired with '\0', so a trailing % is copied as it stands. Given
        // only the value 5, "%d/%d 10%%" becomes "5/%d 10%".
        const char c = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && c == '%') {
            out += '%';
            ++i;
        } else if (format[i] == '%' && c == 'd' && next != values.end()) {
            out += std::to_string(*next++);
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace localized_labels
