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

}  // namespace
