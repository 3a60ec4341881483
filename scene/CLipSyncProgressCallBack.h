#pragma once

// Progress of a lip-sync analysis, which can take minutes: the analysis announces its parts
// and the steps of each, and stops when Progress answers false (the user cancelled).
class CLipSyncProgressCallBack {
public:
    CLipSyncProgressCallBack() = default;
    CLipSyncProgressCallBack(const CLipSyncProgressCallBack&) = default;
    CLipSyncProgressCallBack& operator=(const CLipSyncProgressCallBack&) = default;
    virtual ~CLipSyncProgressCallBack() = default;

    virtual void Start() = 0;
    virtual void Finish() = 0;
    virtual void SetPartCount(int count) = 0;
    virtual void StartPart(int stepCount) = 0;
    [[nodiscard]] virtual bool Progress(int step) = 0;
};

// A progress nobody watches and that never cancels: for an analysis asked for without a
// callback or without a window to show one in.
class CSilentLipSyncProgress final : public CLipSyncProgressCallBack {
public:
    void Start() override {}
    void Finish() override {}
    void SetPartCount(int /*count*/) override {}
    void StartPart(int /*stepCount*/) override {}
    [[nodiscard]] bool Progress(int /*step*/) override { return true; }
};
