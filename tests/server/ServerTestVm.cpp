#include "tests/server/ServerTestVm.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <fstream>

#include "bridge/JniSupport.h"
#include "platform/desktop/JvmHost.h"
#include "protocol/Envelope.h"

namespace server_test {
namespace {

host::JvmHost* gHost = nullptr;

class VmEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        scratch_ = new testing_support::TempDir();
        gHost = new host::JvmHost();
        std::string error;
        bool started = gHost->start(
            BC_PEERS_JAR, {host::JvmHost::propertyOption(host::JvmHost::kDataDirProperty, scratch_->path())},
            &error);
        ASSERT_TRUE(started) << error;
        JNI_OnLoad(gHost->vm(), nullptr);
    }
    void TearDown() override {
        JNI_OnUnload(gHost->vm(), nullptr);
        gHost->shutdown();
        delete gHost;
        gHost = nullptr;
        delete scratch_;
    }

  private:
    testing_support::TempDir* scratch_ = nullptr;
};

const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new VmEnvironment);

void setJavaProperty(const std::string& name, const std::string& value) {
    JNIEnv* e = nullptr;
    ASSERT_TRUE(gHost && gHost->vm());
    gHost->vm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8);
    ASSERT_NE(e, nullptr);
    jclass system = e->FindClass("java/lang/System");
    jmethodID set = e->GetStaticMethodID(system, "setProperty",
                                         "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    jstring n = e->NewStringUTF(name.c_str());
    jstring v = e->NewStringUTF(value.c_str());
    jobject old = e->CallStaticObjectMethod(system, set, n, v);
    ASSERT_FALSE(e->ExceptionCheck());
    if (old) e->DeleteLocalRef(old);
    e->DeleteLocalRef(v);
    e->DeleteLocalRef(n);
    e->DeleteLocalRef(system);
}

}  // namespace

bool vmRunning() {
    return gHost && gHost->isRunning();
}

FreshPeerData::FreshPeerData() {
    setJavaProperty(host::JvmHost::kDataDirProperty, dir_.path());
}

std::vector<Json::Value> FreshPeerData::webLogEvents() const {
    std::vector<Json::Value> events;
    std::ifstream in(dir_.file("weblog.jsonl"));
    for (std::string line; std::getline(in, line);) {
        Json::Value event;
        if (protocol::parseJson(line.data(), line.size(), &event)) events.push_back(event);
    }
    return events;
}

}  // namespace server_test
