/*
 * Builds a C3DFunction path from literal points and reads the result back for checks. AddPoints
 * hands each TestPathPoint to InsertPoint, one call per point in list order, so the path's own
 * insertion rules shape what PathFrames then lists.
 */
#pragma once
#include "functions/C3DFunction.h"
#include "functions/C3DPoint.h"

#include <gtest/gtest.h>

#include <vector>

struct TestPathPoint {
    double frame;
    C3DPoint position;
    bool key = true;
    bool constant = false;
};

// Inserts the points in order through the path's own InsertPoint.
inline void AddPoints(C3DFunction& path, const std::vector<TestPathPoint>& points) {
    for (const TestPathPoint& p : points) {
        C3DPointInsertion record;
        record.constant = p.constant;
        record.position = p.position;
        record.frame = p.frame;
        record.keyFrame = p.key;
        path.InsertPoint(record);
    }
}

inline std::vector<double> PathFrames(const C3DFunction& path) {
    std::vector<double> frames;
    for (const auto& point : path.GetPoints()) frames.push_back(point->GetFrame());
    return frames;
}

// The tolerance holds for each axis, not for the distance, and a miss on x still lets y and z be
// reported.
inline void ExpectNear(const C3DPoint& actual, const C3DPoint& expected, double tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
