// Every text a layout shows a player comes from the string table: the layouts name keys that both shipped
// languages carry, and each keyed label is a box its longest translation fits (wrapped, or shrunk to no
// less than 60 % of its size) with the real renderer and font, in English and in Korean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "Classes/data/GameLanguage.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "engine/base/Json.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/render/GameScreenStage.h"

namespace {

namespace fs = std::filesystem;

// Texts with letters that are not words: code overwrites some, the rest are marks a player does not read
// as language.
const std::map<std::string, const char*> kTextsThatAreNoWords = {
    {"f", "the Facebook mark beside the login buttons"},
    {"II", "the pause mark on the play field"},
    {"x", "the multiplication sign before the roulette's ratio"},
    {"x 5", "the reward count on the title, set by code"},
    {"x1.00", "the gold and experience ratios on the result, set by code"},
    {"v0.1.0", "the build's version number on the title"},
};

/// Latin letters or any text beyond ASCII (Hangul, for one) read as words; digits and signs do not.
bool readsAsWords(const std::string& text) {
    const bool letters = std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 || std::isalpha(u);
    });
    return letters && !kTextsThatAreNoWords.count(text);
}

/// Every layout file under the shipped resources, by the path the code reads it with.
std::vector<std::string> layoutFiles() {
    const fs::path root(BC_SOURCE_RESOURCES_DIR);
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().extension() == ".ccbi")
            files.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

void forEachNode(const eng::Value& node, const std::function<void(const eng::Value&)>& visit) {
    visit(node);
    if (const eng::Value* children = node.find("children"))
        for (const eng::Value& child : children->arrayItems()) forEachNode(child, visit);
}

void forEachLabel(eng::Node* node, const std::function<void(eng::Label*)>& visit) {
    if (auto* label = dynamic_cast<eng::Label*>(node)) visit(label);
    for (eng::Node* child : node->getChildren()) forEachLabel(child, visit);
}

/// `node`'s bounds in the coordinates of `root`, the layout's root node.
eng::Rect boundsIn(eng::Node* root, eng::Node* node) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 corners[] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const eng::Vec2& corner : corners) {
        const eng::Vec2 p = root->convertToNodeSpace(node->convertToWorldSpace(corner));
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    return eng::Rect(minX, minY, maxX - minX, maxY - minY);
}

void forEachNodeOf(eng::Node* node, const std::function<void(eng::Node*)>& visit) {
    visit(node);
    for (eng::Node* child : node->getChildren()) forEachNodeOf(child, visit);
}

bool shownOnStage(eng::Node* node, eng::Node* root) {
    for (eng::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n == root) return true;
    }
    return true;
}

class LayoutTexts : public render_testing::GameScreenStage {
  protected:
    void SetUp() override {
        GameScreenStage::SetUp();
        loadGameData();
        ASSERT_TRUE(eng::parseJson(shippedGameData(), document_, nullptr));
    }
    bool hasText(const char* lang, const std::string& key) const {
        const eng::Value* text = document_["string"][lang].find(key);
        return text && text->isString() && !text->stringRef().empty();
    }
    eng::Value document_;
};

TEST_F(LayoutTexts, EveryLayoutTextIsAKeyThatBothLanguagesCarry) {
    int keyed = 0;
    for (const std::string& file : layoutFiles()) {
        SCOPED_TRACE(file);
        const std::string text = testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/" + file);
        eng::Value layout;
        ASSERT_TRUE(eng::parseJson(text, layout, nullptr));
        forEachNode(layout["root"], [&](const eng::Value& node) {
            for (const char* member : {"text", "title"}) {
                const eng::Value* shown = node.find(member);
                if (!shown || !shown->isString()) continue;
                EXPECT_FALSE(readsAsWords(shown->stringRef()))
                    << member << " \"" << shown->stringRef() << "\" is written into the layout; name a key";
            }
            for (const char* member : {"textKey", "titleKey"}) {
                const eng::Value* key = node.find(member);
                if (!key) continue;
                ++keyed;
                for (const char* lang : {"en", "ko"})
                    EXPECT_TRUE(hasText(lang, key->asString()))
                        << key->asString() << " has no " << lang << " text";
            }
        });
    }
    EXPECT_GT(keyed, 100);
}

TEST_F(LayoutTexts, NoKeyedLabelSpillsOutOfItsBoxInAnyLanguage) {
    int checked = 0;
    for (const std::string& code : game_language::knownCodes()) {
        const char* lang = code.c_str();
        StringTable::Inst()->loadStringTable(lang);
        game_language::applyFont(lang);  // measured in the face the language is drawn in
        for (const std::string& file : layoutFiles()) {
            eng::RefPtr<eng::Node> root(RegisterNodeLoader::Inst()->loadNodeFromLayout(file));
            if (!root) continue;  // a layout whose root needs a running game; its texts are checked above
            forEachLabel(root.get(), [&](eng::Label* label) {
                const std::string& key = label->getTextKey();
                if (key.empty()) return;
                SCOPED_TRACE(std::string(lang) + " " + file + " " + key);
                ++checked;
                const eng::Size box = label->getDimensions();
                ASSERT_TRUE(box.width > 0 && box.height > 0)
                    << "a keyed label needs a box to fit its text to";
                EXPECT_LE(label->getTextSize().height, box.height + 0.5f) << label->getString();
                EXPECT_GE(label->getShownFontSize(), label->getFontSize() * 0.6f) << label->getString();
            });
        }
    }
    StringTable::Inst()->loadStringTable("en");
    game_language::applyFont("en");
    EXPECT_GT(checked, 200);  // every keyed label of the readable layouts, in each language
}

