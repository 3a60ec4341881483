/*
 * Gives each SWF action a class that holds its code and supplies its body, while the base's
 * non-virtual Write puts the code and length around it. A derived class passes its code to the
 * base constructor and overrides WriteBody when it has a body.
 */
#pragma once
#include <cstdint>
#include <string>

class flaDump;

// One SWF action of a DoAction tag: its code byte and, for codes of 0x80 and above, a 16-bit
// body length and the body.
class flaActionRecord {
public:
    explicit flaActionRecord(int code) : m_code(code) {}
    flaActionRecord(const flaActionRecord&) = delete;
    flaActionRecord& operator=(const flaActionRecord&) = delete;
    virtual ~flaActionRecord() = default;

    void Write(flaDump& dump) const;
    [[nodiscard]] int GetCode() const noexcept { return m_code; }

protected:
    // Stays empty for Play: codes below 0x80 carry no length, so a reader would take body bytes
    // there for further actions.
    virtual void WriteBody(flaDump&) const {}

private:
    int m_code = 0;
};

class flaActionPlay : public flaActionRecord {
public:
    flaActionPlay() : flaActionRecord(0x06) {}
};

class flaActionGotoFrame : public flaActionRecord {
public:
    flaActionGotoFrame() : flaActionRecord(0x81) {}
    void SetFrame(int frame) noexcept { m_frame = frame; }
    [[nodiscard]] int GetFrame() const noexcept { return m_frame; }

protected:
    void WriteBody(flaDump& dump) const override;

private:
    int m_frame = 0;
};

class flaActionSetTarget : public flaActionRecord {
public:
    flaActionSetTarget() : flaActionRecord(0x8B) {}
    void SetTarget(const std::string& target) { m_target = target; }
    [[nodiscard]] const std::string& GetTarget() const noexcept { return m_target; }

protected:
    void WriteBody(flaDump& dump) const override;

private:
    std::string m_target;
};
