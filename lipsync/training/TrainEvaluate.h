#pragma once
#include "lipsync/decoder/LipsyncLabel.h"
#include "lipsync/models/LipsyncDataProvider.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The trained models in the real recogniser: a provider that serves them beside the built-in
// texts and bigram, the recognition of one chunk as the lip-sync driver does it, and the
// held-out figures.

class TrainModelProvider : public LipsyncDataProvider {
public:
    void Set(const std::string& name, std::string bytes) { m_items[name] = std::move(bytes); }
    void Open(const char* name, std::istringstream& stream) const override;

private:
    std::map<std::string, std::string> m_items;
};

// One recogniser run over several chunks: made current with the one-time set-up of the driver
// (shell arguments, name table, models, network and bigram by name); one at a time.
class TrainRecogniserRun {
public:
    explicit TrainRecogniserRun(const LipsyncDataProvider& provider);
    ~TrainRecogniserRun();
    TrainRecogniserRun(const TrainRecogniserRun&) = delete;
    TrainRecogniserRun& operator=(const TrainRecogniserRun&) = delete;

    // The labels of one chunk of 8000 Hz samples; the processor seconds spent in the front end
    // alone are added to frontEndSeconds.
    [[nodiscard]] std::vector<LipsyncLabel> Recognise(const std::vector<std::int16_t>& samples, double& frontEndSeconds);

private:
    struct Manager;
    Manager* m_manager;
};

// The per-frame codes of one chunk's labels at fps frames per second (1..7 for "A".."G", 8 for
// "X"), as the driver turns labels into codes.
[[nodiscard]] std::vector<int> TrainLabelsToFrames(const std::vector<LipsyncLabel>& labels, float fps);
// The class index (0..7) of each 10-ms frame the labels cover.
[[nodiscard]] std::vector<int> TrainLabelClasses(const std::vector<LipsyncLabel>& labels);

struct TrainHeldOutChunk {
    std::vector<std::int16_t> samples;
    std::vector<std::uint8_t> classes;  // reference class of each observation frame
};

struct TrainEvaluation {
    long long confusion[8][8] = {};  // [reference][recognised], 10-ms frames
    double frameAgreement = 0.0;     // of 10-ms frames, on the eight codes
    double restAgreement = 0.0;      // of 10-ms frames, on rest against speech
    double animationAgreement = 0.0; // of 24-fps frames, equal to the reference there or a neighbour
    double audioSeconds = 0.0;
    double recogniserSeconds = 0.0;  // front end and decoder, processor time of one thread
    double recogniserWallSeconds = 0.0;
    double frontEndSeconds = 0.0;    // processor time
};

[[nodiscard]] TrainEvaluation TrainEvaluate(const LipsyncDataProvider& provider, const std::vector<TrainHeldOutChunk>& chunks);
