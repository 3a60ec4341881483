#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// One sample of a sampled function.
struct CCurveSample {
    double frame = 0.0;
    double value = 0.0;
    bool first = false;  // false in every sample the functions append
    bool hold = false;   // on a constant stretch, or the sample of a hold key

    bool operator==(const CCurveSample&) const = default;
};

// The (frame, value) samples that a function's Sample produces, in the order appended (the
// functions append in key order; the curve does not sort). Kept by whoever searches it with
// CFunctionBase::FindFrameOfValue.
class CDiscretizedCurve {
public:
    CDiscretizedCurve() = default;
    CDiscretizedCurve(const CDiscretizedCurve&) = default;
    CDiscretizedCurve& operator=(const CDiscretizedCurve&) = default;
    virtual ~CDiscretizedCurve() = default;

    [[nodiscard]] virtual std::unique_ptr<CDiscretizedCurve> Clone() const;
    virtual void Clear();
    [[nodiscard]] virtual int GetCount() const;
    virtual void Append(const CCurveSample& sample);
    // False, with `sample` untouched, for a position outside the curve.
    [[nodiscard]] virtual bool GetSample(int position, CCurveSample& sample) const;
    virtual void SetSample(int position, const CCurveSample& sample);
    // The smallest and largest sample value; 0 for an empty curve.
    [[nodiscard]] virtual double GetMinValue() const;
    [[nodiscard]] virtual double GetMaxValue() const;

    [[nodiscard]] const std::vector<CCurveSample>& GetSamples() const noexcept { return m_samples; }

private:
    std::vector<CCurveSample> m_samples;
};
