#include "Classes/lobby/EulaPanel.h"

#include "Classes/frame/Constants.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/Utils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

namespace {
constexpr int kLineLabelTag = 1;
}

void EulaDataSource::setText(const std::string& text) {
    text_ = text;
    // Blank lines stay: they separate the paragraphs. Carriage returns of files written elsewhere go.
    lines_ = Utils::split(text, "\n", true);
    // Splitting at the line feed alone leaves the carriage return at the end of each line:
    // "a\r\n\r\nb" becomes "a", "" and "b" here. The full text keeps its carriage returns.
    for (std::string& line : lines_)
        if (!line.empty() && line.back() == '\r') line.pop_back();
}

eng::TableViewCell* EulaDataSource::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    eng::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = eng::TableViewCell::create();
        eng::Label* label = eng::Label::create("", Constants::Define::FontName, kFontSize,
                                               eng::Size(kCellWidth - 2 * kTextInset, kCellHeight),
                                               eng::TextAlign::Left, eng::TextVAlign::Center);
        label->setAnchorPoint(eng::Vec2(0, 0));
        label->setPosition(kTextInset, 0);
        label->setColor(eng::Color3B::black());
        label->setTag(kLineLabelTag);
        cell->addChild(label);
    }
    if (auto* label = dynamic_cast<eng::Label*>(cell->getChildByTag(kLineLabelTag)))
        label->setString(idx < lines_.size() ? lines_[idx] : std::string());
    return cell;
}

EulaPanel* EulaPanel::create() {
    return eng::autoreleased(new EulaPanel());
}

void EulaPanel::setEula(const std::string& text) {
    auto* base =
        memberAs<eng::LayerColor>(members_, layout_contract::eula_panel::mBasePanel, __FILE__, __LINE__);
    if (!base) return;
    source_.setText(text);
    // The old table is detached and its pointer cleared before a new one is built, so a second
    // call doesn't stack two tables in the base layer.
    if (table_) {
        table_->removeFromParent(true);
        table_ = nullptr;
    }
    table_ = eng::TableView::create(&source_, base->getContentSize());
    table_->setDirection(eng::ScrollView::Direction::Vertical);
    table_->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
    table_->setBounceable(false);
    table_->setDelegate(this);
    table_->setTouchPriority(TouchPriorityManager::Inst()->lastPriority());
    table_->setTouchEnabled(true);
    base->addChild(table_);
    table_->reloadData();
}
