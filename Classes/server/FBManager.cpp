/*
 * Stands between the social kit and the game's screens. An operation starts a kit call, the kit
 * answers through one of the fb...Callback methods, and these store the outcome in a flag and send
 * a report to the registered handlers. In guest mode login, friend list and inbox do not reach the
 * kit: they leave a note that processDummyPost() later turns into the same callbacks, so handlers
 * hear both modes alike. The manager also keeps the game's copies of incoming requests, which the
 * inbox reads through the catalogue's links.
 */
#include "Classes/server/FBManager.h"

#include <algorithm>

#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/Utils.h"
#include "Classes/frame/WaitPanel.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/SocialSettings.h"
#include "engine/social/SocialKit.h"
#include "engine/store/UserDefaults.h"

namespace {

namespace Code = eng::social::ResultCode;

eng::social::SocialKit& kit() {
    return eng::social::SocialKit::instance();
}

// Puts `values` in place of the "%s" marks of a server text, in order. Server texts are never used as a
// printf format: a stray mark must not read past the arguments.
std::string fillMarks(const std::string& text, std::initializer_list<std::string> values) {
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        // A mark is replaced only while values remain: "Floor %s, %s points, %s" with {"7", "90"}
        // becomes "Floor 7, 90 points, %s". "%%" is not treated specially and stays as two
        // characters.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The inbox reaches the kit's requests and the guest flag through the catalogue's links.
void linkCatalogueToSocial() {
    // The links are read, changed and written back, so that those set elsewhere are kept.
    InfoManagerLinks links = InfoManager::links();
    links.pendingRequests = [] { return FBManager::Inst()->pendingRequests(); };
    links.guestMode = [] { return GlobalVars::GuestMode; };
    InfoManager::setLinks(std::move(links));
}

}  // namespace

FBManager* FBManager::Inst() {
    static FBManager* instance = new FBManager();  // lives for the process
    return instance;
}

FBManager::FBManager() {
    kit().setDelegate(this);
    // The linked functions call Inst() themselves, so they must not be run before this constructor
    // has returned: Inst() would be entered again while its static is still being initialised.
    linkCatalogueToSocial();
}

// Flags, the guest note and the request copies go back to their start values and the delegate is
// set again; registered handlers stay.
void FBManager::resetForTesting() {
    loggedIn_ = logoutDone_ = userDetailsDone_ = friendsDone_ = requestsDone_ = false;
    cookieSent_ = inviteSent_ = wallPosted_ = cookiePending_ = invitePending_ = false;
    pendingDummyPost_ = kDummyNone;
    requests_.clear();
    kit().setDelegate(this);
}

// Operations ------------------------------------------------------------------------------------------

void FBManager::login() {
    if (GlobalVars::GuestMode) {
        // There is one place for a guest note, so a further guest operation before
        // processDummyPost() replaces this one.
        pendingDummyPost_ = kDummyLogin;
        return;
    }
    kit().performLoginUsingFacebook(true);
}

void FBManager::friendList() {
    if (GlobalVars::GuestMode) {
        pendingDummyPost_ = kDummyFriendList;
        return;
    }
    kit().getListOfFriendsUsingFacebook(0, 1024);
}

void FBManager::getRequests(bool showWait) {
    // The old result is dropped first, so an earlier success cannot pass for the answer to this
    // check.
    requestsDone_ = false;
    if (GlobalVars::GuestMode) {
        pendingDummyPost_ = kDummyRequests;
        return;
    }
    kit().checkIncomingRequest();
    if (showWait) WaitPanel::Inst()->showWaitScreen(true);
}

void FBManager::sendCookie(const std::string& userId) {
    // The flag is set before the kit is called because fbSendRequestCallback() uses it to
    // recognise the answer, even one that comes during the call.
    cookiePending_ = true;
    cookieSent_ = false;
    eng::Value data = eng::Value::makeDictionary();
    data.set("giftType", "cookie");
    double clock = InfoManager::Inst()->getGameInfo().serverClock;
    // The cast drops the fraction, so the receiver gets whole digits: 1500.75 is sent as "1500".
    data.set("sentAt", std::to_string(static_cast<long long>(clock)));
    kit().sendGiftsToFriends({userId}, StringTable::String("str_fb_cookie_message"), data);
    WaitPanel::Inst()->showWaitScreen(true);
}

void FBManager::inviteFriend(const std::string& userId) {
    // As with cookies, the flag has to stand before the call, since gifts and invitations are
    // answered through the same callback.
    invitePending_ = true;
    inviteSent_ = false;
    kit().inviteFriends({userId}, StringTable::String("str_popup_invite_msg"));
    WaitPanel::Inst()->showWaitScreen(true);
}

void FBManager::postWall(int topFloor, int topScore) {
    wallPosted_ = false;
    // The order of the values matters: the first "%s" of the text takes the floor, the second the
    // score.
    std::string description = fillMarks(StringTable::String("str_fb_post_desc"),
                                        {Utils::convertToMoney(topFloor), Utils::convertToMoney(topScore)});
    kit().postMessageOnWall(StringTable::String("str_fb_post_head"),
                            StringTable::String("str_fb_post_caption"), "", description,
                            SocialSettings::kWallPictureUrl, SocialSettings::kWallLinkUrl);
}

void FBManager::logout() {
    kit().performLogout();
    WaitPanel::Inst()->showWaitScreen(true);
}

void FBManager::addHandler(FBManagerHandler* handler) {
    // Null and repeated handlers are ignored, so a handler registered twice still hears each
    // report once and one deleteHandler() removes it.
    if (handler && !hasHandler(handler)) handlers_.push_back(handler);
}

void FBManager::deleteHandler(FBManagerHandler* handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

bool FBManager::hasHandler(FBManagerHandler* handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

// Guest simulation ------------------------------------------------------------------------------------

void FBManager::processDummyPost() {
    if (!GlobalVars::GuestMode) return;
    int post = pendingDummyPost_;
    // The note is cleared before the callbacks run, because a handler may start the next guest
    // operation from its report; clearing afterwards would lose that new note.
    pendingDummyPost_ = kDummyNone;
    switch (post) {
        case kDummyLogin:
            // The session must come before the user details: the first only sets the login flag,
            // and the second sends the report, which is true only when both have succeeded.
            fbSessionCallback(Code::kLoginSuccessful);
            fbUserDetailCallback(Code::kUserDetailsFetched, nullptr);
            break;
        case kDummyFriendList:
            fbFriendsCallback(Code::kFriendsFetched, nullptr);
            break;
        case kDummyRequests:
            fbIncomingRequestCallback(Code::kIncomingNone, 0);
            break;
        default:
            break;
    }
}

// Kit results -----------------------------------------------------------------------------------------

void FBManager::fbSessionCallback(int code) {
    if (code == Code::kLoginSuccessful) {
        loggedIn_ = true;
        // No report yet: a login counts as complete only with the user's details, so
        // fbUserDetailCallback() sends it.
        return;
    }
    if (code == Code::kLogoutSuccessful) {
        // The stored current user is cleared and flushed before the handlers hear of the logout,
        // so they already find the key empty.
        eng::UserDefaults::instance().setStringForKey(eng::social::SocialKit::kCurrentUserKey, "");
        eng::UserDefaults::instance().flush();
        logoutDone_ = true;
        dispatchCallback(kReportLogout);
        return;
    }
    loggedIn_ = false;
    logoutDone_ = false;
    dispatchCallback(kReportLogin);
}

void FBManager::fbUserDetailCallback(int code, const eng::social::FacebookUser* user) {
    if (code == Code::kUserDetailsFetched) {
        userDetailsDone_ = true;
        // A null user falls back to the kit's current one. In guest mode the profile is filled
        // with dummy data whatever user was found.
        if (!user) user = kit().currentUser();
        if (user && !GlobalVars::GuestMode)
            MyUserInfo::Inst()->updateFromFB(*user);
        else if (GlobalVars::GuestMode)
            MyUserInfo::Inst()->updateFromDummy();
    } else {
        userDetailsDone_ = false;
    }
    dispatchCallback(kReportLogin);
}

void FBManager::fbFriendsCallback(int code, const std::vector<eng::social::SocialFriend>* friends) {
    if (code == Code::kFriendsFetched) {
        friendsDone_ = true;
        if (friends) {
            std::vector<FacebookFriend> list;
            list.reserve(friends->size());
            // The kit's records are copied into the catalogue's own type. The list is local to
            // this call, so the catalogue must take what it needs before returning.
            for (const eng::social::SocialFriend& f : *friends)
                list.push_back({f.id, f.name, f.photoPath, f.installed});
            InfoManager::Inst()->updateFriendListFromFB(&list);
        } else {
            // A successful answer without a list, as the guest simulation gives, is passed on as
            // null and still reported as done.
            InfoManager::Inst()->updateFriendListFromFB(nullptr);
        }
    } else {
        friendsDone_ = false;
    }
    dispatchCallback(kReportFriendList);
}

void FBManager::fbIncomingRequestCallback(int code, int) {
    // An empty inbox is a successful answer too; any other code counts as a failed check.
    requestsDone_ = code == Code::kIncomingNew || code == Code::kIncomingNone;
    dispatchCallback(kReportRecvRequest);
}

void FBManager::fbSendRequestCallback(int code, const std::vector<std::string>&) {
    // The pending flags decide whether this answer belongs to a cookie or an invitation; with
    // neither set it is dropped without a report. Each flag is cleared before the report, so a
    // handler may send the next one from inside its callback.
    if (cookiePending_) {
        cookiePending_ = false;
        cookieSent_ = code == Code::kRequestSent;
        dispatchCallback(kReportSendCookie);
    } else if (invitePending_) {
        invitePending_ = false;
        inviteSent_ = code == Code::kRequestSent;
        dispatchCallback(kReportSendInvite);
    }
}

void FBManager::fbMessageCallback(int code) {
    wallPosted_ = code == Code::kWallPosted;
    dispatchCallback(kReportPostWall);
}

void FBManager::dispatchCallback(Report report) {
    // Each report takes the wait screen down before the handlers run, so a handler that starts a
    // new operation can put it up again.
    WaitPanel::Inst()->showWaitScreen(false);
    // A handler may register or leave while it hears the report.
    const std::vector<FBManagerHandler*> handlers = handlers_;
    for (FBManagerHandler* h : handlers) {
        // A handler that left earlier in this round may already be destroyed, so it is skipped.
        // One that joined during the round is not in the copy and hears the next report first.
        if (!hasHandler(h)) continue;
        switch (report) {
            case kReportLogin:
                // A session without user details is reported as a failed login.
                h->onFBLoginComplete(loggedIn_ && userDetailsDone_);
                break;
            case kReportLogout:
                h->onFBLogoutComplete(logoutDone_);
                break;
            case kReportFriendList:
                h->onFBFriendListComplete(friendsDone_);
                break;
            case kReportSendCookie:
                h->onFBSendCookieComplete(cookieSent_);
                break;
            case kReportSendInvite:
                h->onFBSendInviteComplete(inviteSent_);
                break;
            case kReportRecvRequest:
                h->onFBRecvRequestComplete(requestsDone_);
                break;
            case kReportPostWall:
                h->onFBPostWallComplete(wallPosted_);
                break;
        }
    }
}

// Request manager -------------------------------------------------------------------------------------

std::vector<eng::RefPtr<IncomingGameRequest>> FBManager::pendingRequests() {
    // The list is rebuilt in the kit's order, and requests the kit no longer has fall out. Known
    // ids keep their object, so a screen holding one sees its fields updated instead of being left
    // with a stale copy.
    std::vector<eng::RefPtr<IncomingGameRequest>> fresh;
    for (const eng::RefPtr<eng::social::IncomingRequest>& r : kit().incomingRequests()) {
        auto known = std::find_if(
            requests_.begin(), requests_.end(),
            [&](const eng::RefPtr<IncomingGameRequest>& q) { return q->requestId == r->requestId; });
        eng::RefPtr<IncomingGameRequest> request =
            known != requests_.end() ? *known : eng::make<IncomingGameRequest>();
        request->requestId = r->requestId;
        request->senderId = r->senderId;
        request->senderName = r->senderName;
        request->type = r->type;
        // Consumed never goes back to false here: a request marked locally stays consumed even if
        // the kit still lists it as open.
        request->consumed = request->consumed || r->consumed;
        request->data = r->data;
        fresh.push_back(request);
    }
    // The stored and the returned list share the same objects, so a later markRequestConsumed()
    // also shows in lists handed out before.
    requests_ = fresh;
    return fresh;
}

void FBManager::markRequestConsumed(const std::string& requestId) {
    // The kit and the local copy are both marked, so holders of the request see the change without
    // calling pendingRequests() again. An unknown id changes no local copy.
    kit().markRequestConsumed(requestId);
    for (const eng::RefPtr<IncomingGameRequest>& r : requests_)
        if (r->requestId == requestId) r->consumed = true;
}
