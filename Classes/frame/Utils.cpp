#include "Classes/frame/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Classes/frame/RegisterNodeLoader.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace Utils {

std::string convertInt(int value) {
    return std::to_string(value);
}

std::string convertToMoney(int value) {
    return convertToMoney(std::to_string(value));
}

// The sign is taken off first so that it does not count as a digit; a plus is dropped. For
// "-1234567" seven digits remain, and commas go in where 6 and 3 are left, giving "-1,234,567".
std::string convertToMoney(const std::string& digits) {
    std::string sign;
    std::string body = digits;
    if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
        if (body[0] == '-') sign = "-";
        body.erase(0, 1);
    }
    std::string out;
    const size_t n = body.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += body[i];
    }
    return sign + out;
}

// "a,,b" split at "," gives a and b, or a, an empty piece and b with keepEmpty. An empty text
// gives one empty piece or none.
std::vector<std::string> split(const std::string& text, const std::string& delim, bool keepEmpty) {
    if (delim.empty()) return {text};
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(delim, start);
        std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (keepEmpty || !piece.empty()) pieces.push_back(piece);
        if (at == std::string::npos) break;
        start = at + delim.size();
    }
    return pieces;
}

eng::Node* readNodeFromLayout(const std::string& file, float x, float y, eng::Ref* owner) {
    eng::LayoutReader reader(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
    eng::Node* root = reader.readNodeGraphFromFile(file, owner);
    if (root) root->setPosition(x, y);
    return root;
}

eng::Vec2 ccpPercent(float px, float py) {
    eng::Size win = eng::Director::instance().getWinSize();
    return eng::Vec2(win.width * px / 100.0f, win.height * py / 100.0f);
}

void doAnimateBtn(eng::Node* node, float scale, float duration) {
    if (!node) return;
    node->stopAllActions();
    // Both axes are kept apart, so a mirrored node with x scale -1 goes to -1.1 at scale 1.1 and
    // stays mirrored.
    const float sx = node->getScaleX(), sy = node->getScaleY();
    node->runAction(eng::Sequence::create({eng::ScaleTo::create(duration / 2, sx * scale, sy * scale),
                                           eng::ScaleTo::create(duration / 2, sx, sy)}));
}

void pulseButton(eng::Ref* pressed) {
    doAnimateBtn(dynamic_cast<eng::Node*>(pressed), 1.05f, 0.2f);
}

bool checkServerAndClientTimeisMissMatch(double serverClock, double deviceClock) {
    // The clocks are in seconds; a gap of exactly 86400 still passes.
    return std::fabs(serverClock - deviceClock) > 86400.0;
}

int addSaturated(int a, int b) {
    // Added in 64 bits, as the int sum could overflow before the clamp sees it.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int toIntSaturated(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it, so it
    // is caught first.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int>(value);
}

}  // namespace Utils
