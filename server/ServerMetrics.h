// The server's counters for /metrics, in the Prometheus text format (version 0.0.4): requests by name
// and result, their latency as a histogram, storage faults, and gauges read when scraped (open
// connections, the verifier queue and its outcomes). Request names are only those the route table knows;
// any other name a client sends counts as "unknown", so a client cannot grow the set of series.
// Counting is lock-free and safe from any thread; render() may run beside it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace devserver {

/// What the scrape reads from the rest of the server at that moment.
struct MetricsGauges {
    int openConnections = 0;
    int verifierRunning = 0;
    int verifierWaiting = 0;
    int verifierWorkers = 0;
    std::vector<std::pair<std::string, uint64_t>> verifierOutcomes;  ///< outcome name, count
};

class ServerMetrics {
  public:
    /// The upper bounds of the latency buckets, in seconds (+Inf follows).
    static constexpr std::array<double, 12> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                     0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

    explicit ServerMetrics(const std::vector<std::string>& requestNames);

    /// One answered request: its name ("" when unreadable), whether it succeeded, its code, its time.
    void countRequest(const std::string& name, bool succ, int errCode, double seconds);

    std::string render(const MetricsGauges& gauges) const;

  private:
    struct PerName {
        std::atomic<uint64_t> ok{0}, fail{0};
    };
    std::vector<std::string> names_;  // names_[i] is counted in perName_[i]; the last is "unknown"
    std::unordered_map<std::string, size_t> index_;
    std::unique_ptr<PerName[]> perName_;
    std::array<std::atomic<uint64_t>, kBuckets.size() + 1> buckets_{};
    std::atomic<uint64_t> microsecondsSum_{0};
    std::atomic<uint64_t> storageFaults_{0};
};

}  // namespace devserver