// A popup's frame is the rounded board drawn at the size of its root. Its rim is about 14 points wide,
// and a button keeps as much again clear of it.
constexpr float kFrameRim = 28.0f;

TEST_F(LayoutTexts, NoButtonOfAPopupSitsOnItsFrame) {
    int checked = 0;
    for (const std::string& file : layoutFiles()) {
        eng::RefPtr<eng::Node> root(RegisterNodeLoader::Inst()->loadNodeFromLayout(file));
        if (!root || root->getChildren().empty()) continue;
        auto* frame = dynamic_cast<eng::Scale9Sprite*>(root->getChildren().front());
        if (!frame || !frame->getSpriteFrame() ||
            frame->getSpriteFrame() != eng::SpriteFrameCache::instance().getSpriteFrameByName("popup_bg.png"))
            continue;
        const eng::Rect board = boundsIn(root.get(), frame);
        // A full-screen guide with a small card on it is no popup frame.
        if (board.size.width < root->getContentSize().width - 60) continue;
        const eng::Rect inside(board.origin.x + kFrameRim, board.origin.y + kFrameRim,
                               board.size.width - 2 * kFrameRim, board.size.height - 2 * kFrameRim);
        forEachNodeOf(root.get(), [&](eng::Node* node) {
            auto* button = dynamic_cast<eng::ControlButton*>(node);
            if (!button || !shownOnStage(button, root.get())) return;
            const eng::Rect b = boundsIn(root.get(), button);
            if (b.size.width < 1 || b.size.height < 1) return;
            // The corner close badge is drawn over the frame's corner on purpose, wholly outside the rim.
            const bool cornerBadge =
                b.origin.x + b.size.width > board.origin.x + board.size.width - kFrameRim &&
                b.origin.y + b.size.height > board.origin.y + board.size.height - kFrameRim;
            if (cornerBadge) return;
            ++checked;
            const bool within = b.origin.x >= inside.origin.x && b.origin.y >= inside.origin.y &&
                                b.origin.x + b.size.width <= inside.origin.x + inside.size.width &&
                                b.origin.y + b.size.height <= inside.origin.y + inside.size.height;
            EXPECT_TRUE(within) << file << ": button " << button->getName() << " at (" << b.origin.x << ", "
                                << b.origin.y << ") size " << b.size.width << " x " << b.size.height
                                << " reaches the frame's rim (inside " << inside.origin.x << ".."
                                << inside.origin.x + inside.size.width << ", " << inside.origin.y << ".."
                                << inside.origin.y + inside.size.height << ")";
        });
    }
    EXPECT_GT(checked, 50);
}

TEST_F(LayoutTexts, EveryKeyedLabelFillsHalfItsBoxInItsLongerLanguageAndStandsOffItsButton) {
    // file + label path -> the widest and tallest text either language shows in it
    struct Fill {
        float width = 0, height = 0;
        eng::Size box;
        eng::Rect button;  // the button it is written on, when there is one
        std::string key;
    };
    std::map<std::string, Fill> fills;
    for (const char* lang : {"en", "ko"}) {
        StringTable::Inst()->loadStringTable(lang);
        for (const std::string& file : layoutFiles()) {
            eng::RefPtr<eng::Node> root(RegisterNodeLoader::Inst()->loadNodeFromLayout(file));
            if (!root) continue;
            // Buttons and the pills drawn like them (small stretched frames a text is written on).
            std::vector<eng::Node*> buttons;
            forEachNodeOf(root.get(), [&](eng::Node* node) {
                if (dynamic_cast<eng::ControlButton*>(node) ||
                    (dynamic_cast<eng::Scale9Sprite*>(node) && node->getContentSize().height <= 80))
                    buttons.push_back(node);
            });
            int index = 0;
            forEachLabel(root.get(), [&](eng::Label* label) {
                ++index;
                if (label->getTextKey().empty() || !shownOnStage(label, root.get())) return;
                Fill& fill = fills[file + " #" + std::to_string(index) + " " + label->getTextKey()];
                fill.key = label->getTextKey();
                fill.box = label->getDimensions();
                fill.width = std::max(fill.width, label->getTextSize().width);
                fill.height = std::max(fill.height, label->getTextSize().height);
                const eng::Rect at = boundsIn(root.get(), label);
                const eng::Vec2 centre(at.origin.x + at.size.width / 2, at.origin.y + at.size.height / 2);
                for (eng::Node* button : buttons) {
                    const eng::Rect b = boundsIn(root.get(), button);
                    if (b.containsPoint(centre) && b.size.height < 120 && b.size.width > at.size.width * 0.5f)
                        fill.button = b;
                }
            });
        }
    }
    StringTable::Inst()->loadStringTable("en");
    for (const auto& [where, fill] : fills) {
        SCOPED_TRACE(where);
        if (fill.box.width <= 0 || fill.box.height <= 0) continue;  // the box test above names these
        // Half of the box stays empty only when the text uses less than half of both its width and its
        // height.
        EXPECT_TRUE(fill.width >= fill.box.width / 2 || fill.height >= fill.box.height / 2)
            << "text " << fill.width << " x " << fill.height << " in a box of " << fill.box.width << " x "
            << fill.box.height;
        if (fill.button.size.width > 0) {
            // A pill's rounded ends take about half its height on each side; the text stays between them.
            const float pad = fill.button.size.height * 0.4f;
            EXPECT_LE(fill.width, fill.button.size.width - 2 * pad)
                << "text " << fill.width << " wide on a button " << fill.button.size.width << " wide";
        }
    }
}

}  // namespace
