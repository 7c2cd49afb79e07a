// A stage for the currency shops: the result-popup stage (a running screen, shipped layouts, game data
// and texts) with a server that takes requests and never answers, so a test answers each request itself
// through the client's own dispatch, and helpers to swap a shop's price list in the game data.
#pragma once

#include <json/reader.h>
#include <json/writer.h>

#include <functional>
#include <sstream>
#include <string>

#include "Classes/frame/DlgCommonMsgBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "engine/scene/Label.h"
#include "protocol/RequestIdGenerator.h"
#include "tests/lobby/LobbyPopupStage.h"
#include "tests/support/SilentServer.h"

namespace lobby_test {

class CurrencyShopStage : public LobbyPopupStage {
  protected:
    void SetUp() override {
        LobbyPopupStage::SetUp();
        ASSERT_TRUE(server_.ok());
        ServerRequest::Inst()->setServerUrl(server_.url());
    }

    /// Reloads the shipped game data with `edit` applied to the parsed document first.
    void reloadGameData(const std::function<void(Json::Value&)>& edit) {
        const std::string text =
            testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json");
        Json::Value doc;
        std::istringstream in(text);
        std::string errors;
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, &errors)) << errors;
        edit(doc);
        ASSERT_TRUE(data()->makeGameDataFromJSon(Json::writeString(Json::StreamWriterBuilder(), doc)));
    }
    /// A price list {"order": [...], "data": {...}} of `rows`, keyed by "uid" (listed in order).
    static Json::Value section(const std::vector<Json::Value>& rows) {
        Json::Value s;
        s["order"] = Json::Value(Json::arrayValue);
        s["data"] = Json::Value(Json::objectValue);
        for (const Json::Value& row : rows) {
            s["order"].append(row["uid"]);
            s["data"][row["uid"].asString()] = row;
        }
        return s;
    }

    /// Advances with every request sent, so equal states mean nothing was sent.
    static uint32_t requestState() { return ServerRequest::Inst()->requestIds().state(); }
    /// How many requests were sent since the state was `before` (the ids follow one sequence); -1 for
    /// more than a few.
    static int requestsSince(uint32_t before) {
        protocol::RequestIdGenerator ids(before);
        for (int n = 0; n <= 8; ++n) {
            if (ids.state() == requestState()) return n;
            ids.next();
        }
        return -1;
    }
    /// The newest open common message box, or null.
    DlgCommonMsgBox* messageBox() const { return findFirst<DlgCommonMsgBox>(); }
    static std::string boxText(DlgCommonMsgBox* box) {
        auto* label =
            box ? dynamic_cast<eng::Label*>(box->getMemberNode(layout_contract::common_msgbox::mLblTxt))
                : nullptr;
        return label ? label->getString() : "<no box>";
    }
    static std::string labelOf(GameObject* owner, const char* member) {
        auto* label = owner ? dynamic_cast<eng::Label*>(owner->getMemberNode(member)) : nullptr;
        return label ? label->getString() : "<no label>";
    }
    /// Answers the open box with OK or cancel by tapping its button.
    void press(DlgCommonMsgBox* box, bool ok) {
        ASSERT_NE(box, nullptr);
        tap(box->getButton(ok ? layout_contract::common_msgbox::mBtnOk
                              : layout_contract::common_msgbox::mBtnClose));
    }

    testing_support::SilentServer server_;
};

}  // namespace lobby_test
