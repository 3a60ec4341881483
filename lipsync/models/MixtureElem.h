#pragma once

struct MixPDF;

// One component of a stream's mixture: its weight (a plain probability) and its Gaussian.
struct MixtureElem {
    float weight = 0.0f;
    MixPDF* mpdf = nullptr;
};
