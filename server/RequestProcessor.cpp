#include "server/RequestProcessor.h"

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "protocol/Envelope.h"
#include "protocol/GF.h"
#include "protocol/ZlibBuffer.h"
#include "server/KeyMaker.h"
#include "server/OpenGames.h"
#include "server/RequestHandlers.h"
#include "server/ServerJson.h"

namespace devserver {
namespace {

namespace K = GF::Key;

// Private looks the account up by its private key; Both also compares the public key with that
// account's. With None the rule starts without an account in its context.
enum class Keys { None, Private, Both };
// NoStorage opens no transaction, so the context's tx is null and such a rule must not use it. The
// key check needs a transaction too, so a NoStorage row has to be paired with Keys::None.
enum class Access { NoStorage, Read, Write };

struct Rule {
    Keys keys;
    Access access;
    int (*run)(RequestContext&);
};

const std::map<std::string, Rule>& ruleTable() {
    namespace P = GF::PT;
    static const std::map<std::string, Rule> table = {
        {P::settingData, {Keys::None, Access::NoStorage, settingData}},
        {P::registerUser, {Keys::None, Access::Write, registerUser}},
        {P::gameInfo, {Keys::None, Access::NoStorage, gameInfo}},
        {P::myInfo, {Keys::Both, Access::Read, myInfo}},
        {P::friendPublicInfo, {Keys::None, Access::Read, friendPublicInfo}},
        {P::updateCookieCntByAuto, {Keys::Both, Access::Write, updateCookieCntByAuto}},
        {P::gameTutorialFinished, {Keys::Private, Access::Write, gameTutorialFinished}},
        {P::updateInGameEvent, {Keys::Both, Access::Write, updateInGameEvent}},
        {P::updateSoul, {Keys::Private, Access::Write, updateSoul}},
        {P::unregister, {Keys::Private, Access::Write, unregisterUser}},
        {P::levelUpReward, {Keys::Both, Access::Write, levelUpReward}},
        {P::todayRewardDate, {Keys::Private, Access::Write, todayRewardDate}},
        {P::missionClearDate, {Keys::Both, Access::Write, missionClearDate}},
        {P::upgradeFruit, {Keys::Private, Access::Write, upgradeFruit}},
        {P::buyChar, {Keys::Private, Access::Write, buyChar}},
        {P::changeChar, {Keys::Private, Access::Write, changeChar}},
        {P::equipCreature, {Keys::Private, Access::Write, equipCreature}},
        {P::gachaCreature, {Keys::Both, Access::Write, gachaCreature}},
        {P::myGameMsg, {Keys::Private, Access::Write, myGameMsg}},
        {P::updateCookieCnt, {Keys::Both, Access::Write, updateCookieCnt}},
        {P::recvAllGameMsgs, {Keys::Both, Access::Write, recvAllGameMsgs}},
        {P::recvGameMsg, {Keys::Both, Access::Write, recvGameMsg}},
        {P::sendCookie, {Keys::Private, Access::Write, sendCookie}},
        {P::inviteFriend, {Keys::Private, Access::Write, inviteFriend}},
        {P::resultGame, {Keys::Both, Access::Write, resultGame}},
        {P::bestReplay, {Keys::Both, Access::Write, bestReplay}},
        {P::readyGame, {Keys::Both, Access::Write, readyGame}},
        {P::updateGoldByShop, {Keys::Private, Access::Write, updateGoldByShop}},
        {P::updateDiamondByShop, {Keys::Private, Access::Write, updateDiamondByShop}},
    };
    return table;
}

struct Envelope {
    std::string pt;
    Json::Value data;
    unsigned uuid = 0;
};

// The envelope, strictly: every member present with its type, data an object or null.
bool readEnvelope(const unsigned char* text, size_t size, Envelope* out) {
    Json::Value root;
    if (!parseJsonText(reinterpret_cast<const char*>(text), size, &root) || !root.isObject()) return false;
    const Json::Value* appVer = member(root, K::appVer);
    const Json::Value* pt = member(root, K::pt);
    const Json::Value* ptVer = member(root, K::ptVer);
    const Json::Value* uuid = member(root, K::uuid);
    const Json::Value* data = member(root, K::data);
    if (!appVer || !appVer->isString() || !pt || !pt->isString() || !ptVer || !ptVer->isInt() || !uuid ||
        !uuid->isUInt() || !data || !(data->isObject() || data->isNull()))
        return false;
    if (ptVer->asInt() != GF::kProtocolVersion) return false;
    out->pt = pt->asString();
    out->uuid = uuid->asUInt();
    out->data.swap(root[K::data]);  // the parsed tree is not needed again: no copy of the data
    return true;
}

// `data` is moved into the frame, not copied.
std::string compressFrame(const std::string& pt, bool succ, int errCode, Json::Value data) {
    Json::Value frame = protocol::makeResponseFrame(pt, succ, errCode, Json::Value());
    frame[K::data].swap(data);
    const std::string& text = writeCompact(frame);
    // Deflate never grows text by more than a few bytes per 16 KB block.
    thread_local std::vector<unsigned char> out;
    out.resize(text.size() + text.size() / 100 + 64);
    size_t size = out.size();
    if (protocol::ezcompress(out.data(), &size, reinterpret_cast<const unsigned char*>(text.data()),
                             text.size()) != 0)
        return std::string();
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

// One engine per thread, seeded on the thread's first use, because a shared engine would need a
// lock.
std::mt19937_64& threadRandom() {
    thread_local std::mt19937_64 engine([] {
        std::random_device device;
        // Two 32-bit draws fill the 64-bit seed: one is shifted into the upper half, the other
        // XORed into the lower.
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    }());
    return engine;
}

// The account of the request's keys, read in `tx`; Result::ok or the failure code.
int authenticate(StorageTransaction& tx, const Json::Value& data, bool bothKeys, Account* me) {
    std::string privateKey, publicKey;
    if (!readString(data, K::privateKey, &privateKey) || privateKey.empty()) return Result::badSession;
    if (!tx.findByPrivateKeyHash(sha256Hex(privateKey), me)) return tx.failed() ? Result::busy : Result::badSession;
    // Both keys must belong to the same account: a foreign public key is refused.
    if (bothKeys && (!readString(data, K::publicKey, &publicKey) || publicKey != me->publicKey))
        return Result::badSession;
    return Result::ok;
}

// One attempt at the request in its own transaction: the rule's result, its response data when ok, and
// whether a failure may pass when run again.
// `trust`, `connection` and `lookups` reach the rules as the request context's own.
int runOnce(const GameRules& rules, Storage& storage, int64_t now, const Rule& rule, const Envelope& envelope,
            const KitTrust& trust, uint64_t connection, LookupBudget* lookups, bool resultVerified,
            Json::Value* response, std::string* logUserId, bool* retry) {
    std::unique_ptr<StorageTransaction> tx;
    // Whatever way this attempt ends, a transaction that may be run again says so.
    struct RetryMark {
        std::unique_ptr<StorageTransaction>& tx;
        bool* retry;
        ~RetryMark() { *retry = tx && tx->failed() && tx->mayRetry(); }
    } mark{tx, retry};
    if (rule.access != Access::NoStorage) {
        tx = storage.begin(rule.access == Access::Write);
        if (tx->failed()) return Result::busy;
    }
    RequestContext c{.rules = rules,
                     .tx = tx.get(),
                     .data = envelope.data,
                     .uuid = envelope.uuid,
                     .now = now,
                     .random = threadRandom(),
                     .trust = &trust,
                     .connection = connection,
                     .lookups = lookups,
                     .resultVerified = resultVerified};

    Account me;
    if (rule.keys != Keys::None) {
        if (int found = authenticate(*tx, envelope.data, rule.keys == Keys::Both, &me); found != Result::ok)
            return found;
        regenerateCookies(rules.params(), c.now, &me);
        c.adopt(&me, false);
    }

    const int result = rule.run(c);
    *logUserId = c.logUserId;
    if (result != Result::ok) return result;
    if (rule.access == Access::Write) {
        if (c.me && c.me->id != 0) {
            LedgerLine line{envelope.pt, c.me->diamond - c.startDiamond, c.me->gold - c.startGold,
                            c.me->soul - c.startSoul, c.me->cookie - c.startCookie};
            if (!tx->saveAccount(c.me)) return Result::busy;
            if ((line.diamond || line.gold || line.soul || line.cookie) &&
                !tx->addLedger(c.me->id, line, c.now))
                return Result::busy;
        }
        if (!tx->commit()) return Result::busy;
    }
    *response = std::move(c.response);
    return Result::ok;
}

}  // namespace

void RequestProcessor::closeNamedGame(const Json::Value& data, bool bothKeys) {
    // A disproved result spends its game: the same proof, or a doctored one, cannot be tried again.
    std::string nonce;
    if (!readString(data, K::gameNonce, &nonce) || nonce.empty()) return;
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::unique_ptr<StorageTransaction> tx = storage_.begin(true);
        if (tx->failed()) return;
        Account me;
        if (authenticate(*tx, data, bothKeys, &me) != Result::ok) return;
        if (!findOpenGame(me, nonce)) return;
        closeOpenGame(&me, nonce);
        if (tx->saveAccount(&me) && tx->commit()) return;
        if (!tx->mayRetry()) return;
    }
}

RequestProcessor::RequestProcessor(const GameRules& rules, Storage& storage, Clock clock, KitTrust trust)
    : rules_(rules), storage_(storage), clock_(std::move(clock)), trust_(std::move(trust)) {}

std::vector<std::string> RequestProcessor::requestNames() {
    std::vector<std::string> names;
    for (const auto& entry : ruleTable()) names.push_back(entry.first);
    return names;
}

std::string RequestProcessor::handle(const std::string& body, RequestOutcome* outcome, uint64_t connection,
                                     bool mayWait) {
    RequestOutcome local;
    RequestOutcome& o = outcome ? *outcome : local;
    auto fail = [&o](int code) {
        o.succ = false;
        o.errCode = code;
        return compressFrame(o.pt, false, code, Json::Value());
    };

    thread_local std::vector<unsigned char> inflated(protocol::kBufferSize);
    size_t size = inflated.size();
    if (body.empty() ||
        protocol::ezuncompress(inflated.data(), &size, reinterpret_cast<const unsigned char*>(body.data()),
                               body.size()) != 0)
        return fail(Result::invalid);  // not zlib, truncated, or inflating past the buffer
    Envelope envelope;
    if (!readEnvelope(inflated.data(), size, &envelope)) return fail(Result::invalid);
    o.pt = envelope.pt;
    auto found = ruleTable().find(envelope.pt);
    if (found == ruleTable().end()) return fail(Result::invalid);
    const Rule& rule = found->second;
    // A write waits for the database's one writer (and its checkpoints); playing a replay again takes a
    // good part of a second.
    if (!mayWait && rule.access == Access::Write) {
        o.deferred = true;
        return std::string();
    }

    bool resultVerified = false;
    if (resultCheck_ && envelope.pt == GF::PT::resultGame) {
        // The replay is played before the write transaction opens, on the account as it stands.
        Account caller;
        std::unique_ptr<StorageTransaction> read = storage_.begin(false);
        if (read->failed()) return fail(Result::busy);
        const int found = authenticate(*read, envelope.data, rule.keys == Keys::Both, &caller);
        read.reset();
        if (found != Result::ok) return fail(found);
        o.userId = caller.userId;
        bool spent = false;
        const int checked = resultCheck_(envelope.data, caller, &spent);
        if (checked == Result::unverified && spent) closeNamedGame(envelope.data, rule.keys == Keys::Both);
        if (checked != Result::ok) return fail(checked);
        resultVerified = true;
    }

    // A clash with a concurrent request (another process holding the same rows) left nothing behind:
    // the request runs again from the start, on fresh data, a few times before it answers busy.
    constexpr int kAttempts = 4;
    Json::Value response;
    int result = Result::busy;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        bool retry = false;
        result = runOnce(rules_, storage_, clock_(), rule, envelope, trust_, connection, &lookups_,
                         resultVerified, &response, &o.userId, &retry);
        if (result == Result::ok || !retry) break;
    }
    if (result != Result::ok) return fail(result);
    o.succ = true;
    o.errCode = GF::ErrCode::succ;
    return compressFrame(o.pt, true, GF::ErrCode::succ, std::move(response));
}

}  // namespace devserver
