// The terms panel's rows against the real font: each line of both terms texts, drawn at the panel's
// size without a box, must fit its row (no descender cut off at the bottom) and the row's width inside
// the panel's insets (no line running past the panel's edge).
#include <gtest/gtest.h>

#include <string>

#include "Classes/frame/Constants.h"
#include "Classes/lobby/EulaPanel.h"
#include "Classes/lobby/PopupArticle.h"
#include "engine/scene/Label.h"
#include "tests/render/GameScreenStage.h"

namespace {

class TermsPanelScreen : public render_testing::GameScreenStage {};

TEST_F(TermsPanelScreen, EveryLineOfBothTermsFitsItsRow) {
    const float textWidth = EulaDataSource::kCellWidth - 2 * EulaDataSource::kTextInset;
    for (const char* file : {PopupArticle::kServiceFile, PopupArticle::kPrivateFile,
                             PopupArticle::kServiceFileEn, PopupArticle::kPrivateFileEn}) {
        EulaDataSource source;
        source.setText(PopupArticle::loadEula(file));
        ASSERT_GT(source.lines().size(), 10u) << file;
        // The tallest glyphs of either language, then every line of the text itself.
        std::vector<std::string> lines{"gjpqy|(Qg)", "약관에 동의합니다 gy"};
        lines.insert(lines.end(), source.lines().begin(), source.lines().end());
        for (const std::string& line : lines) {
            if (line.empty()) continue;
            eng::Label* label =
                eng::Label::create(line, Constants::Define::FontName, EulaDataSource::kFontSize);
            ASSERT_NE(label->getTexture(), nullptr) << "drawn by the real renderer";
            EXPECT_LE(label->getContentSize().height, EulaDataSource::kCellHeight) << file << ": " << line;
            EXPECT_LE(label->getContentSize().width, textWidth) << file << ": " << line;
        }
    }
}

}  // namespace
