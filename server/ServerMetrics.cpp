#include "server/ServerMetrics.h"

#include <cstdio>

#include "server/RequestContext.h"

namespace devserver {
namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

void header(std::string& out, const char* name, const char* type, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

}  // namespace

ServerMetrics::ServerMetrics(const std::vector<std::string>& requestNames) : names_(requestNames) {
    names_.push_back("unknown");
    for (size_t i = 0; i + 1 < names_.size(); ++i) index_[names_[i]] = i;
    perName_ = std::make_unique<PerName[]>(names_.size());
}

void ServerMetrics::countRequest(const std::string& name, bool succ, int errCode, double seconds) {
    const auto found = index_.find(name);
    PerName& counts = perName_[found == index_.end() ? names_.size() - 1 : found->second];
    (succ ? counts.ok : counts.fail).fetch_add(1, std::memory_order_relaxed);
    if (!succ && errCode == Result::busy) storageFaults_.fetch_add(1, std::memory_order_relaxed);
    size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
    buckets_[bucket].fetch_add(1, std::memory_order_relaxed);
    microsecondsSum_.fetch_add(static_cast<uint64_t>(seconds * 1e6 + 0.5), std::memory_order_relaxed);
}

std::string ServerMetrics::render(const MetricsGauges& gauges) const {
    std::string out;
    header(out, "bubbleclimb_requests_total", "counter", "Requests answered, by request name and result.");
    for (size_t i = 0; i < names_.size(); ++i) {
        const std::string label = "{name=\"" + names_[i] + "\",result=\"";
        out += "bubbleclimb_requests_total" + label + "ok\"} " + std::to_string(perName_[i].ok.load()) + "\n";
        out += "bubbleclimb_requests_total" + label + "fail\"} " + std::to_string(perName_[i].fail.load()) +
               "\n";
    }

    header(out, "bubbleclimb_request_duration_seconds", "histogram", "Time to answer a request.");
    uint64_t cumulative = 0;
    for (size_t i = 0; i <= kBuckets.size(); ++i) {
        cumulative += buckets_[i].load();
        const std::string le = i < kBuckets.size() ? number(kBuckets[i]) : "+Inf";
        out += "bubbleclimb_request_duration_seconds_bucket{le=\"" + le + "\"} " +
               std::to_string(cumulative) + "\n";
    }
    out += "bubbleclimb_request_duration_seconds_sum " + number(microsecondsSum_.load() / 1e6) + "\n";
    out += "bubbleclimb_request_duration_seconds_count " + std::to_string(cumulative) + "\n";

    header(out, "bubbleclimb_storage_faults_total", "counter",
           "Requests answered with the storage-fault code (the database failed or stayed busy).");
    out += "bubbleclimb_storage_faults_total " + std::to_string(storageFaults_.load()) + "\n";

    header(out, "bubbleclimb_open_connections", "gauge", "Client connections open now.");
    out += "bubbleclimb_open_connections " + std::to_string(gauges.openConnections) + "\n";

    header(out, "bubbleclimb_verifier_running", "gauge", "Replay verifiers running now.");
    out += "bubbleclimb_verifier_running " + std::to_string(gauges.verifierRunning) + "\n";
    header(out, "bubbleclimb_verifier_queue", "gauge", "Results waiting for a verifier.");
    out += "bubbleclimb_verifier_queue " + std::to_string(gauges.verifierWaiting) + "\n";
    header(out, "bubbleclimb_verifier_workers", "gauge", "Verifiers that may run at once.");
    out += "bubbleclimb_verifier_workers " + std::to_string(gauges.verifierWorkers) + "\n";
    header(out, "bubbleclimb_verifier_outcomes_total", "counter", "Replay verifications, by outcome.");
    for (const auto& outcome : gauges.verifierOutcomes)
        out += "bubbleclimb_verifier_outcomes_total{outcome=\"" + outcome.first + "\"} " +
               std::to_string(outcome.second) + "\n";
    return out;
}

}  // namespace devserver
