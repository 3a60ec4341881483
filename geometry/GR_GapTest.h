#pragma once

class GR_PathIntersection;

// Veto on the candidates of an ordered intersection search: asked about each candidate that
// would become the best so far. The base accepts every candidate; exact searches use it.
// Derived tests may change the candidate they accept. Owned by the caller of the search.
class GR_GapTest {
public:
    GR_GapTest() = default;
    GR_GapTest(const GR_GapTest&) = default;
    GR_GapTest& operator=(const GR_GapTest&) = default;
    virtual ~GR_GapTest() = default;

    [[nodiscard]] virtual bool Accept(GR_PathIntersection& candidate);
};
